#include "reportkit/RelatoriosProduto.h"

namespace RelatoriosProduto {

namespace {

struct Ganchos {
    GanchoRazao razao;
    GanchoCardex cardex;
    GanchoCorrecaoLote correcao;
};

Ganchos &ganchos()
{
    static Ganchos g;
    return g;
}

} // namespace

void DefineRazao(GanchoRazao gancho) { ganchos().razao = std::move(gancho); }
void DefineCardex(GanchoCardex gancho) { ganchos().cardex = std::move(gancho); }
void DefineCorrecaoLote(GanchoCorrecaoLote gancho) { ganchos().correcao = std::move(gancho); }

void Razao(const PedidoRazao &pedido, QWidget *pai)
{
    if (ganchos().razao)
        ganchos().razao(pedido, pai);
}

void Cardex(const PedidoCardex &pedido, QWidget *pai)
{
    if (ganchos().cardex)
        ganchos().cardex(pedido, pai);
}

void CorrecaoLote(const QDate &data1, const QDate &data2, int estoque, QWidget *pai)
{
    if (ganchos().correcao)
        ganchos().correcao(data1, data2, estoque, pai);
}

} // namespace RelatoriosProduto
