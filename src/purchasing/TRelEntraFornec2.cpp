/*
 * Lays out and fills a purchases report with one row per supplier and product, valued at average
 * cost. The constructor fixes the page, columns, supplier group and totals once; leLinhas later
 * runs the query held in Itens and fills the rows the layout points to. For each row two further
 * queries fetch the product's cost and its last purchase price. Filter lines, period, stock and
 * label must be set between construction and the run, since they are read only then. Rows reach
 * the report through Grupo, which is closed whenever the supplier name changes.
 */
#include "purchasing/TRelEntraFornec2.h"

#include "purchasing/CabecalhoEntradas.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// Positions of the values in a row. They must keep the order of the field names given to the base
// constructor and of the list passed to grupo.adiciona; a column moved in one place has to move in
// all three.
enum Coluna { NOME, SUM, CODPRODUTO, A_NOME, UNITARIO, CUSTO, TOTAL, SUBTOTAL };

using Milimetros::r;

} // namespace

// leLinhas reads this query by position (0 name, 1 units, 2 product, 3 product name), and "group
// by" and "order by" also use column numbers, so changing the select list means changing all of
// them. The empty strings are the filter slots, and they have to stay ahead of "group by". Units
// are quantity times factor: 3 boxes with factor 12 count as 36. The left joins keep entry lines
// whose product or supplier is not found, with nulls in those columns.
const QStringList TRelEntraFornec2::ItensPadrao{
    QStringLiteral("SELECT cadastro.nome, sum(Entra2.QUANTIDADE*Entra2.FATOR), Produtos.NUMERO as Codproduto, "
                   "Produtos.A_NOME"),
    QStringLiteral("FROM ENTRA2"),
    QStringLiteral("Left Join entra1 on (entra2.entrada = entra1.numero)"),
    QStringLiteral("Left Join Produtos on (Entra2.NUMERO = Produtos.NUMERO)"),
    QStringLiteral("Left Join cadastro on (cadastro.fornecedor = entra1.clifor)"),
    QString(),
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("group by 1,3,4"),
    // one supplier's rows come together whatever plan the database picks
    QStringLiteral("order by 1,3"),
};

// The field names listed here are the ones the columns and groups below refer to in .campo, so a
// renamed field must be renamed there too.
TRelEntraFornec2::TRelEntraFornec2(Transaction &tr, TDados *dados)
    : RelacaoEntradas(tr, dados, QStringLiteral("Total de Compras por Fornecedor"),
                      {QStringLiteral("NOME"), QStringLiteral("SUM"), QStringLiteral("CODPRODUTO"),
                       QStringLiteral("A_NOME"), QStringLiteral("UNITARIO"), QStringLiteral("CUSTO"),
                       QStringLiteral("TOTAL"), QStringLiteral("SUBTOTAL")}),
      Itens(ItensPadrao)
{
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader();
    const double y = montaCabecalho();
    // The extra 10 makes room below the common heading for the stock line, which starts 5 further
    // down.
    topo.height = y + 10;
    // The label is fetched through a function because the dialog sets QRLabel14 after this
    // constructor has run; passing the string itself would print the default text.
    linhaEstoque(y + 5, QStringLiteral("QRLabel14"), [this] { return QRLabel14; });

    RelatorioTabular t;
    t.titulos = RelatorioTabular::Titulos::Titulo;
    t.colunas = {
        {.titulo = QStringLiteral("Cod Produto"),
         .campo = QStringLiteral("CODPRODUTO"),
         .x = 0,
         .largura = 20,
         .nome = QStringLiteral("CODPRODUTO")},
        {.titulo = QStringLiteral("Produto"),
         .campo = QStringLiteral("A_NOME"),
         .x = 21,
         .largura = 80,
         .nome = QStringLiteral("A_NOME")},
        {.titulo = QStringLiteral("Total de Unidades"),
         .campo = QStringLiteral("SUM"),
         .x = 102,
         .largura = 28,
         .alinhamento = Qt::AlignRight,
         .formato = QStringLiteral("#,##0.##"),
         .nome = QStringLiteral("SUM")},
        {.titulo = QStringLiteral("Preço Ult.Compra"),
         .campo = QStringLiteral("UNITARIO"),
         .x = 131,
         .largura = 24,
         .alinhamento = Qt::AlignRight,
         .formato = QStringLiteral("0.00"),
         .nome = QStringLiteral("UNITARIO")},
        {.titulo = QStringLiteral("Cmu"),
         .campo = QStringLiteral("CUSTO"),
         .x = 156,
         .largura = 14,
         .alinhamento = Qt::AlignRight,
         .formato = QStringLiteral("0.00"),
         .nome = QStringLiteral("CUSTO")},
        {.titulo = QStringLiteral("Total"),
         .campo = QStringLiteral("TOTAL"),
         .x = 171,
         .largura = largura - 171,
         .alinhamento = Qt::AlignRight,
         .formato = QStringLiteral("0.00"),
         .nome = QStringLiteral("TOTAL")},
    };
    // Only the address of the rows is handed over, so what leLinhas puts there later is what gets
    // printed.
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    // The group breaks on the supplier's name, the same value leLinhas compares, so the printed
    // groups match the sub-totals stored in the rows. Two suppliers registered under one name
    // therefore share one group.
    t.grupos = {{.campo = QStringLiteral("NOME"),
                 .nome = QStringLiteral("GrupoFornecedor"),
                 .cabecalho = {6.5,
                               {},
                               {},
                               {{.campo = QStringLiteral("NOME"),
                                 .rect = r(0, 1.5, 180),
                                 .negrito = true,
                                 .nome = QStringLiteral("NOME")}}},
                 .rodape = {6,
                            {},
                            {QLineF(130, 0.5, largura, 0.5)},
                            {{.texto = QStringLiteral("Valor Total:"), .rect = r(130, 1.2, 30), .negrito = true},
                             {.campo = QStringLiteral("SUBTOTAL"),
                              .rect = r(160, 1.2, largura - 160),
                              .alinhamento = Qt::AlignRight,
                              .formato = QStringLiteral("0.00"),
                              .negrito = true,
                              .nome = QStringLiteral("w_SubTotal"),
                              .coluna = QStringLiteral("TOTAL")}}}}};
    // The total is read from Total when the band prints, not when the layout is built. Removing
    // the dots drops the thousands separators, so 1.234,50 prints as 1234,50, like the "0.00"
    // format of the column above it.
    t.sumario = {7,
                 {},
                 {QLineF(0, 0.5, largura, 0.5)},
                 {{.texto = QStringLiteral("Valor Total:"), .rect = r(130, 1.5, 30), .negrito = true},
                  {.funcao = [this](const PrintContext &) -> QVariant { return Total.toBrString(2).remove(u'.'); },
                   .rect = r(160, 1.5, largura - 160),
                   .alinhamento = Qt::AlignRight,
                   .negrito = true,
                   .nome = QStringLiteral("w_Total"),
                   .coluna = QStringLiteral("TOTAL"),
                   .tipo = CellKind::Money}}};
    t.rodape = QStringLiteral("RelEntraFornec2");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);
}

// Runs the grouped query once and, for each row that has a product, the two lookups. Both lookups
// are set up before the loop and reopened with new parameters, so their SQL is written only once.
void TRelEntraFornec2::leLinhas()
{
    // Looked up here and not in the constructor, because Estoque is still 0 when the layout is
    // built.
    m_estoque = RotuloEstoque(m_tr, Estoque);

    Query cmu(m_tr);
    cmu.setSql(QStringLiteral("select custo2 from PRODUTOCMU(:codproduto, :data1, :data2, :stok )"));
    Query ultimo(m_tr);
    // The latest entry is the one with the highest number, not the latest date, and the report's
    // period and type filters do not apply. With entries 120 and 135 for a product in this stock,
    // the price comes from 135 even if it falls outside the period.
    ultimo.setSql(QStringLiteral("select first 1 (entra2.numero), entra2.unitario, entra1.stok from entra2\n"
                                 "inner join entra1 on (entra1.numero = entra2.entrada)\n"
                                 "where entra1.stok = :stok and entra2.numero = :codproduto\n"
                                 "order by entra1.numero\ndesc"));
    const QString d1 = Data1.toString(QStringLiteral("dd/MM/yyyy"));
    const QString d2 = Data2.toString(QStringLiteral("dd/MM/yyyy"));

    Query q(m_tr);
    q.setSql(Itens.join(u'\n'));
    q.open();
    Grupo grupo(*this, SUBTOTAL);
    QString fornecedorAtual;
    for (; !q.eof(); q.next()) {
        const QString nome = q.field(0).asString().trimmed();
        // The previous supplier is closed before the new supplier's row is added, otherwise that
        // row would count in the wrong sub-total. The vazio test skips the first row, when there
        // is nothing to close. This relies on the query's ordering by name.
        if (!grupo.vazio() && nome != fornecedorAtual)
            grupo.fecha();
        fornecedorAtual = nome;
        const QVariant produto = q.field(2).value();
        const Decimal unidades = q.field(1).asDecimal();
        Decimal custo;
        QVariant unitario;
        // A line without a product skips both lookups: its cost and total stay 0 and its unit
        // price stays null.
        if (!produto.isNull()) {
            // The query may still be open from the previous product, so it is closed before its
            // parameters change and it is opened again.
            cmu.close();
            cmu.setParam(QStringLiteral("codproduto"), produto.toLongLong());
            cmu.setParam(QStringLiteral("data1"), d1);
            cmu.setParam(QStringLiteral("data2"), d2);
            cmu.setParam(QStringLiteral("stok"), Estoque);
            cmu.open();
            if (!cmu.eof())
                custo = cmu.field(0).asDecimal();
            ultimo.close();
            ultimo.setParam(QStringLiteral("stok"), QString::number(Estoque));
            ultimo.setParam(QStringLiteral("codproduto"), produto.toLongLong());
            ultimo.open();
            // Without an earlier entry the price stays null rather than 0, so a missing price can
            // be told from a real zero.
            if (!ultimo.eof())
                unitario = QVariant::fromValue(ultimo.field(1).asDecimal());
        }
        // The value uses the average cost, not the last price printed beside it: 12 units at cost
        // 2.50 with a last price of 3.00 give 30.00, not 36.00.
        const Decimal total = custo * unidades;
        grupo.adiciona({nome, QVariant::fromValue(unidades), produto, q.field(3).asString().trimmed(), unitario,
                        QVariant::fromValue(custo), QVariant::fromValue(total), QVariant()},
                       total);
    }
    // The loop closes a supplier only when another one follows, so the last is closed here. An
    // empty result leaves no group to close.
    if (!grupo.vazio())
        grupo.fecha();
}
