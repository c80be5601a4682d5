/*
 * Keeps seven callables in one shared struct and routes product report requests to them. Each
 * Define function moves its argument into a slot, and the function of the same name without the
 * prefix looks that slot up at call time and passes its arguments on unchanged. Nothing is
 * validated or returned here, so a caller can't learn from the call whether a report ran.
 */
#include "reportkit/RelatoriosProduto.h"

namespace RelatoriosProduto {

namespace {

struct Ganchos {
    GanchoRazao razao;
    GanchoCardex cardex;
    GanchoCorrecaoLote correcao;
    GanchoCorrecaoProduto correcaoProduto;
    // Both share one type, so storing one in the other's slot would still compile.
    GanchoProduto graficoConsumo, ultimasCompras;
    GanchoGraficoSaldos graficoSaldos;
};

Ganchos &ganchos()
{
    static Ganchos g;
    return g;
}

} // namespace

// A second call replaces the earlier function, and an empty one turns the report off again.
void DefineRazao(GanchoRazao gancho) { ganchos().razao = std::move(gancho); }
void DefineCardex(GanchoCardex gancho) { ganchos().cardex = std::move(gancho); }
void DefineCorrecaoLote(GanchoCorrecaoLote gancho) { ganchos().correcao = std::move(gancho); }
void DefineCorrecaoProduto(GanchoCorrecaoProduto gancho) { ganchos().correcaoProduto = std::move(gancho); }
void DefineGraficoConsumo(GanchoProduto gancho) { ganchos().graficoConsumo = std::move(gancho); }
void DefineUltimasCompras(GanchoProduto gancho) { ganchos().ultimasCompras = std::move(gancho); }
void DefineGraficoSaldos(GanchoGraficoSaldos gancho) { ganchos().graficoSaldos = std::move(gancho); }

void GraficoConsumo(const QString &produto, const QString &nome, QWidget *pai)
{
    // The test is needed because calling an empty std::function throws std::bad_function_call.
    if (ganchos().graficoConsumo)
        ganchos().graficoConsumo(produto, nome, pai);
}

void UltimasCompras(const QString &produto, const QString &nome, QWidget *pai)
{
    if (ganchos().ultimasCompras)
        ganchos().ultimasCompras(produto, nome, pai);
}

void GraficoSaldos(const PedidoGraficoSaldos &pedido, QWidget *pai)
{
    if (ganchos().graficoSaldos)
        ganchos().graficoSaldos(pedido, pai);
}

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

void CorrecaoProduto(const PedidoCardex &pedido, QWidget *pai)
{
    if (ganchos().correcaoProduto)
        ganchos().correcaoProduto(pedido, pai);
}

} // namespace RelatoriosProduto
