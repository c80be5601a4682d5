#pragma once

#include "estoque/FiltroEstoqueMinimoWindow.h"

class TCad_Pedido;
class TGeraPedido;

// The minimum-stock filter opened modally by the quotation screen's "Gerar Lista (Estoque
// Mínimo)"; one for the run, closed after "&Gerar Pedido".
class TGeraPedidoWindow : public FiltroEstoqueMinimoWindow {
    Q_OBJECT
public:
    TGeraPedidoWindow(TCad_Pedido &cotacao, QWidget *parent = nullptr);
    TGeraPedido &logica() const;

    // Shows the run's dialog over `dono` for the quotation open on `cotacao`.
    static void abre(QWidget *dono, TCad_Pedido &cotacao);
};
