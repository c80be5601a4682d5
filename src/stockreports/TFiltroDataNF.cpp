/*
 * Turns the choices of the invoice list's filter into SQL conditions with parameters and hands
 * them to the report. Both constructors go through configura, which creates the ranges and the
 * stock box that PreparaRelatorio reads later. Each run builds its conditions anew and overwrites
 * those of the one report object, which is kept between runs.
 */
#include "stockreports/TFiltroDataNF.h"

#include "stockreports/TRelacaodeNF.h"

#include "core/TDados.h"
#include "core/TSGBD.h"

#include <QDateTime>

// The position of a text is the value the dialog stores in TipoData, so the order matters.
const QStringList TFiltroDataNF::ItensTipoData{QStringLiteral("Data da Entrada (Recebimento dos Produtos)"),
                                               QStringLiteral("Data da Emissão Nota Fiscal")};

TFiltroDataNF::TFiltroDataNF(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    configura();
}

TFiltroDataNF::TFiltroDataNF(QObject *parent) : FiltroRelatorio(parent)
{
    configura();
}

// Defined here, where TRelacaodeNF is a complete type, as the unique_ptr needs in order to delete
// it.
TFiltroDataNF::~TFiltroDataNF() = default;

// Custos(), Classes() and Grupos() dereference the ranges added here, so this must run before any
// of them is called.
void TFiltroDataNF::configura()
{
    Caption = QStringLiteral("Relação de Nota Fiscal");
    adicionaFaixa(FaixaFiltro::Tipo::Custos);
    adicionaFaixa(FaixaFiltro::Tipo::Classe);
    adicionaFaixa(FaixaFiltro::Tipo::Grupo);
    adicionaCaixa(QStringLiteral("w_Datas"), CaixaTodosEstoques, QStringLiteral("Todos os Estoques?"), true);
}

TRelacaodeNF &TFiltroDataNF::Relatorio()
{
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelacaodeNF>(dados().sgbd().TransZelva(), &dados());
    return *m_relatorio;
}

// The period is half open: from 1 to 31 March, DATA1 is 1 March 0:00 and DATA2 is 1 April 0:00, so
// an entry of 31 March 18:30 is listed. The pointer returned stays owned by this filter.
Report *TFiltroDataNF::PreparaRelatorio(int, OpcoesSaida &)
{
    LinhaFiltro filtro;
    const QString coluna = TipoData == 1 ? QStringLiteral("Entra1.DATAENTR") : QStringLiteral("Entra1.DATA");
    // Without the box the list keeps to this copy's stock, as if it were there and not ticked.
    const CaixaFiltro *todos = caixa(CaixaTodosEstoques);
    const bool todosEstoques = todos && todos->marcado;
    const int estoque = dados().w_NumFarmacia;
    if (!todosEstoques)
        filtro.adiciona(QStringLiteral("(Entra1.stok=:STOK)"), {{QStringLiteral("STOK"), QString::number(estoque)}});
    // the last day counts whole, whatever time of day the date carries
    filtro.adiciona(QStringLiteral("%1>=:DATA1 and %1<:DATA2").arg(coluna),
                    {{QStringLiteral("DATA1"), QDateTime(w_Data1, QTime(0, 0))},
                     {QStringLiteral("DATA2"), QDateTime(w_Data2.addDays(1), QTime(0, 0))}});
    if (!Custos().Todos)
        filtro.faixa(*this, Custos(), QStringLiteral("Entra1.CCUSTO"), QStringLiteral("CCUSTO1"), QStringLiteral("CCUSTO2"));
    if (!Classes().Todos)
        filtro.faixa(*this, Classes(), QStringLiteral("Produtos.TIPO"), QStringLiteral("TIPO1"), QStringLiteral("TIPO2"));
    if (!Grupos().Todos)
        filtro.faixa(*this, Grupos(), QStringLiteral("Produtos.GRUPO"), QStringLiteral("GRUPOINI"), QStringLiteral("GRUPOFIM"));
    // entries without an invoice number stay out of an invoice list
    filtro.adiciona(QStringLiteral("(trim(entra1.numeronf)>'0')"));

    TRelacaodeNF &rel = Relatorio();
    rel.Filtro = filtro;
    rel.Numero = todosEstoques ? QStringLiteral("Todos") : QString::number(estoque);
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    return &rel;
}
