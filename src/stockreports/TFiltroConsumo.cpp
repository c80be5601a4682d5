/*
 * Offers one period filter for two movement listings. The caption, read at the moment of output,
 * picks the listing; its dates and query parameters are set, its query is reopened and the listing
 * is returned for output.
 */
#include "stockreports/TFiltroConsumo.h"

#include "stockreports/TListaMovimentoEstoques.h"

#include "core/TDados.h"
#include "core/TSGBD.h"

TFiltroConsumo::TFiltroConsumo(TDados &dados, QObject *parent) : FiltroRelatorio(dados, nullptr, nullptr, parent)
{
    FormCreate();
}

TFiltroConsumo::TFiltroConsumo(QObject *parent) : FiltroRelatorio(parent)
{
    FormCreate();
}

TFiltroConsumo::~TFiltroConsumo() = default;

void TFiltroConsumo::FormCreate()
{
    Caption = Consumo;
}

TListaMovimentoEstoques &TFiltroConsumo::ListaConsumo()
{
    // Made on first use and then kept, so the returned reference stays good as long as the filter
    // lives.
    if (!m_consumo)
        m_consumo = std::make_unique<TListaMovimentoEstoques>(dados().sgbd().TransZelva(), &dados(),
                                                              TListaMovimentoEstoques::Tipo::Consumo);
    return *m_consumo;
}

TListaMovimentoEstoques &TFiltroConsumo::ListaEntradas()
{
    if (!m_entradas)
        m_entradas = std::make_unique<TListaMovimentoEstoques>(dados().sgbd().TransZelva(), &dados(),
                                                               TListaMovimentoEstoques::Tipo::Entradas);
    return *m_entradas;
}

Report *TFiltroConsumo::PreparaRelatorio(int Tag, OpcoesSaida &)
{
    Q_UNUSED(Tag);
    TListaMovimentoEstoques &lista = Caption == Consumo ? ListaConsumo() : ListaEntradas();
    lista.w_DataInicial = DataCurta(w_Data1);
    lista.w_DataFinal = DataCurta(w_Data2);
    // Closed before the parameters change, so that the open below reads the rows of the new
    // period.
    lista.Movimento.close();
    lista.Movimento.setParam(QStringLiteral("DATA1"), DataCurta(w_Data1));
    lista.Movimento.setParam(QStringLiteral("DATA2"), DataCurta(w_Data2));
    lista.Movimento.open();
    return &lista;
}
