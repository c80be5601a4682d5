#pragma once

#include <QDialog>

class ItensAjuste;
class QLabel;
class QLineEdit;

// "Informe a Quantidade": the first count of the adjustment's current item typed in large print,
// shown beside the screen without blocking it. "Guardar Quantidade" saves it as the item's first
// count (which sets its quantity) and closes.
class TFormQTDEAjusteDialog : public QDialog {
    Q_OBJECT
public:
    TFormQTDEAjusteDialog(ItensAjuste &itens, QWidget *parent = nullptr);

    // Shows the current item's product and first count.
    void mostra();
    QLineEdit *contagem() const { return m_contagem; }
    void guarda();

private:
    ItensAjuste &m_itens;
    QLabel *m_titulo;
    QLineEdit *m_contagem;
};
