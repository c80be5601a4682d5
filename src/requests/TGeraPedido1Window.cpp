/*
 * Wraps a TGeraPedido1 in the filter window and keeps that window for reuse between calls of abre.
 */
#include "requests/TGeraPedido1Window.h"

#include "requests/TCad_PV.h"
#include "requests/TGeraPedido1.h"

TGeraPedido1Window::TGeraPedido1Window(TCad_PV &pedido, QWidget *parent)
    : FiltroEstoqueMinimoWindow(new TGeraPedido1(pedido.Dados(), pedido), parent)
{
    setObjectName(QStringLiteral("TGeraPedido1"));
}

TGeraPedido1 &TGeraPedido1Window::logica() const
{
    return static_cast<TGeraPedido1 &>(filtro());
}

void TGeraPedido1Window::abre(QWidget *dono, TCad_PV &pedido)
{
    static QPointer<FiltroEstoqueMinimoWindow> janela;
    auto &w = static_cast<TGeraPedido1Window &>(daExecucao(janela, [&pedido] { return new TGeraPedido1Window(pedido); }));
    // Needed on reuse: the lambda's request counts only when the window is created, so an existing
    // one would keep the earlier request.
    w.logica().setPedido(pedido);
    w.exibeSobre(dono);
}
