#include "reportkit/RelatoriosPrescricao.h"

namespace RelatoriosPrescricao {

namespace {

GanchoFicha &gancho(Ficha ficha)
{
    static GanchoFicha prescricao, itens;
    return ficha == Ficha::Itens ? itens : prescricao;
}

} // namespace

void DefineFicha(Ficha ficha, GanchoFicha g) { gancho(ficha) = std::move(g); }

bool Imprime(const PedidoPrescricao &pedido, QWidget *pai)
{
    const GanchoFicha &g = gancho(pedido.ficha);
    return g ? g(pedido, pai) : false;
}

} // namespace RelatoriosPrescricao
