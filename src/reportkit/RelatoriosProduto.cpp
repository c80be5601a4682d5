#include "reportkit/RelatoriosProduto.h"

namespace RelatoriosProduto {

namespace {

GanchoRazao &razao()
{
    static GanchoRazao g;
    return g;
}

GanchoCardex &cardex()
{
    static GanchoCardex g;
    return g;
}

GanchoCorrecaoLote &correcao()
{
    static GanchoCorrecaoLote g;
    return g;
}

} // namespace

void DefineRazao(GanchoRazao gancho) { razao() = std::move(gancho); }
void DefineCardex(GanchoCardex gancho) { cardex() = std::move(gancho); }
void DefineCorrecaoLote(GanchoCorrecaoLote gancho) { correcao() = std::move(gancho); }

void Razao(const PedidoRazao &pedido, QWidget *pai)
{
    if (razao())
        razao()(pedido, pai);
}

void Cardex(const PedidoCardex &pedido, QWidget *pai)
{
    if (cardex())
        cardex()(pedido, pai);
}

void CorrecaoLote(const QDate &data1, const QDate &data2, int estoque, QWidget *pai)
{
    if (correcao())
        correcao()(data1, data2, estoque, pai);
}

} // namespace RelatoriosProduto
