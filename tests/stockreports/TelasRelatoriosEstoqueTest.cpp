/*
 * Runs the stock reports through the RelatoriosProduto entry points and checks which previews open
 * or remain, what the prompter was asked and whether entry dates moved. The fixture registers the
 * reports before each test and discards them afterwards. The repair tests share one scenario: an
 * exit of 5 on 5 March comes before the entry of 10 on 10 March, and a repair moves that entry to
 * 4 March, the day before the exit.
 */
#include "LivroMovimentos.h"

#include "report/ReportPreviewWindow.h"
#include "reportkit/RelatoriosProduto.h"
#include "stockreports/TRelCardex.h"
#include "stockreports/TelasRelatoriosEstoque.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QDate Inicio(2026, 3, 1), Fim(2026, 3, 31);

// Only visible windows count, so a preview that was closed but not yet deleted is left out.
std::vector<ReportPreviewWindow *> previas()
{
    std::vector<ReportPreviewWindow *> janelas;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ReportPreviewWindow *>(w); p && p->isVisible())
            janelas.push_back(p);
    return janelas;
}

class TelasRelatoriosEstoqueTest : public ::testing::Test {
protected:
    void SetUp() override { RegistraRelatoriosEstoque(); }
    // TearDown runs before the fixture's members are destroyed, so the reports are discarded while
    // the ledger still exists.
    void TearDown() override { DescartaRelatoriosEstoque(); }

    LivroMovimentos l{"2"};
};

TEST_F(TelasRelatoriosEstoqueTest, TheLedgerHookPreviewsTheSharedReport)
{
    l.entrada(l.amoxicilina, {2026, 3, 2}, "10", "2");
    QString visto;
    // Queued before the call because the preview is modal: Razao returns only once it closes, and
    // the timer fires inside its event loop. If no preview became active, visto would stay empty
    // and the title check would fail.
    QTimer::singleShot(0, [&] {
        if (auto *p = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            visto = p->document().title;
            p->close();
        }
    });
    RelatoriosProduto::Razao({QString::number(l.amoxicilina), Inicio, Fim, 1, false}, nullptr);
    EXPECT_EQ(visto, QStringLiteral("Razão de Produtos Estoque 1"));

    // A code that is not a number opens nothing.
    RelatoriosProduto::Razao({QStringLiteral("abc"), Inicio, Fim, 1, false}, nullptr);
    EXPECT_TRUE(previas().empty());
    // The two calls together leave one prompt on record.
    ASSERT_EQ(l.ambiente.prompter.shown.size(), 1u);
}

TEST_F(TelasRelatoriosEstoqueTest, TheBatchRepairClosesItsOwnPreviewsAndLeavesOtherWindowsAlone)
{
    const int p = l.amoxicilina;
    l.saida(p, {2026, 3, 5}, "5");
    const int e = l.entrada(p, {2026, 3, 10}, "10", "2");
    // A visible, active window that is not a preview, there to show that the batch does not close
    // whatever has the focus.
    QWidget principal;
    principal.show();
    principal.activateWindow();
    RelatoriosProduto::CorrecaoLote(Inicio, Fim, 1, &principal);
    // Lets pending events run, so that windows still closing are settled before the checks.
    QApplication::processEvents();
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", e), QDate(2026, 3, 4));
    EXPECT_TRUE(previas().empty());
    EXPECT_TRUE(principal.isVisible()) << "the window that had the focus stays open";
    EXPECT_EQ(RelCardex().CorrigeSaldo, QStringLiteral("N"));
    EXPECT_TRUE(l.ambiente.prompter.shown.empty()) << "the batch asks nothing";
}

TEST_F(TelasRelatoriosEstoqueTest, TheProductRepairRepeatsTheCardWithoutAsking)
{
    const int p = l.amoxicilina;
    l.saida(p, {2026, 3, 5}, "5");
    const int e = l.entrada(p, {2026, 3, 10}, "10", "2");
    RelatoriosProduto::CorrecaoProduto({QString::number(p), QStringLiteral("AMOXICILINA"), Inicio, Fim, 1, true, false},
                                       nullptr);
    QApplication::processEvents();
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", e), QDate(2026, 3, 4));
    EXPECT_TRUE(previas().empty()) << "each pass closes its own preview";
    EXPECT_EQ(RelCardex().CorrigeSaldo, QStringLiteral("N"));
    EXPECT_TRUE(l.ambiente.prompter.shown.empty());
}

TEST_F(TelasRelatoriosEstoqueTest, TheCardButtonAsksBeforeRepairing)
{
    const int p = l.amoxicilina;
    l.saida(p, {2026, 3, 5}, "5");
    const int e = l.entrada(p, {2026, 3, 10}, "10", "2");
    // The answer must be queued before Cardex runs, since the question comes up during that call.
    l.ambiente.prompter.answers = {Prompter::mrNo};
    // Closes the modal window the card opens; without this the call below would wait for a user.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    RelatoriosProduto::Cardex({QString::number(p), QStringLiteral("AMOXICILINA"), Inicio, Fim, 1, true, false}, nullptr);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(l.ambiente.prompter.shown.size(), 1u);
    EXPECT_TRUE(l.ambiente.prompter.shown.front().text.startsWith(
        QStringLiteral("A ferramenta de ajustar saldo negativo está ativada.")));
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", e), QDate(2026, 3, 10)) << "declined: nothing moved";
    EXPECT_EQ(RelCardex().SaldoNegativo, QStringLiteral("N"));
}

} // namespace
