/*
 * Wraps a TGeraPedido in its window and reuses that window between calls.
 */
#include "purchasing/TGeraPedidoWindow.h"

#include "purchasing/TCad_Pedido.h"
#include "purchasing/TGeraPedido.h"

TGeraPedidoWindow::TGeraPedidoWindow(TCad_Pedido &cotacao, QWidget *parent)
    : FiltroEstoqueMinimoWindow(new TGeraPedido(cotacao.Dados(), cotacao), parent)
{
    setObjectName(QStringLiteral("TGeraPedido"));
}

TGeraPedido &TGeraPedidoWindow::logica() const
{
    // Holds because the constructor gives the base a TGeraPedido.
    return static_cast<TGeraPedido &>(filtro());
}

void TGeraPedidoWindow::abre(QWidget *dono, TCad_Pedido &cotacao)
{
    static QPointer<FiltroEstoqueMinimoWindow> janela;
    auto &w = static_cast<TGeraPedidoWindow &>(daExecucao(janela, [&cotacao] { return new TGeraPedidoWindow(cotacao); }));
    // A reused window still points at the quotation of an earlier call, so it is set before
    // showing.
    w.logica().setCotacao(cotacao);
    w.exibeSobre(dono);
}
