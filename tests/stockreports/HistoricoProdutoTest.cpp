/*
 * Runs the stock history procedures, the consumption chart and the last purchases screen against a
 * small ledger whose totals can be worked out by hand. One fixture records the movements of a
 * product in two stocks, and a second adds stocks with gaps in their numbers. The screen objects
 * follow one pattern: load the stock list, set code, year and stock positions, call the update
 * method, then read the results. Changing an input has no effect on the results until the next
 * update.
 */
#include "LivroMovimentos.h"

#include "stockreports/TGraficoConsumo.h"
#include "stockreports/TUltimasCompras.h"

#include <gtest/gtest.h>

namespace {

QString n(const char *texto) { return QString::fromUtf8(texto); }

// The rows of a selectable procedure as "column=value" texts, one row per string.
QStringList linhas(LivroMovimentos &l, const QString &sql, const QVariantMap &valores = {})
{
    Query q(l.ambiente.sgbd->TransZelva());
    q.setSql(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
    QStringList saida;
    for (q.open(); !q.eof(); q.next()) {
        QStringList celulas;
        for (int i = 0; i < q.fieldCount(); ++i) {
            const Field &f = q.field(i);
            // Dates become ISO text and numerics keep their exact digits, so 14.5 is compared
            // without passing through a floating-point value.
            celulas << (f.dataType() == FieldType::Date ? f.asDate().toString(Qt::ISODate)
                        : f.dataType() == FieldType::Numeric ? f.asDecimal().toString()
                                                          : f.asString());
        }
        saida << celulas.join(u' ');
    }
    return saida;
}

// A ledger of one product in stocks 1 and 2 over two years, with a return, and another
// product's exit that must never count.
class HistoricoProdutoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = l.amoxicilina;
        // By the end of April 2025 stock 1 holds 100 - 10.5 - 4 + 1 = 86.5 and stock 2 holds 50 -
        // 3 = 47. The balances expected by the tests follow from these figures.
        l.entrada(p, {2025, 1, 5}, "100", "2");
        l.entrada(p, {2025, 1, 5}, "50", "2", "1", 2);
        l.saida(p, {2025, 3, 2}, "10.5");
        l.saida(p, {2025, 3, 20}, "4");
        l.saida(p, {2025, 4, 1}, "3", 2);
        l.devolucao(p, {2025, 4, 2}, "1");
        l.saida(p, {2026, 2, 10}, "7");
        l.saida(l.buscopan, {2025, 3, 2}, "99");
    }

    LivroMovimentos l;
    int p = 0;
};

TEST_F(HistoricoProdutoTest, ExitsPerMonthAndPerYearOverAStockRange)
{
    const QString mes = n("SELECT MES, QTDE FROM SAIDASANO1(:P, :A, :S1, :S2, :T, 1, 999)");
    // A null T takes exits of every kind. Over stocks 1 and 2 March gives 10.5 + 4 = 14.5 and
    // April gives 3: the return of 2 April is not taken off.
    QVariantMap v{{n("P"), p}, {n("A"), 2025}, {n("S1"), 1}, {n("S2"), 2}, {n("T"), QVariant()}};
    EXPECT_EQ(linhas(l, mes, v), (QStringList{n("3 14.5"), n("4 3")}));
    v[n("S2")] = 1;
    EXPECT_EQ(linhas(l, mes, v), (QStringList{n("3 14.5")})) << "stock 2's exit left out";
    v[n("T")] = n("4");
    EXPECT_TRUE(linhas(l, mes, v).isEmpty()) << "another exit kind";
    v[n("T")] = QVariant();
    v[n("A")] = 2024;
    EXPECT_TRUE(linhas(l, mes, v).isEmpty());

    // Returns are left out here as well: 10.5 + 4 + 3 = 17.5 for 2025, not 16.5.
    EXPECT_EQ(linhas(l, n("SELECT ANO, QTDE FROM SAIDAS_POR_ANO(:P, 1, 2)"), {{n("P"), p}}),
              (QStringList{n("2025 17.5"), n("2026 7")}));
}

TEST_F(HistoricoProdutoTest, DailyBalanceAndMovementsOfAStock)
{
    l.zelva(n("UPDATE PRODSTOK SET RESUPRIMENTO = 20 WHERE PRODUTO = :P AND STOK = 1"), {{n("P"), p}});
    const QVariantMap v{{n("P"), p}};
    // The opening row carries the balance before the period; each day with movements its
    // closing balance.
    EXPECT_EQ(linhas(l, n("SELECT DATA, RESUPRIMENTO, SALDO FROM INTEGRAESDQUANT('1', :P, '01/03/2025', '30/04/2025')"), v),
              (QStringList{n("2025-03-01 20 100"), n("2025-03-02 20 89.5"), n("2025-03-20 20 85.5"),
                           n("2025-04-02 20 86.5")}));
    // Stock 0 stands for all stocks. Before this day they hold 150 - 14.5 = 135.5, and the exit of
    // 3 brings that to 132.5. The opening row and the day's closing balance share one date, so a
    // single row comes back.
    EXPECT_EQ(linhas(l, n("SELECT DATA, SALDO FROM INTEGRAESDQUANT(0, :P, '01/04/2025', '01/04/2025')"), v),
              (QStringList{n("2025-04-01 132.5")}))
        << "all stocks; the first day's movements close its row";
    // A period that ends before it starts gives no rows at all, not even the opening one.
    EXPECT_TRUE(linhas(l, n("SELECT * FROM INTEGRAESDQUANT(1, :P, '30/04/2025', '01/03/2025')"), v).isEmpty());

    // The type letter picks entries (E), exits (S) or returns (D). Quantities come back positive
    // even for exits, and stock 2's movements on other days stay out.
    const QString tipo = n("SELECT DATA, QUANTIDADE FROM INTEGRAESDQUANTTIPO('1', :P, '01/01/2025', '31/12/2025', :T)");
    EXPECT_EQ(linhas(l, tipo, {{n("P"), p}, {n("T"), n("E")}}), (QStringList{n("2025-01-05 100")}));
    EXPECT_EQ(linhas(l, tipo, {{n("P"), p}, {n("T"), n("S")}}), (QStringList{n("2025-03-02 10.5"), n("2025-03-20 4")}));
    EXPECT_EQ(linhas(l, tipo, {{n("P"), p}, {n("T"), n("D")}}), (QStringList{n("2025-04-02 1")}));
}

// Stocks numbered 1, 2, 5, 9 and 10: the boxes hold list positions, the queries the numbers.
class FaixaEstoqueTest : public HistoricoProdutoTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because it sets p, which the movements below use.
        HistoricoProdutoTest::SetUp();
        // The key comes from a generator; the numbers are set afterwards, as an old
        // installation's would have been.
        for (const auto &[numero, nome] : {std::pair{10, "PRONTO SOCORRO"}, {9, "UTI"}, {5, "CENTRO CIRURGICO"}}) {
            const int dado = l.zelva(n("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, ATIVO) "
                                       "VALUES (0, :N, 'S', 'S') RETURNING ESTOQUE"),
                                     {{n("N"), n(nome)}})
                                 .toInt();
            l.zelva(n("UPDATE ESTOQUE SET ESTOQUE = :E WHERE ESTOQUE = :D"), {{n("E"), numero}, {n("D"), dado}});
        }
        // Each exit's quantity equals its stock number, so a total shows which stocks were
        // counted: 14 can only be 5 and 9.
        l.saida(p, {2025, 6, 1}, "5", 5);
        l.saida(p, {2025, 6, 2}, "9", 9);
        l.saida(p, {2025, 6, 3}, "10", 10);
        l.entrada(p, {2025, 6, 4}, "30", "4", "1", 5);
        l.entrada(p, {2025, 6, 5}, "90", "3", "1", 9);
    }
};

TEST_F(FaixaEstoqueTest, TheChosenNamesGiveTheirStockNumbers)
{
    TGraficoConsumo g(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get());
    // The list is ordered by stock number, not by the order of insertion, so positions 0 to 4
    // stand for stocks 1, 2, 5, 9 and 10.
    g.CarregaEstoques();
    QStringList nomes;
    for (const auto &e : g.Estoques)
        nomes << e.nome;
    EXPECT_EQ(nomes, (QStringList{n("FARMACIA"), n("ALMOXARIFADO"), n("CENTRO CIRURGICO"), n("UTI"), n("PRONTO SOCORRO")}));
    EXPECT_EQ(g.FaixaEstoque(), std::pair(1, 10)) << "first and last stock on creation";

    g.w_Codigo = QString::number(p);
    g.w_Ano = n("2025");
    // Queries the chart again on each call, so it picks up the stock positions set just before. A
    // month without exits has no point, hence the 0.
    const auto junho = [&] {
        EXPECT_TRUE(g.AtualGrafico());
        for (const auto &pt : g.Pontos(TGraficoConsumo::Pagina::MesAMes))
            if (pt.rotulo == u"6")
                return pt.valor;
        return 0.0;
    };
    g.w_Estoque1 = 2; // CENTRO CIRURGICO
    g.w_Estoque2 = 3; // UTI
    EXPECT_EQ(junho(), 14) << "stocks 5 to 9";
    g.w_Estoque1 = 0;
    g.w_Estoque2 = 4;
    // As numbers, 5 and 9 lie between 1 and 10 (as texts they would not).
    EXPECT_EQ(junho(), 24);
    g.w_Estoque1 = g.w_Estoque2 = 4;
    EXPECT_EQ(junho(), 10);

    TUltimasCompras u(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get());
    u.CarregaEstoques();
    // Takes a stock number, not a list position, and puts both ends of the range on it.
    u.PosicionaEstoque(9);
    EXPECT_EQ(u.FaixaEstoque(), std::pair(9, 9)) << "the running copy's stock";
    u.w_Codigo = QString::number(p);
    u.w_Ano = n("2025");
    ASSERT_TRUE(u.AtualizaRelatorio());
    // Only the purchase of 90 at 3 on 5 June belongs to stock 9.
    EXPECT_EQ(u.Entradas.recordCount(), 1);
    EXPECT_EQ(u.Entradas.fieldByName(n("UNITARIO")).asDecimal().toString(), n("3"));
    // The full range covers four purchases of 2025, two in January and two in June, but the list
    // stops at three unless w_Quantidade is changed.
    u.w_Estoque1 = 0;
    u.w_Estoque2 = 4;
    ASSERT_TRUE(u.AtualizaRelatorio());
    EXPECT_EQ(u.Entradas.recordCount(), 3) << "1 to 10 as numbers";
}

TEST_F(HistoricoProdutoTest, ConsumptionChartTotalsAndYears)
{
    TGraficoConsumo g(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get());
    g.CarregaEstoques();
    // The current date is fixed because the average divides by the months elapsed in the running
    // year, here January to May.
    g.hoje = [] { return QDate(2025, 5, 15); };
    g.w_Codigo = QString::number(p);
    g.w_Ano = n("2025");
    ASSERT_TRUE(g.AtualGrafico());
    // March 14.5 rounds to 14, April 3.
    EXPECT_EQ(g.Totais.w_Total, 17);
    EXPECT_EQ(g.Totais.w_Trimestre[0], 14);
    // April opens the second quarter, so its 3 units are counted apart from March's.
    EXPECT_EQ(g.Totais.w_Trimestre[1], 3);
    // 17 / 5 = 3.4, shown as a whole number.
    EXPECT_EQ(g.Totais.w_Media, n("3"));
    EXPECT_EQ(g.Totais.w_PorMes, n("por 5 mês(es)"));

    // The yearly page keeps the fractions that the monthly totals round away, so 2025 shows 17.5
    // here against 17 above.
    ASSERT_TRUE(g.MudaPagina(TGraficoConsumo::Pagina::AnoAAno));
    QStringList anos;
    for (const auto &pt : g.Pontos(TGraficoConsumo::Pagina::AnoAAno))
        anos << pt.rotulo + u'=' + QString::number(pt.valor);
    EXPECT_EQ(anos, (QStringList{n("2025=17.5"), n("2026=7")}));

    // A product without exits: empty chart, zero totals.
    g.pagina = TGraficoConsumo::Pagina::MesAMes;
    g.w_Codigo = QString::number(l.dipirona);
    ASSERT_TRUE(g.AtualGrafico());
    EXPECT_TRUE(g.Pontos(TGraficoConsumo::Pagina::MesAMes).isEmpty());
    EXPECT_EQ(g.Totais.w_Total, 0);
    EXPECT_EQ(g.Totais.w_Media, n("0"));
}

TEST_F(HistoricoProdutoTest, BadInputIsRefusedAndQueriesNothing)
{
    TGraficoConsumo g(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get());
    TUltimasCompras u(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get());
    g.CarregaEstoques();
    u.CarregaEstoques();
    // The whole code must be a number, so digits followed by other text are refused just like an
    // empty code. The years 1999 and 2031 lie just outside the two ends of the accepted range.
    const struct {
        const char *codigo, *ano, *qtd, *mensagem;
    } casos[] = {
        {"12A", "2025", "3", "O código do produto \"12A\" não é um número."},
        {"", "2025", "3", "O código do produto \"\" não é um número."},
        {"1 OR 1=1", "2025", "3", "O código do produto \"1 OR 1=1\" não é um número."},
        {"1", "1999", "3", "Informe um ano entre 2000 e 2030."},
        {"1", "2031", "3", "Informe um ano entre 2000 e 2030."},
        {"1", "abc", "3", "Informe um ano entre 2000 e 2030."},
    };
    auto &mostradas = l.ambiente.prompter.shown;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo + std::string(" ") + c.ano);
        // The list of shown messages is emptied on each round, so the count of two below means one
        // message from each object.
        mostradas.clear();
        g.w_Codigo = u.w_Codigo = n(c.codigo);
        g.w_Ano = u.w_Ano = n(c.ano);
        EXPECT_FALSE(g.AtualGrafico());
        EXPECT_FALSE(u.AtualizaRelatorio());
        // This has to stop the test on failure, since the next line reads the first element.
        ASSERT_EQ(mostradas.size(), 2u);
        EXPECT_EQ(mostradas[0].text, n(c.mensagem));
        // A refused input must leave the query closed, which shows that the check comes before any
        // access to the database.
        EXPECT_FALSE(g.Consumo.active());
        EXPECT_FALSE(u.Entradas.active());
    }
    // Code and year are valid here, so the quantity alone causes the refusal: zero, a negative
    // number and plain text are each turned down with one message.
    for (const char *qtd : {"0", "-2", "x"}) {
        mostradas.clear();
        u.w_Codigo = QString::number(p);
        u.w_Ano = n("2025");
        u.w_Quantidade = n(qtd);
        EXPECT_FALSE(u.AtualizaRelatorio()) << qtd;
        ASSERT_EQ(mostradas.size(), 1u);
        EXPECT_FALSE(u.Entradas.active());
    }
}

TEST_F(HistoricoProdutoTest, LastPurchasesNewestFirstAndPurchasesPerMonth)
{
    const int fornecedor =
        l.zelva(n("INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, 'LABORATORIO NORTE', 'S', 1, 1) "
                  "RETURNING FORNECEDOR"))
            .toInt();
    const int e1 = l.entrada(p, {2025, 2, 1}, "10", "2.10");
    const int e2 = l.entrada(p, {2025, 5, 1}, "20", "2.30");
    const int e3 = l.entrada(p, {2025, 12, 31}, "5", "2.50");
    // The entry is moved to the afternoon of the year's last day. A period ending at midnight on
    // 31 December would lose it, both from the list and from the monthly totals.
    l.zelva(n("UPDATE ENTRA1 SET CLIFOR = :F, DATA = '2025-12-31 17:30:00' WHERE NUMERO = :E"),
            {{n("F"), fornecedor}, {n("E"), e3}});
    // A box of 12 counts 12 units of the stock.
    l.zelva(n("UPDATE ENTRA2 SET FATOR = 12 WHERE ENTRADA = :E"), {{n("E"), e2}});
    // By date this purchase would rank second among the newest, so it would show up at once if
    // stock 2 were not filtered out.
    l.entrada(p, {2025, 7, 1}, "99", "9", "1", 2);

    TUltimasCompras u(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get());
    u.CarregaEstoques();
    u.PosicionaEstoque(1);
    u.w_Codigo = QString::number(p);
    u.w_Ano = n("2025");
    ASSERT_TRUE(u.AtualizaRelatorio());
    QList<int> entradas;
    for (u.Entradas.first(); !u.Entradas.eof(); u.Entradas.next())
        entradas << u.Entradas.fieldByName(n("ENTRADA")).asInteger();
    // Stock 1 has a fourth purchase in the year, the one of 5 January, which the limit of three
    // drops.
    EXPECT_EQ(entradas, (QList<int>{e3, e2, e1})) << "the three newest of stock 1";
    u.Entradas.first();
    EXPECT_EQ(u.Entradas.fieldByName(n("NOME")).asString(), n("LABORATORIO NORTE"));
    EXPECT_EQ(u.Entradas.fieldByName(n("UNITARIO")).displayLabel(), n("Unitário"));
    const auto custos = u.Custos();
    ASSERT_EQ(custos.size(), 3);
    // The purchases are listed newest first but the cost line runs forward in time, so its first
    // point is the 2.10 of 1 February.
    EXPECT_EQ(custos.first().unitario, 2.10) << "oldest first on the line";

    QStringList meses;
    for (u.Consumo2.first(); !u.Consumo2.eof(); u.Consumo2.next())
        meses << u.Consumo2.fieldByName(n("MES")).asString() + u'=' + u.Consumo2.fieldByName(n("QTDE")).asDecimal().toString();
    // January's 100, February's 10, May's 20 boxes of 12, and the purchase of 31 December's
    // afternoon.
    EXPECT_EQ(meses, (QStringList{n("1=100"), n("2=10"), n("5=240"), n("12=5")}));
    EXPECT_EQ(u.Consumo.recordCount(), 1) << "March's exits; April's was from stock 2";

    // The limit cuts only the list of purchases and is applied at the next update.
    u.w_Quantidade = n("1");
    ASSERT_TRUE(u.AtualizaRelatorio());
    EXPECT_EQ(u.Entradas.recordCount(), 1);

    u.w_Codigo = QString::number(l.dipirona);
    // Finding no purchases is not a refusal: the update still returns true, and both the list and
    // the cost line are empty.
    ASSERT_TRUE(u.AtualizaRelatorio());
    EXPECT_TRUE(u.Entradas.isEmpty());
    EXPECT_TRUE(u.Custos().isEmpty());
}

} // namespace
