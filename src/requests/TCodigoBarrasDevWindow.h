#pragma once

#include <QDialog>

class QLineEdit;
class TCad_Devolve;
class TCodigoBarrasDev;

// "Seleção de Produtos" for a return note: a box the barcode reader types into; each reading
// (Enter, or 13 characters) becomes a line of the note through TCodigoBarrasDev. Modal; the
// return screen creates it once.
class TCodigoBarrasDevWindow : public QDialog {
    Q_OBJECT
public:
    TCodigoBarrasDevWindow(TCad_Devolve &nota, QWidget *parent = nullptr);
    TCodigoBarrasDev &logica() const { return *m_logica; }
    QLineEdit *caixa() const { return m_caixa; }

    void Incluir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    TCodigoBarrasDev *m_logica = nullptr;
    QLineEdit *m_caixa = nullptr;
    bool m_ajustando = false;
};
