/*
 * Drives the product ranking screen against a database environment and checks its grid, total,
 * statement text, printed list and the requests it passes to the product analyses. A test fills
 * the screen's text boxes, runs AtualizaRelatorio, then reads the result through Consulta, the
 * dataset that the grid tests, the analyses and the printed list share. The boxes must therefore
 * be set before the ranking is run, and the cursor position in Consulta decides which product an
 * analysis is about. The analyses are replaced by recording handlers, so their arguments can be
 * compared as text.
 */
#include "registers/AvaliacoesAmbiente.h"

#include "registers/TAvaliaProdutos.h"
#include "registers/TListaAvaliaProduto.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"
#include "reportkit/RelatoriosProduto.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A new environment and screen for one test or one table row. The base part is constructed first,
// which is why tela can be built from its members, and tela is destroyed before them.
struct Avaliacao : AvaliacoesAmbiente {
    Avaliacao() : tela(a.sgbd->TransZelva(), a.dados.get())
    {
        tela.Abre();
        tela.w_Mes1 = QStringLiteral("1");
        tela.w_Ano1 = QStringLiteral("2019");
        tela.w_Mes2 = QStringLiteral("12");
        tela.w_Ano2 = QStringLiteral("2019");
        // Both ends of the stock range are 1, so a test that wants P3, bought in stock 2, has to
        // widen w_Stok2 itself. The row limit and the class are left as the screen opens with
        // them.
        tela.w_Stok1 = tela.w_Stok2 = QStringLiteral("1");
    }

    // "code value quantity" per ranked row, in the grid's order.
    QStringList ranking()
    {
        // Product numbers are turned into the labels P1 and P2 so that expected lists need no
        // database keys. Whatever is neither of those two reads as P3, so a further product in the
        // data would show up under that label too.
        QStringList r;
        Dataset &c = tela.Consulta;
        for (c.first(); !c.eof(); c.next())
            r << (c.fieldByName("NUMERO").asInteger() == p1   ? QStringLiteral("P1")
                  : c.fieldByName("NUMERO").asInteger() == p2 ? QStringLiteral("P2")
                                                                             : QStringLiteral("P3"))
                     + u' ' + c.fieldByName("VALOR").displayText() + u' '
                     + c.fieldByName("QUANTIDADE").displayText();
        // The loop moved the screen's own cursor, not a copy, so it is put back on the first row
        // for whatever uses the current product next.
        c.first();
        return r;
    }

    TAvaliaProdutos tela;
};

// One row of the ranking table. Periods, stocks and the limit are texts because the boxes hold
// what the user types. When tudo is true the cases pass classe 0 and still expect products, so the
// class bound counts only when tudo is false.
struct CasoProduto {
    const char *nome;
    const char *mes1, *ano1, *mes2, *ano2, *stok1, *stok2;
    bool tudo;
    int classe;
    const char *qtd;
    QStringList esperado;
    const char *total;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoProduto. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const CasoProduto &c, std::ostream *os) { *os << c.nome; }

// Carries only the parameter; the environment is built in the test body, so no case sees the boxes
// or rows of another.
class RankingDeProdutos : public ::testing::TestWithParam<CasoProduto> {};

// Purchases (type 1) of the span of months in the stock range, by product; the class bound
// and the row limit narrow it.
TEST_P(RankingDeProdutos, RanksByValueForThePeriodStocksAndClass)
{
    const CasoProduto &c = GetParam();
    Avaliacao t;
    t.tela.w_Mes1 = QString::fromLatin1(c.mes1);
    t.tela.w_Ano1 = QString::fromLatin1(c.ano1);
    t.tela.w_Mes2 = QString::fromLatin1(c.mes2);
    t.tela.w_Ano2 = QString::fromLatin1(c.ano2);
    t.tela.w_Stok1 = QString::fromLatin1(c.stok1);
    t.tela.w_Stok2 = QString::fromLatin1(c.stok2);
    t.tela.TudoClasse = c.tudo;
    t.tela.w_Classe = c.classe;
    t.tela.w_Qtd = QString::fromLatin1(c.qtd);
    // Reads the boxes set above, so it has to come after them and before the grid and total are
    // compared.
    t.tela.AtualizaRelatorio();
    EXPECT_EQ(t.ranking(), c.esperado);
    EXPECT_EQ(t.tela.w_Total, QString::fromUtf8(c.total));
}

// The total covers just the rows kept: Classe1Limite drops P2 and expects 617.472,90, not
// 617.972,90. AtravesDoAno starts in month 12 and ends in month 3, so months must be compared
// together with their years; P1 then has March's 189,00 for 2 units plus 50,00 for 1 unit from
// December 2018, giving 239,00 and 3. The last argument makes nome the test's suffix, so names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, RankingDeProdutos,
    ::testing::Values(
        CasoProduto{"Ano", "1", "2019", "12", "2019", "1", "1", true, 0, "99999",
                    {"P1 617.472,90 502", "P2 500,00 100"}, "R$ 617.972,90"},
        CasoProduto{"DoisEstoques", "1", "2019", "12", "2019", "1", "2", true, 0, "99999",
                    {"P1 617.472,90 502", "P2 500,00 100", "P3 300,00 3"}, "R$ 618.272,90"},
        CasoProduto{"Classe2", "1", "2019", "12", "2019", "1", "2", false, 2, "99999", {"P3 300,00 3"},
                    "R$ 300,00"},
        CasoProduto{"Classe1Limite", "1", "2019", "12", "2019", "1", "2", false, 1, "1", {"P1 617.472,90 502"},
                    "R$ 617.472,90"},
        // March 2019 to the end of March: the entry at 23:30 on the 20th.
        CasoProduto{"UmMes", "3", "2019", "3", "2019", "1", "1", true, 0, "99999", {"P2 500,00 100", "P1 189,00 2"},
                    "R$ 689,00"},
        CasoProduto{"AtravesDoAno", "12", "2018", "3", "2019", "1", "1", true, 0, "99999",
                    {"P2 500,00 100", "P1 239,00 3"}, "R$ 739,00"},
        CasoProduto{"EstoquePadrao", "1", "2019", "12", "2019", "99999", "99999", true, 0, "99999", {}, "R$ 0,00"}),
    [](const ::testing::TestParamInfo<CasoProduto> &i) { return std::string(i.param.nome); });

// A refused box gives exactly one message naming it, ends the run with SilentAbort and leaves the
// dataset closed.
TEST(AvaliaProdutos, BoxesThatAreNotNumbersOrMonthsAreRefused)
{
    const struct {
        const char *mes1, *stok1, *qtd, *mensagem;
    } casos[] = {
        {"13", "1", "10", "Informe em \"Inicio\" um mês de 1 a 12."},
        {"1", "um", "10", "Informe em \"Incial\" um número inteiro."},
        {"1", "1", "", "Informe em \"Quant. de Registros\" um número inteiro."},
    };
    for (const auto &c : casos) {
        // Built anew for each case, so the messages compared below are only those of this case.
        Avaliacao t;
        t.tela.w_Mes1 = QString::fromLatin1(c.mes1);
        t.tela.w_Stok1 = QString::fromLatin1(c.stok1);
        t.tela.w_Qtd = QString::fromLatin1(c.qtd);
        EXPECT_THROW(t.tela.AtualizaRelatorio(), SilentAbort) << c.mensagem;
        EXPECT_EQ(t.a.prompter.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_FALSE(t.tela.Consulta.active());
    }
}

// A title click reorders the ranked products (ascending first), the limit still keeping the
// biggest; the "SQL" page shows the statement with the values of the run.
TEST(AvaliaProdutos, TitleClickAndTheStatementAsRun)
{
    Avaliacao t;
    t.tela.w_Stok2 = QStringLiteral("2");
    t.tela.w_Qtd = QStringLiteral("2");
    t.tela.AtualizaRelatorio();
    // The period, stocks and class bounds appear as values, while the row limit keeps its
    // parameter name. ORDER BY 3 is VALOR, the third column selected.
    EXPECT_EQ(t.tela.w_SQL,
              (QStringList{"select FIRST :W_QTDE NUMERO, NOME, VALOR, TIPO, QUANTIDADE from PRODUTOPRINCIPAL( 1, "
                           "2019, 12, 2019, 1, 2)",
                           "WHERE  TIPO >= 1 AND TIPO <= 99999", "ORDER BY 3", "DESC"}));
    // P3, with 3 units, would come first here if the limit were applied after the reordering; it
    // stays out because its 300,00 is the third value.
    t.tela.OrdenaPorCampo(QStringLiteral("QUANTIDADE"));
    EXPECT_EQ(t.ranking(), (QStringList{"P2 500,00 100", "P1 617.472,90 502"}));
    // The direction alternates from click to click even when the column changes: QUANTIDADE
    // ascending, NOME descending, then VALOR ascending.
    t.tela.OrdenaPorCampo(QStringLiteral("NOME"));
    EXPECT_EQ(t.ranking(), (QStringList{"P1 617.472,90 502", "P2 500,00 100"})) << "UM before DOIS, descending";
    t.tela.OrdenaPorCampo(QStringLiteral("VALOR"));
    EXPECT_EQ(t.ranking(), (QStringList{"P2 500,00 100", "P1 617.472,90 502"}));
    EXPECT_EQ(t.tela.w_Total, "R$ 617.972,90");
}

TEST(AvaliaProdutos, AverageToTwoDecimalsAndZeroWithoutQuantity)
{
    // 2 / 3 goes up to 0.67, but 1 / 8 is exactly 0.125 and must give 0.12, so a tie is not simply
    // rounded up. Trailing zeros are dropped, as in 94.5, and a zero quantity yields 0 instead of
    // a division.
    const struct {
        double valor, quantidade;
        const char *media;
    } casos[] = {{189, 2, "94.5"}, {100, 3, "33.33"}, {2, 3, "0.67"}, {1, 8, "0.12"}, {10, 0, "0"}, {0, 0, "0"}};
    for (const auto &c : casos)
        EXPECT_EQ(TAvaliaProdutos::Media(Decimal::fromDouble(c.valor), Decimal::fromDouble(c.quantidade)).toString(),
                  QString::fromLatin1(c.media))
            << c.valor << " / " << c.quantidade;
}

// What the four analyses are handed: the current product and the period from the first day of
// the start month to the last day of the end month (29 February in a leap year), in the
// running stock; the returns series reads returns.
TEST(AvaliaProdutos, AnalysesReceiveTheProductAndThePeriod)
{
    Avaliacao t;
    QStringList pedidos;
    // These handlers write into the local pedidos by reference, one line per request, so both the
    // arguments and the order of the calls can be compared.
    RelatoriosProduto::DefineGraficoConsumo([&](const QString &produto, const QString &nome, QWidget *) {
        pedidos << QStringLiteral("consumo %1 %2").arg(produto, nome);
    });
    RelatoriosProduto::DefineUltimasCompras([&](const QString &produto, const QString &nome, QWidget *) {
        pedidos << QStringLiteral("compras %1 %2").arg(produto, nome);
    });
    RelatoriosProduto::DefineGraficoSaldos([&](const RelatoriosProduto::PedidoGraficoSaldos &p, QWidget *) {
        // The first arg call fills %1 to %5 in one go; the chained one then takes the lowest
        // marker left, %6, and shows the flag as 0 or 1.
        pedidos << QStringLiteral("saldos %1 %2 %3 %4 %5 %6")
                       .arg(p.produto, p.data1.toString(QStringLiteral("dd/MM/yyyy")),
                            p.data2.toString(QStringLiteral("dd/MM/yyyy")), QString::number(p.estoque), p.tipoDevolucao)
                       .arg(p.imprime);
    });
    RelatoriosProduto::DefineCardex([&](const RelatoriosProduto::PedidoCardex &p, QWidget *) {
        pedidos << QStringLiteral("cardex %1 %2 %3 %4 %5 %6")
                       .arg(p.produto, p.data1.toString(QStringLiteral("dd/MM/yyyy")),
                            p.data2.toString(QStringLiteral("dd/MM/yyyy")), QString::number(p.estoque))
                       .arg(p.corrigeSaldo)
                       .arg(p.imprime);
    });

    EXPECT_FALSE(t.tela.FichaCustoMedio());
    EXPECT_FALSE(t.tela.GraficoConsumo());
    EXPECT_TRUE(pedidos.isEmpty()) << "nothing without a ranking";
    EXPECT_EQ(t.a.prompter.texts().value(0), "Atualize o relatório e escolha um produto.");

    t.tela.AtualizaRelatorio();
    // Moves from P1 to P2, so the requests prove that the current row is used and not the first
    // one.
    t.tela.Consulta.next();
    const QString p2 = QString::number(t.p2);
    // Covers a span across two years ending in a leap February, a 28-day February, a full year and
    // a 30-day month.
    const struct {
        const char *mes1, *ano1, *mes2, *ano2, *inicio, *fim;
    } periodos[] = {{"11", "2023", "2", "2024", "01/11/2023", "29/02/2024"},
                    {"2", "2023", "2", "2023", "01/02/2023", "28/02/2023"},
                    {"1", "2019", "12", "2019", "01/01/2019", "31/12/2019"},
                    {"4", "2019", "4", "2019", "01/04/2019", "30/04/2019"}};
    // The ranking is not run again here: the grid keeps its 2019 rows while each analysis takes
    // its period from the boxes as they stand at the call.
    for (const auto &p : periodos) {
        pedidos.clear();
        t.tela.w_Mes1 = QString::fromLatin1(p.mes1);
        t.tela.w_Ano1 = QString::fromLatin1(p.ano1);
        t.tela.w_Mes2 = QString::fromLatin1(p.mes2);
        t.tela.w_Ano2 = QString::fromLatin1(p.ano2);
        ASSERT_TRUE(t.tela.GraficoConsumo());
        ASSERT_TRUE(t.tela.UltimasCompras());
        ASSERT_TRUE(t.tela.AcompanhamentoSaldo());
        ASSERT_TRUE(t.tela.FichaCustoMedio());
        const QString i = QString::fromLatin1(p.inicio), f = QString::fromLatin1(p.fim);
        EXPECT_EQ(pedidos, (QStringList{"consumo " + p2 + " AVALIACAO PRODUTO DOIS",
                                        "compras " + p2 + " AVALIACAO PRODUTO DOIS",
                                        "saldos " + p2 + ' ' + i + ' ' + f + " 1 D 0",
                                        "cardex " + p2 + ' ' + i + ' ' + f + " 1 0 0"}));
    }
    // The handlers outlive this test unless replaced, and they refer to its local list, so empty
    // ones are put in their place.
    RelatoriosProduto::DefineGraficoConsumo({});
    RelatoriosProduto::DefineUltimasCompras({});
    RelatoriosProduto::DefineGraficoSaldos({});
    RelatoriosProduto::DefineCardex({});
}

TEST(AvaliaProdutos, PrintedListWithTheAverage)
{
    Avaliacao t;
    t.tela.w_Stok2 = QStringLiteral("2");
    t.tela.AtualizaRelatorio();
    TListaAvaliaProduto lista(t.tela.Consulta, t.a.dados.get());
    lista.Filtro(t.tela.LinhasFiltro());
    const QString texto = t.textoPdf(lista);
    const QString p1 = QString::number(t.p1), p2 = QString::number(t.p2), p3 = QString::number(t.p3);
    // Each product is sought as a whole printed line, which ties the average to its row:
    // 617.472,90 / 502 = 1.230,0257, printed as 1.230,03. The order of the lines is not checked.
    for (const QString &esperado :
         {QStringLiteral("Avaliação de Produto"), QStringLiteral("De 1/2019 até 12/2019"),
          QStringLiteral("Estoque de 1 até 2"), QStringLiteral("Tipo Prod de 1 até 99999"),
          QStringLiteral("Cód. Produto Descrição Valor QTDE Média"),
          p1 + QStringLiteral(" AVALIACAO PRODUTO UM 617.472,90 502 1.230,03"),
          p2 + QStringLiteral(" AVALIACAO PRODUTO DOIS 500,00 100 5,00"),
          p3 + QStringLiteral(" AVALIACAO PRODUTO TRES 300,00 3 100,00"), QStringLiteral("ListaAvaliaProdutos")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
}

// A product bought at no quantity prints the average 0,00.
TEST(AvaliaProdutos, PrintedAverageOfAProductWithoutQuantity)
{
    Avaliacao t;
    const int brinde = t.produto(QStringLiteral("AVALIACAO BRINDE"), 1);
    // Must be entered before the ranking runs, and its date and stock fall within the fixture's
    // defaults. With quantity 0 the value is 0,00 as well, yet the product still has to appear in
    // the list.
    t.entrada(1, QDateTime(QDate(2019, 4, 1), QTime(0, 0)), QStringLiteral("1"), QStringLiteral("1"),
              {{brinde, 0, 1, 10, 0, 0}});
    t.tela.AtualizaRelatorio();
    TListaAvaliaProduto lista(t.tela.Consulta, t.a.dados.get());
    const QString texto = t.textoPdf(lista);
    EXPECT_TRUE(texto.contains(QString::number(brinde) + QStringLiteral(" AVALIACAO BRINDE 0,00 0 0,00")))
        << texto.toStdString();
}

} // namespace
