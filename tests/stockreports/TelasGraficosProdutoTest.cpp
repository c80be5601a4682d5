/*
 * Opens three windows through the hooks that other screens call, for a product picked from the
 * demo databases. Each hook blocks in a modal window, so the test first queues a function that
 * will look at the window, save its picture if asked and close it. What it sees is stored in local
 * variables, which are checked once the hook has returned. The hooks are registered before each
 * test and the windows they keep are discarded after it.
 */
#include "core/TDadosAmbiente.h"

#include "report/ReportPreviewWindow.h"
#include "reportkit/RelatoriosProduto.h"
#include "stockreports/TGraficoConsumoWindow.h"
#include "stockreports/TUltimasComprasWindow.h"
#include "stockreports/TelasGraficosProduto.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString n(const char *texto) { return QString::fromUtf8(texto); }

// The three windows as the purchasing screens will open them, over the demo databases and the
// demo product with the most exits that was also bought. With ZELVARO_CAPTURA set to a folder
// each window is saved there as a picture, to look at them as a user would.
class TelasGraficosProdutoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        RegistraGraficosProduto();
        Query q(a.sgbd->TransZelva());
        // Counts exits per product and takes the highest; EXISTS drops products that were never
        // bought, which would leave the purchases window empty. MAX lets the name be selected
        // without adding it to the GROUP BY.
        q.setSql(n("SELECT FIRST 1 S2.CODIGOMM, MAX(P.A_NOME) FROM SAIDA2 S2 JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM "
                   "WHERE S2.MOVSTOK = '1' AND EXISTS (SELECT 1 FROM ENTRA2 E WHERE E.NUMERO = S2.CODIGOMM AND E.MOVSTOK = '1') "
                   "GROUP BY S2.CODIGOMM ORDER BY COUNT(*) DESC"));
        q.open();
        // A fatal failure in SetUp makes the test body be skipped, so no window is opened for an
        // empty product.
        ASSERT_FALSE(q.eof());
        produto = q.field(0).asString();
        nome = q.field(1).asString();
    }
    // Runs before the members are destroyed, so the kept windows go while the databases they use
    // still exist.
    void TearDown() override { DescartaGraficosProduto(); }

    // Runs `olha` on the modal window the hook opens, saves its picture, closes it.
    void naJanelaModal(const char *captura, const std::function<void(QWidget *)> &olha)
    {
        // Queued before the hook is called and run by the event loop of the modal window. The
        // function is copied into the timer; the caller's locals it refers to stay alive because
        // the hook returns only after the window closes.
        QTimer::singleShot(0, [=] {
            QWidget *j = QApplication::activeModalWidget();
            // With no modal window nothing is stored, and the caller's variables keep their
            // starting values.
            if (!j)
                return;
            olha(j);
            const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
            if (!pasta.isEmpty())
                j->grab().save(QDir(pasta).filePath(n(captura)));
            // Ends the modal loop; without it the hook wouldn't return and the test would hang.
            j->close();
        });
    }

    AmbienteDados a{TestDatabases::Content::Demo, {n("fatura"), n("zelva")}};
    QString produto, nome;
};

TEST_F(TelasGraficosProdutoTest, TheHooksOpenTheKeptWindowsForADemoProduct)
{
    // Starts at -1, so the later check for more than 0 also fails if the window was never looked
    // at.
    int meses = -1;
    QString total;
    naJanelaModal("grafico-consumo.png", [&](QWidget *w) {
        auto *j = qobject_cast<TGraficoConsumoWindow *>(w);
        if (!j)
            return;
        EXPECT_EQ(j->w_Codigo->text(), produto);
        EXPECT_EQ(j->w_Nome->text(), nome);
        // value(0) gives null for a chart without series, and the cast passes that on, so meses
        // then stays at -1.
        if (auto *b = qobject_cast<QBarSeries *>(j->GraficoMes->chart()->series().value(0)))
            meses = int(b->barSets().first()->count());
        total = j->w_Total->text();
    });
    RelatoriosProduto::GraficoConsumo(produto, nome, nullptr);
    EXPECT_GT(meses, 0);
    EXPECT_NE(total, n("0"));
    // Two calls must give the same address, that is, one window reused.
    EXPECT_EQ(&GraficoConsumoWindow(), &GraficoConsumoWindow()) << "created once and kept";

    int compras = -1;
    QString estoque;
    naJanelaModal("ultimas-compras.png", [&](QWidget *w) {
        auto *j = qobject_cast<TUltimasComprasWindow *>(w);
        if (!j)
            return;
        compras = j->Grade->model()->rowCount();
        estoque = j->w_Estoque1->currentText();
    });
    RelatoriosProduto::UltimasCompras(produto, nome, nullptr);
    EXPECT_GT(compras, 0);
    EXPECT_FALSE(estoque.isEmpty());

    QString titulo;
    naJanelaModal("grafico-saldos.png", [&](QWidget *w) {
        if (auto *j = qobject_cast<ReportPreviewWindow *>(w))
            titulo = j->document().title;
    });
    // The period is the 365 days up to today, so the rows depend on the day of the run; just the
    // title of the preview is checked.
    RelatoriosProduto::GraficoSaldos({produto, nome, QDate::currentDate().addDays(-365), QDate::currentDate(), 1},
                                     nullptr);
    EXPECT_EQ(titulo, n("Gráfico de Saldos"));
}

} // namespace
