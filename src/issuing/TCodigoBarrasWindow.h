#pragma once

#include "documento/LeituraCodigoWindow.h"

class QLineEdit;
class CodigoBarrasSaida;
class TCodigoBarras;
class TDados;

// "Seleção de Produtos" beside the exit screen: the box the reader types into and the quantity
// box; each reading (Enter) becomes a line or a kit of the exit through TCodigoBarras. Not
// modal; the exit screen creates it once.
class TCodigoBarrasWindow : public LeituraCodigoWindow {
    Q_OBJECT
public:
    TCodigoBarrasWindow(CodigoBarrasSaida &saida, TDados &dados, QWidget *parent = nullptr);
    TCodigoBarras &logica() const { return *m_logica; }
    QLineEdit *quantidade() const { return m_quant; }

    void Incluir();
    void MostraDica();

protected:
    void le() override { Incluir(); }
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TCodigoBarras *m_logica = nullptr;
    QLineEdit *m_quant = nullptr;
};
