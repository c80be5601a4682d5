/*
 * Turns a period, a department range and a nature-of-operation range into the WHERE line of the
 * purchase-entry report. Both constructors run configura, which sets the caption, the ranges and
 * the analytic box. At output PreparaRelatorio reads the ranges as whole numbers, has LinhaFiltro
 * build the text and hands it to the report with the period and the analytic flag. The report is
 * made on first use and then reused, so each output must set all of these again.
 */
#include "stockreports/TFiltroCentroCusto.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "stockreports/TRelEntraCC.h"

TFiltroCentroCusto::TFiltroCentroCusto(TDados &dados, TTabFiltroFin *tabFiltroFin, QObject *parent)
    : FiltroRelatorio(dados, nullptr, tabFiltroFin, parent)
{
    configura();
}

TFiltroCentroCusto::TFiltroCentroCusto(QObject *parent) : FiltroRelatorio(parent)
{
    configura();
}

// Defined here and not in the header, because the unique_ptr needs the full TRelEntraCC to delete
// it and the header only forward-declares it.
TFiltroCentroCusto::~TFiltroCentroCusto() = default;

void TFiltroCentroCusto::configura()
{
    Caption = QStringLiteral("Relatório de Entradas por Centro de Custos");
    w_IntervaloChange(int(ItensIntervalo.indexOf(QStringLiteral("Hoje"))));
    FaixaFiltro &deptos = adicionaFaixa(FaixaFiltro::Tipo::Depto);
    deptos.Legenda = QStringLiteral(" Centro de Custo");
    deptos.nomes = {QStringLiteral("GroupBox2"), QStringLiteral("w_Custo1"), QStringLiteral("w_Custo2"),
                    QStringLiteral("edCusto1"),  QStringLiteral("edCusto2"), QStringLiteral("w_Todos")};
    FaixaFiltro &naturezas = adicionaFaixa(FaixaFiltro::Tipo::Natureza);
    naturezas.Legenda = QStringLiteral(" Intervalo de Natureza de Operação ");
    // Filled by position, so the order matters; the last two entries, the captions of the two
    // ends, are given for this range only.
    naturezas.nomes = {QStringLiteral("GroupBox3"), QStringLiteral("w_Natureza1"), QStringLiteral("w_Natureza2"),
                       QStringLiteral("Edit1"),     QStringLiteral("Edit2"),       QStringLiteral("w_TodosNo"),
                       QStringLiteral("N.O. Inicial"), QStringLiteral("N.O. Final")};
    naturezas.codigo1 = naturezas.codigo2 = QStringLiteral("0");
    w_OutrasVisivel = true;
    w_ZebraVisivel = false;
    w_ResumoVisivel = false;
    adicionaCaixa(QStringLiteral("w_Outras"), CaixaAnalitico, QStringLiteral("Relatório Analitico"));
}

// Both dates are inclusive, and an empty range adds no condition. Departments 3 to 7 add " AND (
// E2.DEPTO>='3' AND E2.DEPTO<='7') ", and the natures are tested the same way on E2.CUSTOS. Only
// formatted dates and ints enter the text.
QString TFiltroCentroCusto::LinhaFiltro(const QDate &inicio, const QDate &fim, const Faixa &deptos,
                                        const Faixa &naturezas)
{
    // Month first: 5 March 2024 is written as 03/05/2024.
    const QString formato = QStringLiteral("MM/dd/yyyy");
    QString filtro = QStringLiteral("WHERE E1.tipoentrada='1' AND E1.DATA>='") + inicio.toString(formato)
                     + QStringLiteral("' and E1.DATA<='") + fim.toString(formato) + u'\'';
    if (deptos)
        filtro += QStringLiteral(" AND ( E2.DEPTO>='%1' AND E2.DEPTO<='%2') ").arg(deptos->first).arg(deptos->second);
    if (naturezas)
        filtro += QStringLiteral(" AND ( E2.CUSTOS>='%1' AND E2.CUSTOS<='%2') ")
                      .arg(naturezas->first)
                      .arg(naturezas->second);
    return filtro;
}

TRelEntraCC &TFiltroCentroCusto::Relatorio()
{
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelEntraCC>(dados().sgbd().TransZelva(), &dados());
    return *m_relatorio;
}

Report *TFiltroCentroCusto::PreparaRelatorio(int, OpcoesSaida &)
{
    // the codes come from the ranges' keys as whole numbers; anything else is refused
    Faixa deptos, naturezas;
    if (!Deptos().Todos)
        deptos = std::make_pair(InteiroFaixa(Deptos(), true), InteiroFaixa(Deptos(), false));
    if (!Naturezas().Todos)
        naturezas = std::make_pair(InteiroFaixa(Naturezas(), true), InteiroFaixa(Naturezas(), false));
    TRelEntraCC &rel = Relatorio();
    rel.Filtro = LinhaFiltro(w_Data1, w_Data2, deptos, naturezas);
    rel.Periodo(w_Data1, w_Data2);
    const CaixaFiltro *analitico = caixa(CaixaAnalitico);
    // A box that is not found counts as not ticked.
    rel.xAnalitico = analitico && analitico->marcado;
    return &rel;
}
