#pragma once

#include <QString>
#include <QTextEdit>

// A rich-text box over the program's RTF columns (TextoRtf): it shows what the column holds
// (RTF, or plain text of older rows) with its font sizes, bold, italic, underline, alignment and
// bullets, and gives back RTF of that subset. Ctrl+B and Ctrl+U switch bold and underline; the
// other formats are the screen's buttons, calling the routines below.
//
//   editor->setRtf(Ajuste.fieldByName("MOTIVO").asString());
//   Ajuste.fieldByName("MOTIVO").setAsString(editor->rtf());
class EditorRtf : public QTextEdit {
    Q_OBJECT
public:
    explicit EditorRtf(QWidget *parent = nullptr);

    void setRtf(const QString &valor);
    QString rtf() const;

    void alternaNegrito();
    void alternaItalico();
    void alternaSublinhado();
    void alternaMarcador();
    void alinha(Qt::Alignment a);
    // The font size of the selection, or of what is typed next when nothing is selected.
    void defineTamanho(int pontos);

    // What a toolbar shows of the selection: the font size, the character formats and the
    // paragraph's alignment and bullet.
    struct Formato {
        int tamanho = 0;
        bool negrito = false;
        bool italico = false;
        bool sublinhado = false;
        bool marcador = false;
        Qt::Alignment alinhamento = Qt::AlignLeft;
    };
    Formato formato() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
