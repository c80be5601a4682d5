#pragma once

#include "estoque/FiltroEstoqueMinimoWindow.h"

class TCad_PV;
class TGeraPedido1;

// The minimum-stock filter opened modally by the request screen's "Gerar Pedido"; one for the
// run.
class TGeraPedido1Window : public FiltroEstoqueMinimoWindow {
    Q_OBJECT
public:
    TGeraPedido1Window(TCad_PV &pedido, QWidget *parent = nullptr);
    TGeraPedido1 &logica() const;

    // Shows the run's window over `dono` for the request open on `pedido`.
    static void abre(QWidget *dono, TCad_PV &pedido);
};
