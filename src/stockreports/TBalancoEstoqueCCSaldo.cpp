/*
 * Builds the listing of exits with maximum balance from the stock database, with a second lookup
 * in the billing database. The constructor hands the default SQL and the column lists to the base
 * class and lays out the bands once. On each output the beforePrint hook starts the run and calls
 * preparaLinhas, which reads the query, costs every row, looks up its balances and its catalogue
 * code, and fills m_linhas. The bands then print and sum those rows by column name, so layout and
 * row filling meet only through the names in the two column lists. The text export and the list of
 * negative rows are filled in the same pass.
 */
#include "stockreports/TBalancoEstoqueCCSaldo.h"

#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "report/PrintContext.h"

#include <QHash>

#include <stdexcept>

namespace {

// The columns taken from the query, by name. The select also returns columns that are not listed
// here, such as PADRAO and VENDA, and these have no place in the rows.
constexpr const char *const ColunasConsulta[] = {"CCUSTO", "A_NOME", "NOME", "CLASSEABC", "GRUPO", "SUBGRUPO", "CODIGOMM",
                                       "UNITARIO", "PRODUTO", "PSALDOANT", "CODPUBLICO", "SAIDA", "DEVOLUCAO"};
// Columns without a source in the query; preparaLinhas fills them after reading. Rows are created
// wide enough for both lists, 13 + 16 = 29 values, so a name added here gets its place without
// touching the reading code.
constexpr const char *const ColunasCalculadas[] = {"CMU",           "CMUDEV",   "CMUTOTAL",  "TOTALSAIDA",       "TOTALDEV",
                                         "TOTALCONS",     "CONSQTDE", "SALDOPRODSTOK", "SALDOMAX",     "REPOSICAO",
                                         "TOTALMEDICAMENTO", "TOTALMATERIAL", "NOMEGRUPO", "DESCPRODUTO", "UNIDADE",
                                         "VERMELHO"};

// Billing catalogue codes of medicines; any other code is a material.
const QStringList CodigosMedicamento{QStringLiteral("72140011"), QStringLiteral("72000002")};

// The position of a column of the rows, worked out when the program is compiled.
consteval int C(const char *nome) { return ColunaObrigatoria(ColunasConsulta, ColunasCalculadas, nome); }

// The net exits, the balance now, the maximum balance and the quantity that restores it.
const RelatorioBalancoCC::GrupoColunas Saidas{QStringLiteral("Saidas"), "CONSQTDE", "CMUTOTAL", "TOTALCONS", 120,
                                              QStringLiteral("#,##0.###"), QStringLiteral("QRLabel27"), 16, 17, 21};

} // namespace

// One row comes out per cost centre, product and VENDA value, so a product used by two cost
// centres appears twice. Every selected column that is not an aggregate is repeated in the group
// by; a new one has to go in both places. The inner joins drop a product whose class or group is
// not found, while a missing cost centre or sub-group only leaves its name null.
const QStringList TBalancoEstoqueCCSaldo::LinhasPadrao{
    QStringLiteral("select balancoccusto.ccusto, classes.nome, grupo1.a_nome grupo, grupo2.a_nome subgrupo, "
                   "ccusto.a_nome, balancoccusto.codigomm, cast(avg(balancoccusto.unitario) as float) unitario, "
                   "produtos.a_nome produto, produtos.classeabc, produtos.saldoanterior, produtos.saldoanterior1, "
                   "produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, produtos.codpublico, "
                   "cast(sum(balancoccusto.saida) as float) saida, cast(sum(balancoccusto.devolucao) as float) "
                   "devolucao, produtos.padrao, balancoccusto.venda from balancoccustoSALDOMAXIMO(:data1, :data2, "
                   ":custo1, :custo2, :tipo1, :tipo2, :stok) balancoccusto"),
    QStringLiteral("left join ccusto on ccusto.ccusto = balancoccusto.ccusto"),
    QStringLiteral("inner join produtos on (produtos.numero = balancoccusto.codigomm)"),
    QStringLiteral("inner join classes on (classes.classe = produtos.tipo)"),
    QStringLiteral("INNER join grupo1 on (grupo1.a_grupo = produtos.grupo)"),
    QStringLiteral("left join grupo2 on (grupo1.a_grupo = grupo2.a_vinculo and grupo2.codigoant = produtos.subgrupo)"),
    QString(),
    QStringLiteral("group by balancoccusto.ccusto, classes.nome, grupo1.a_nome, grupo2.a_nome, ccusto.a_nome, "
                   "balancoccusto.codigomm, produtos.a_nome, produtos.classeabc, produtos.saldoanterior, "
                   "produtos.saldoanterior1, produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, "
                   "produtos.codpublico, produtos.padrao, balancoccusto.venda"),
    QStringLiteral("order by ccusto.a_nome, classes.nome, grupo1.a_nome, grupo2.a_nome, produtos.a_nome"),
};

// TransZelva serves the main query and TransFatura only the MATMED lookup. TransFatura is kept as
// a reference, so it must outlive the report.
TBalancoEstoqueCCSaldo::TBalancoEstoqueCCSaldo(Transaction &TransZelva, Transaction &TransFatura, TDados *dados)
    : RelatorioBalancoCC(TransZelva, dados, QStringLiteral("Listagem Resumida de Saída com Saldo Maximo"),
                         QStringLiteral("Saidas"), LinhasPadrao, ColunasConsulta, ColunasCalculadas),
      m_fatura(TransFatura)
{
    montaLayout();
}

// Runs once, from the constructor, before the caller has set anything. Whatever may change between
// outputs is therefore read inside the lambdas at print time and not copied here.
void TBalancoEstoqueCCSaldo::montaLayout()
{
    montaTitulo();

    RelatorioTabular t = tabela(QStringLiteral("BalancoEstoqueCCSaldo"));
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGOMM"), .x = 0, .largura = 14},
                 {.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("PRODUTO"), .x = 14, .largura = 104,
                  .nome = QStringLiteral("w_Variavel2"), .larguraTitulo = 100}};
    // The three net exit columns start at 120 with widths 16, 17 and 21, so they end at 174 and
    // the balance columns can begin at 176.
    poeGrupo(t, Saidas);
    const auto quantidade = [](const QString &titulo, const QString &campo, double x, double largura) {
        return ColunaTabular{.titulo = titulo, .campo = campo, .x = x, .largura = largura,
                             .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.###")};
    };
    t.colunas.push_back(quantidade(QStringLiteral("Saldo"), QStringLiteral("SALDOPRODSTOK"), 176, 20));
    t.colunas.push_back(quantidade(QStringLiteral("Saldo Maximo"), QStringLiteral("SALDOMAX"), 196, 22));
    t.colunas.push_back(quantidade(QStringLiteral("Reposição"), QStringLiteral("REPOSICAO"), 218, 22));
    t.colunas.push_back({.titulo = QStringLiteral("Classe"), .campo = QStringLiteral("CLASSEABC"), .x = 244,
                         .largura = 14, .alinhamento = Qt::AlignHCenter});

    // The class total adds what the rows print (the net value), so the classes add up to the
    // grand total and each total agrees with its rows; it once added the gross exits' value.
    t.grupos = {{.campo = QStringLiteral("CLASSEABC"),
                 .cabecalho = {5, {}, {}, {{.campo = QStringLiteral("CLASSEABC"), .rect = Milimetros::r(0, 0.5, 20), .negrito = true}}},
                 .rodape = {5,
                            {},
                            {},
                            {{.texto = QStringLiteral("Total"), .rect = Milimetros::r(100, 0.5, 18), .negrito = true}}}}};
    const RelatorioTabular::Bandas b = montaTabela(t, [this] { return x_Zebra == 1; });
    // Placed under the net value column of the rows: 120 + 16 + 17 = 153, width 21. A change to
    // the widths in Saidas has to be repeated here.
    b.grupos[0]->footer().sum(QStringLiteral("TOTALCONS"), Milimetros::r(153, 0.5, 21))
        .format(QStringLiteral("0.00"))
        .alignRight()
        .bold()
        .named(QStringLiteral("SubTotal"));
    // The caption is the caller's and can differ at each output, so it is copied when the titles
    // print.
    encadeia(*b.titulos, [this](ReportBand &banda, bool &) { banda.element(QStringLiteral("QRLabel27"))->text = QRLabel27; });

    ReportBand &fim = summary(24);
    fim.line(QLineF(0, 0.5, 264, 0.5));
    const std::vector<ReportElement *> geral = somas(fim, 1.5, QStringLiteral("Total Geral:"), 60, {&Saidas, 1},
                                                     QStringLiteral("0.0"), QStringLiteral("0.000"));
    // The totals follow the order of the figures in Saidas, quantity first and value second; the
    // names depend on that order.
    geral[0]->named(QStringLiteral("TotalGeralQtde"));
    geral[1]->named(QStringLiteral("TotalGeral"));
    poeFrase(fim, Milimetros::r(0, 7, 200));
    fim.label(QStringLiteral("Total de Medicamento:"), Milimetros::r(170, 12, 40)).bold();
    // A plain column sum works because preparaLinhas puts a row's value in either the medicine or
    // the material column and leaves zero in the other.
    fim.sum(QStringLiteral("TOTALMEDICAMENTO"), Milimetros::r(210, 12, 30)).format(QStringLiteral("#,##0.000")).alignRight().named(QStringLiteral("TotalMedicamento"));
    fim.label(QStringLiteral("Total de Material:"), Milimetros::r(170, 17, 40)).bold();
    fim.sum(QStringLiteral("TOTALMATERIAL"), Milimetros::r(210, 17, 30)).format(QStringLiteral("#,##0.000")).alignRight().named(QStringLiteral("TotalMaterial"));
    poeMemo(fim, QRMemoStatus, Milimetros::r(0, 12, 165), QStringLiteral("QRMemoStatus"));

    // The rows are rebuilt at every output, so changes the caller made to the stock, the period or
    // the flags take effect without creating the report again.
    beforePrint = [this](Report &) {
        iniciaSaida();
        preparaLinhas();
    };
}

// The stock is compared as text: "0" gives the sentence for all stocks, and "3" gives the other
// one ending in "3".
QString TBalancoEstoqueCCSaldo::FraseEstoque() const
{
    return m_stok == u"0" ? QStringLiteral("Relatório se Refere ao movimentação de Todos os estoques da empresa")
                          : QStringLiteral("Relatório se Refere ao movimentação do  Estoque nº ") + m_stok;
}

Decimal TBalancoEstoqueCCSaldo::ChecaQuantProdStok(int Stok, int produto)
{
    return somaProdStok(Stok, produto, QStringLiteral("SALDO"));
}

Decimal TBalancoEstoqueCCSaldo::ChecaQuantSaldoMax(int Stok, int produto)
{
    return somaProdStok(Stok, produto, QStringLiteral("MAXSALDO"));
}

// Both balance methods end here; coluna picks one of the two aliases of the select, SALDO or
// MAXSALDO, so each call runs the query once for one figure. With 5 units in stock 1 and 7 in
// stock 2, Stok 0 gives 12 and Stok 2 gives 7. A sum without group by returns one row even when
// the product has no prodstok record, and the sums in it are then null.
Decimal TBalancoEstoqueCCSaldo::somaProdStok(int Stok, int produto, const QString &coluna)
{
    Query q(Produtos.transaction());
    // "all stocks" is the sum over every stock, not a stock numbered 0
    q.setSql(QStringLiteral("select SUM(prodstok.saldo) SALDO, SUM(prodstok.maxsaldo) MAXSALDO from estoque "
                            "inner join prodstok on (estoque.estoque = prodstok.stok) "
                            "where (:Stok = 0 or estoque.estoque = :Stok) and prodstok.produto = :produto"));
    q.setParam(QStringLiteral("Stok"), Stok);
    q.setParam(QStringLiteral("produto"), produto);
    q.open();
    return q.eof() ? Decimal() : q.fieldByName(coluna).asDecimal();
}

void TBalancoEstoqueCCSaldo::iniciaSaida()
{
    iniciaRun();
}

// Turns the query's rows into finished report rows, one at a time: quantities, costed figures,
// balances, medicine or material value, then the descriptive texts. Each product costs several
// extra lookups, so the time grows with the number of rows.
void TBalancoEstoqueCCSaldo::preparaLinhas()
{
    m_linhas.clear();
    const QDate data1 = dataDe(w_DataInicial);
    const QDate data2 = dataDe(w_DataFinal);
    // Text that is not a number, empty text included, converts to 0, which the balance lookups
    // read as all stocks.
    const int stok = m_stok.toInt();
    // Only the exact caption "Saldo", spaces at the ends aside, changes the costing; with any
    // other caption the flag passed to Custos is false.
    const QString modo = QRLabel27.trimmed();
    const bool saldo = modo == u"Saldo";
    // Set up before the loop, ahead of any costing. With CustoGeral on, stock 0 is passed in place
    // of the report's own stock; the balances further down still use the chosen stock.
    Custos.Inicia({data1, data2, CustoGeral ? 0 : stok, false, 1, false, saldo});

    std::vector<QVariantList> linhas =
        leLinhas(ColunasConsulta, int(std::size(ColunasConsulta) + std::size(ColunasCalculadas)));
    // m_linhas was emptied above, so an output without rows does not repeat the previous one, and
    // the text export does not get its heading line either.
    if (linhas.empty())
        return;
    if (Texto.Ativo())
        Texto.AdicionaLinha(CabecalhoTexto);

    // One statement for the run: each row only binds its product.
    Query matmed(m_fatura);
    matmed.setSql(QStringLiteral("SELECT codigomm, a_nome, a_codamb FROM MATMED WHERE CODIGOMM = :CODIGOMM ORDER BY CODIGOMM"));
    for (QVariantList &l : linhas) {
        const int produto = l[C("CODIGOMM")].toInt();
        const Decimal saida = quantidadeExata(l, C("SAIDA"));
        const Decimal devolucao = quantidadeExata(l, C("DEVOLUCAO"));
        // The net quantity and value used below, for the catalogue split and the negative check,
        // come from this one result, so they agree with the printed columns.
        const Figuras f = figuras(produto, saida, devolucao, QStringLiteral("Saida"), true);
        const QString nomeProduto = l[C("PRODUTO")].toString();
        const QString medida =
            cbUnidade ? unidade(produto, QStringLiteral("left join produtos on (produtos.cod_embalagem = medidas.unidade)"))
                      : QString();
        const Decimal saldoAgora = ChecaQuantProdStok(stok, produto);
        const Decimal saldoMax = ChecaQuantSaldoMax(stok, produto);
        Decimal medicamento, material;
        // The query is still open from the previous product and is closed before the next one is
        // bound.
        matmed.close();
        matmed.setParam(QStringLiteral("CODIGOMM"), produto);
        matmed.open();
        // The conditional picks which of the two variables receives the whole net value. With a
        // value of 100 and a code in CodigosMedicamento, medicamento becomes 100 and material
        // stays 0. A product not found in MATMED adds to neither, so the two totals can come to
        // less than the grand total.
        if (!matmed.eof())
            (CodigosMedicamento.contains(matmed.fieldByName("A_CODAMB").asString().trimmed()) ? medicamento
                                                                                                                  : material) =
                f.totalCons;
        // A product without a sub-group has a null there, which leaves the group name followed by
        // a space.
        const QString nomeGrupo = l[C("GRUPO")].toString() + QLatin1Char(' ') + l[C("SUBGRUPO")].toString();
        poeFiguras(l, f);
        l[C("SALDOPRODSTOK")] = dv(saldoAgora);
        l[C("SALDOMAX")] = dv(saldoMax);
        // Never below zero: a maximum of 50 with 30 in stock asks for 20, and with 60 in stock for
        // 0.
        l[C("REPOSICAO")] = dv(std::max(Decimal(), saldoMax - saldoAgora));
        l[C("TOTALMEDICAMENTO")] = dv(medicamento);
        l[C("TOTALMATERIAL")] = dv(material);
        l[C("NOMEGRUPO")] = nomeGrupo;
        l[C("DESCPRODUTO")] = descProduto(l[C("CODPUBLICO")], nomeProduto);
        l[C("UNIDADE")] = medida;

        if (Texto.Ativo())
            linhaTexto(l, nomeGrupo, medida, saida, devolucao, f);
        // One negative figure among exits, returns and net quantity is enough to list the row;
        // zero does not count as negative.
        if (ExibirProdNegativo && (saida < Decimal() || devolucao < Decimal() || f.consQtde < Decimal()))
            QRMemoStatus << linhaNegativa(QStringLiteral("CódProd= "), l[C("CODIGOMM")], nomeProduto,
                                          l[C("A_NOME")].toString(), saida, devolucao, f.consQtde,
                                          QStringLiteral(" QtdConsumo = "));
        // Added last, once the calculated columns above have been filled in.
        m_linhas.addRow(l);
    }
}
