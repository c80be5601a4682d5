#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class DBGrid;
class QCheckBox;
class QToolButton;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// The frame the dedicated lookup windows share: the top bar in the company's title colour
// with "Procurar por" and the search box, the grid with the company's title colour and
// striped rows, and the bottom bar with the confirming default button and the leaving one.
// It turns the window's events into the calls of its logic: the search box's changes and
// keys (Esc leaves, Up and Down go to setaNaBusca, Enter first runs the search the typed text
// still waits for), the activation at each showing and the closing. Modal results: 1 confirmed
// (the default button, Enter, a double click on a row), 2 left (the other button, Esc, closing).
class JanelaConsultaWindow : public QDialog {
    Q_OBJECT
public:
    JanelaConsultaWindow(const QString &nome, const QString &textoOk, const QString &textoFim,
                         QWidget *parent = nullptr);

    QWidget *PanelTopo = nullptr;
    QLineEdit *w_Busca = nullptr;
    DBGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // The run's dialogs are kept from their first use; they go (before the data modules they
    // show) with descartaTodas.
    static void registraDaExecucao(JanelaConsultaWindow *janela);
    static void descartaTodas();

    void done(int resultado) override;
    void reject() override { done(2); }

protected:
    // Where subclasses add their boxes: after the search box, and before the buttons.
    QHBoxLayout *linhaTopo = nullptr;
    QHBoxLayout *linhaBase = nullptr;

    virtual void ativa() = 0;
    virtual void buscaMudou(const QString &texto) = 0;
    virtual void teclaDigitada(QChar tecla) = 0;
    // Enter in the search box, before the default button takes it: the search still due for
    // `texto` runs now, unless the text is `textoDaSeta` (BuscaPendenteNoEnter).
    virtual void buscaPendenteNoEnter(const QString &texto, const std::optional<QString> &textoDaSeta) = 0;
    // Up (true) or Down in the search box; false lets the box have the key.
    virtual bool setaNaBusca(bool) { return false; }
    virtual void fecha() = 0;
    // A check box in the top bar, after what is there.
    QCheckBox *caixaNoTopo(const QString &texto, const QString &nome, bool marcada);
    // The top bar's "Limpar Consulta" button (SpeedButton2).
    QToolButton *botaoLimparNoTopo();
    // The logic wrote the search box.
    void escreveBusca(const QString &texto);
    // Typed letters become capitals while `on`.
    void setMaiusculas(bool on);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    bool m_maiusculas = false;
    std::optional<QString> m_textoDaSeta;
};
