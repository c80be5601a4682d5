/*
 * Holds one stored function per prescription sheet and one for chemotherapy; the Define functions
 * replace them and the calls look them up each time.
 */
#include "reportkit/RelatoriosPrescricao.h"

namespace RelatoriosPrescricao {

namespace {

GanchoFicha &gancho(Ficha ficha)
{
    // Built on first use, so a hook set during static initialisation already has somewhere to go.
    static GanchoFicha prescricao, itens;
    return ficha == Ficha::Itens ? itens : prescricao;
}

std::function<void(QWidget *)> &quimioterapia()
{
    static std::function<void(QWidget *)> g;
    return g;
}

} // namespace

void DefineQuimioterapia(std::function<void(QWidget *pai)> gancho) { quimioterapia() = std::move(gancho); }

void Quimioterapia(QWidget *pai)
{
    if (quimioterapia())
        quimioterapia()(pai);
}

void DefineFicha(Ficha ficha, GanchoFicha g) { gancho(ficha) = std::move(g); }

bool Imprime(const PedidoPrescricao &pedido, QWidget *pai)
{
    const GanchoFicha &g = gancho(pedido.ficha);
    return g ? g(pedido, pai) : false;
}

} // namespace RelatoriosPrescricao
