/*
 * Reads a product's consumption for two pages, by month in Consumo and by year in Consumo1, and
 * hands either one out as chart points. AtualGrafico reads the page held in pagina, while
 * MudaPagina reads only when the year page is chosen. Pontos works on whatever those calls left
 * open.
 */
#include "stockreports/TGraficoConsumo.h"

TGraficoConsumo::TGraficoConsumo(Transaction &TransZelva, TDados *dados)
    : HistoricoProduto(TransZelva, dados), Consumo1(TransZelva)
{
    Consumo1.setObjectName(QStringLiteral("Consumo1"));
    Consumo1.setReadOnly(true);
    Consumo1.setSelectSql(QStringLiteral("select * from SAIDAS_POR_ANO(  :W_PRODUTO, :W_STOK1, :W_STOK2 );"));
}

bool TGraficoConsumo::AtualGrafico()
{
    // The yearly page covers all years, so it skips the check of the chosen year and leaves Totais
    // as they were.
    if (pagina == Pagina::AnoAAno)
        return abreAnoAAno();
    const auto valido = produtoEAno();
    if (!valido)
        return false;
    const auto [produto, ano] = *valido;
    abreConsumo(produto, ano);
    QList<TotaisConsumo::Mes> meses;
    for (Consumo.first(); !Consumo.eof(); Consumo.next())
        meses.append({Consumo.fieldByName("MES").asInteger(),
                      Consumo.fieldByName("QTDE").asDecimal()});
    // Back to the first row, since the loop left the dataset at its end.
    Consumo.first();
    Totais = TotaisConsumo::Calcula(meses, ano, hoje());
    return true;
}

bool TGraficoConsumo::MudaPagina(Pagina p)
{
    // The page is recorded even if the read then fails. Going to the monthly page reads nothing
    // and keeps the data already open.
    pagina = p;
    return p == Pagina::AnoAAno ? abreAnoAAno() : true;
}

bool TGraficoConsumo::abreAnoAAno()
{
    const auto produto = produtoValido();
    if (!produto)
        return false;
    const auto [stok1, stok2] = FaixaEstoque();
    // Closed first, so that the open below runs the query with the new product and stocks.
    Consumo1.close();
    Consumo1.setParam(QStringLiteral("W_PRODUTO"), *produto);
    Consumo1.setParam(QStringLiteral("W_STOK1"), stok1);
    Consumo1.setParam(QStringLiteral("W_STOK2"), stok2);
    Consumo1.open();
    return true;
}

QList<TGraficoConsumo::Ponto> TGraficoConsumo::Pontos(Pagina p)
{
    Dataset &ds = p == Pagina::MesAMes ? Consumo : Consumo1;
    const QString x = p == Pagina::MesAMes ? QStringLiteral("MES") : QStringLiteral("ANO");
    QList<Ponto> pontos;
    // A page not read yet gives an empty list, which lets the window draw both charts at any time.
    if (!ds.active())
        return pontos;
    for (ds.first(); !ds.eof(); ds.next())
        pontos.append({ds.fieldByName(x).asString(), ds.fieldByName("QTDE").asDecimal().toDouble()});
    ds.first();
    return pontos;
}
