// The entry screen's instalment tab, its closing refusal and the unlock button, offscreen.

#include "EntradaAmbiente.h"

#include "receiving/TCad_EntradaWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"

#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>

namespace {

using TCad_EntradaFechamentoWindowTest = EntradaAmbiente;

// With ParcelasEntrada on, Imprimir may not close an entry that has lines but no instalment. The
// click must leave the Parcelas tab in front with its dataset open and empty, so the user can type
// the missing instalment straight away.
TEST_F(TCad_EntradaFechamentoWindowTest, ClosingWithoutInstalmentShowsTheInstalmentTab)
{
    parametroEmpresa("ParcelasEntrada", "S");
    const qint64 n = entrada("1");
    linha(n, 2);
    // Another entry's instalment does not count for this one.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, %1, '2030-01-10', 4)")
                .arg(entrada("1")));
    TCad_EntradaWindow w;
    w.show();
    ASSERT_TRUE(w.logica()->AbreEntrada(n));
    auto *abas = w.findChild<QTabWidget *>("PageControl2");
    ASSERT_NE(abas, nullptr);
    EXPECT_EQ(abas->tabText(abas->currentIndex()), "Produtos");
    EXPECT_EQ(w.findChild<QPushButton *>("BotaoDestravar")->isVisible(), false);
    w.findChild<BarraCadastro *>()->botao(AcoesCadastro::Imprimir)->click();
    EXPECT_EQ(abas->tabText(abas->currentIndex()), "Parcelas");
    EXPECT_EQ(mensagens().last(), "O vencimento com o valor são campos obrigatórios");
    EXPECT_TRUE(w.logica()->Entra3.active());
    EXPECT_EQ(w.findChild<DBGrid *>("GridParcelas")->model()->rowCount(), 0);
    // TRAVA still blank proves that the refusal came before the lock was written to the stored
    // entry.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TRAVA FROM ENTRA1 WHERE NUMERO = %1").arg(n)).toString().trimmed(), "");
}

TEST_F(TCad_EntradaFechamentoWindowTest, TheLabelButtonHandsTheEntrysLinesAndStockOn)
{
    const qint64 n = entrada("1");
    linha(n, 3);
    QString estoque;
    QList<QStringList> linhas;
    QWidget *dono = nullptr;
    // The hook is a static member and the lambda captures this test's locals by reference, so it
    // must not stay set after the test ends.
    TCad_EntradaWindow::AbreEtiquetas = [&](QWidget *d, const QString &e, const QList<QStringList> &l) {
        dono = d;
        estoque = e;
        linhas = l;
    };
    TCad_EntradaWindow w;
    w.show();
    ASSERT_TRUE(w.logica()->AbreEntrada(n));
    w.findChild<QPushButton *>("BitBtn1")->click();
    // Reset before the checks, because a failing ASSERT returns from the test at once and would
    // leave the hook pointing at dead locals.
    TCad_EntradaWindow::AbreEtiquetas = nullptr;
    EXPECT_EQ(dono, &w);
    EXPECT_EQ(estoque, "1");
    // The entry has one line but two rows are handed over. The line is row 1, with its quantity 3
    // in column 5, so row 0 is not an entry line.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[1][5], "3");
}

// Another workstation deletes the entry shown; the user clicks Imprimir: told it was deleted
// there, nothing is printed, and the screen keeps the entry it showed.
TEST_F(TCad_EntradaFechamentoWindowTest, PrintingAnEntryDeletedElsewherePrintsNothingAndSaysSo)
{
    const qint64 n = entrada("1");
    linha(n, 2);
    TCad_EntradaWindow w;
    w.show();
    ASSERT_TRUE(w.logica()->AbreEntrada(n));
    int impressas = 0;
    w.logica()->imprimeEntrada = [&impressas](const QString &, qint64, bool) { ++impressas; };
    // The lines go before their header, so no line is left naming an entry that is gone.
    executa(a.dbs.zelva(), QStringList{QStringLiteral("DELETE FROM ENTRA2 WHERE ENTRADA = %1").arg(n),
                                       QStringLiteral("DELETE FROM ENTRA1 WHERE NUMERO = %1").arg(n)});
    // Emptied here so that the exact comparison of mensagens() below covers nothing but what the
    // click shows.
    a.prompter.shown.clear();
    QTest::mouseClick(w.findChild<BarraCadastro *>()->botao(AcoesCadastro::Imprimir), Qt::LeftButton);
    EXPECT_EQ(impressas, 0);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Entrada nº %1 foi excluída em outra estação.\rImpossível alteração.").arg(n)});
    EXPECT_EQ(w.logica()->NumeroAtual(), n);
}

} // namespace
