// The balance-chart dialog: the product check, the period presets and the request it hands to
// the program's one balance chart.

#include "core/TDadosAmbiente.h"
#include "inventory/TGraficodeSaldos.h"

#include <gtest/gtest.h>

namespace {

// Follows one chart request from the typed product code to the handler that would draw it. The
// product must pass ChecaProduto(), which fills in its name, and Intervalo() sets the dates before
// Pedido() gathers everything. A handler installed for the test receives the request in place of a
// chart window, so each field can be compared.
TEST(TGraficodeSaldos, ProdutoPeriodoEPedidoDoGrafico)
{
    AmbienteDados a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    a.cria(QStringLiteral("2"));
    TGraficodeSaldos g(*a.dados);
    EXPECT_EQ(g.DataInicial, QDate::currentDate().addDays(-30));
    EXPECT_EQ(g.DataFinal, QDate::currentDate());

    for (const QString &codigo : {QStringLiteral("0"), QStringLiteral("999999"), QStringLiteral("abc")}) {
        // Cleared on each pass so that exactly one message belongs to the code being tried.
        a.prompter.shown.clear();
        g.Codigo = codigo;
        EXPECT_FALSE(g.ChecaProduto()) << codigo.toStdString();
        EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Produto não Cadastrado!")});
    }
    const QString nome = le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = 1")).toString();
    g.Codigo = QStringLiteral("1");
    ASSERT_TRUE(g.ChecaProduto());
    EXPECT_EQ(g.Nome, nome);

    const QDate hoje = QDate::currentDate();
    g.Intervalo(4); // "Ultimo Mês"
    // On 31 March, going back a month lands in February, so the period runs from the 1st to the
    // last day of February.
    const QDate primeiro(hoje.addMonths(-1).year(), hoje.addMonths(-1).month(), 1);
    EXPECT_EQ(g.DataInicial, primeiro);
    EXPECT_EQ(g.DataFinal, primeiro.addMonths(1).addDays(-1));

    RelatoriosProduto::PedidoGraficoSaldos visto;
    // The handler writes to a local by reference, so it must be uninstalled before the test ends.
    RelatoriosProduto::DefineGraficoSaldos([&visto](const RelatoriosProduto::PedidoGraficoSaldos &p, QWidget *) { visto = p; });
    RelatoriosProduto::GraficoSaldos(g.Pedido(true), nullptr);
    RelatoriosProduto::DefineGraficoSaldos({});
    EXPECT_EQ(visto.produto, "1");
    EXPECT_EQ(visto.nome, nome);
    EXPECT_EQ(visto.estoque, a.dados->w_NumFarmacia);
    EXPECT_EQ(visto.data1, g.DataInicial);
    EXPECT_EQ(visto.data2, g.DataFinal);
    EXPECT_EQ(visto.tipoDevolucao, "D");
    EXPECT_TRUE(visto.imprime);
}

} // namespace
