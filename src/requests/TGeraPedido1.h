#pragma once

#include "estoque/FiltroEstoqueMinimo.h"

class TCad_PV;

// The minimum-stock filter of the request screen: the marked rows become item lines of the
// request open there, each through the request's own line rules (a refused line is dropped
// after its message and the next one is tried).
class TGeraPedido1 : public FiltroEstoqueMinimo {
    Q_OBJECT
public:
    TGeraPedido1(TDados &dados, TCad_PV &pedido, QObject *parent = nullptr);
    // The window lives for the run; the request screen it serves may be built again.
    void setPedido(TCad_PV &pedido) { m_pedido = &pedido; }

    void GerarPedido() override;

private:
    TCad_PV *m_pedido;
};
