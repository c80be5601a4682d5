/*
 * Adds the marked rows of the minimum-stock filter to the open request. GerarPedido checks the
 * request, includes the items with both datasets frozen, then reopens the lines.
 */
#include "requests/TGeraPedido1.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "documento/CongelaDatasets.h"
#include "requests/TCad_PV.h"

TGeraPedido1::TGeraPedido1(TDados &dados, TCad_PV &pedido, QObject *parent)
    : FiltroEstoqueMinimo(dados, Destino::Requisicao, parent), m_pedido(&pedido)
{
}

void TGeraPedido1::GerarPedido()
{
    Dataset &pv1 = m_pedido->PV1;
    if (!pv1.active() || pv1.isEmpty())
        return;
    if (pv1.fieldByName("IMPRESSO").asString().trimmed() == u"S")
        recusa(Prompter::Kind::Warning, QStringLiteral("Não Permitido Modificar Pedido Fechado"));
    const QList<LinhaMarcada> linhas = Marcados();
    Dataset &pv2 = m_pedido->PV2;
    {
        // The inner block ends the freeze before PV2 is closed and reopened.
        CongelaDatasets congela({&pv1, &pv2});
        for (const LinhaMarcada &l : linhas) {
            // Only SilentAbort is absorbed; another exception ends the loop and skips the
            // reopening.
            try {
                m_pedido->IncluiItem(l.produto, Convert::toDecimal(l.comprar));
            } catch (const SilentAbort &) {
                // Told already; the line goes and the next product is tried.
                if (pv2.isEditing())
                    pv2.cancel();
            }
        }
    }
    pv2.close();
    pv2.open();
}
