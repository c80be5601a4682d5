#pragma once

#include <QDialog>

class QFormLayout;
class QLineEdit;
class QPushButton;

// "Seleção de Produtos": the small window a barcode reader types into beside a document screen.
// The box takes the reading; the action button (and Enter in the box) hands it to the screen's
// reader through `le()`; "Limpar" empties the box; "Fechar" closes. The document screens derive
// their reader windows from it and add a quantity box and their own text rules.
class LeituraCodigoWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit *caixa() const { return m_caixa; }

protected:
    // `objeto`: the window's object name; `rotulo`: the box's caption; `acao`/`objetoAcao`: the
    // action button's caption and object name.
    LeituraCodigoWindow(const QString &objeto, const QString &rotulo, const QString &acao, const QString &objetoAcao,
                        QWidget *parent);

    // A row under the box (the quantity), before the buttons.
    void adicionaLinha(const QString &rotulo, QWidget *campo);
    QPushButton *botaoFechar() const { return m_fechar; }
    // Empties the box for the next reading, without the screen's text rules seeing it.
    void proximaLeitura();
    // True while the window itself changes the box's text.
    bool ajustando() const { return m_ajustando; }
    void trocaTexto(const QString &texto);

    // What a reading does.
    virtual void le() = 0;
    // Enter in the box reads, as the reader's own Enter at the end of a code does.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QLineEdit *m_caixa = nullptr;
    QFormLayout *m_campos = nullptr;
    QPushButton *m_fechar = nullptr;
    bool m_ajustando = false;
};
