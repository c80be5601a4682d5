// The product register window's movement and log pages and its print group over the demo
// databases: what the pages open and what the boxes hand the logic.

#include "MovimentosAmbiente.h"

#include "registers/TCad_ProdutosMovimentoWindow.h"
#include "registers/TCad_ProdutosWindow.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Checks the wiring between the window's movement page, log page and print group and the logic
// behind them, with real widgets. Boxes are found by object name or caption, set as a user would
// set them, and the result is read from the logic's datasets or the database. The product is
// opened before its page is shown, and the stock and period boxes take effect with the
// AtualGrafico button.
class TCad_ProdutosMovimentoWindowTest : public MovimentosAmbiente {};

TEST_F(TCad_ProdutosMovimentoWindowTest, MovementPageFiltersByStockKeyAndDeletesWithCtrlDelete)
{
    // Both movements are on stock 9 while the running stock is 1, so the page opens empty until
    // the stock boxes are changed. They carry today's date to match the "today" period chosen
    // later.
    const qint64 p = criaProduto(QStringLiteral("OMEPRAZOL 20 MG"));
    entrada(p, 9, QDate::currentDate().toString(Qt::ISODate), "1", 4, 3);
    const qint64 seq = saida(p, 9, QDate::currentDate().toString(Qt::ISODate), "1", 4, 1);
    // Deletion is refused without a configured password, so one is set for the Ctrl+Delete step.
    a.ctx.IniConfig()->writeString(QStringLiteral("main"), QStringLiteral("senhaexclusaomovimento"), QStringLiteral("segredo"));

    TCad_ProdutosWindow w;
    w.resize(1200, 760);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.logica().AbreProduto(p));
    w.paginas()->setCurrentIndex(3);
    QApplication::processEvents();
    TCad_ProdutosMovimentoWindow *m = w.movimento();
    EXPECT_TRUE(w.logica().Entradas.active());
    EXPECT_TRUE(w.logica().Entradas.isEmpty()) << "the running stock 1 only, at first";

    auto *estoque1 = m->findChild<QComboBox *>("Estoque1");
    auto *estoque2 = m->findChild<QComboBox *>("Estoque2");
    ASSERT_NE(estoque1, nullptr);
    EXPECT_EQ(estoque1->currentData().toInt(), 1);
    // The last name listed is stock 9's, fifth in the box.
    EXPECT_EQ(estoque1->itemData(4).toInt(), 9);
    // Position 4 carries key 9. Had the position been used as the key, the list would ask for
    // stock 4 and stay empty.
    estoque1->setCurrentIndex(4);
    estoque2->setCurrentIndex(4);
    m->intervalo()->setCurrentIndex(0);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal is
    // emitted by hand to make the page work out the period.
    emit m->intervalo()->activated(0);
    m->findChild<QPushButton *>("AtualGrafico")->click();
    EXPECT_EQ(w.logica().Entradas.recordCount(), 1);

    m->findChild<QCheckBox *>("cbTodosMovimentos")->setChecked(true);
    m->abas()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(m->tipo()->count(), 17);
    ASSERT_EQ(w.logica().Saidas.recordCount(), 1);
    // The caption is matched over the whole page, so every box with this text gets ticked,
    // whichever tab it is on.
    for (QCheckBox *c : m->findChildren<QCheckBox *>())
        if (c->text() == QStringLiteral("Exibir Grafico"))
            c->setChecked(true);
    EXPECT_TRUE(m->grafico()->isVisibleTo(m));

    // Queued before the key is sent, because the password is asked while sendEvent is still
    // running. By the time it returns the line is gone and can be checked at once.
    a.prompter.inputs = {QStringLiteral("segredo")};
    DBGrid *saidas = m->grade(1);
    saidas->setFocus();
    QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(saidas, &ctrlDel);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE SEQUENCIA = %1").arg(seq)).toInt(), 0);

    w.paginas()->setCurrentIndex(8);
    QApplication::processEvents();
    EXPECT_FALSE(w.logica().Saidas.active()) << "the lists are open only on their page";
    EXPECT_TRUE(w.logica().Log.active());
}

TEST_F(TCad_ProdutosMovimentoWindowTest, PrintGroupShowsTheRepairOnlyToUserOne)
{
    TCad_ProdutosWindow w;
    w.show();
    QApplication::processEvents();
    QCheckBox *corrigir = nullptr;
    QCheckBox *geral = nullptr;
    // Captions identify the two boxes. The null checks that follow stop the test before a missing
    // one is used.
    for (QCheckBox *c : w.findChildren<QCheckBox *>()) {
        if (c->text() == QStringLiteral("Corrigir saldo negativo"))
            corrigir = c;
        if (c->text() == QStringLiteral("Estoque Geral"))
            geral = c;
    }
    ASSERT_NE(corrigir, nullptr);
    ASSERT_NE(geral, nullptr);
    EXPECT_TRUE(corrigir->isVisible());
    EXPECT_TRUE(geral->isVisible()) << "the running stock is 1";
    // Ticking the box must reach the field the print request is built from.
    geral->setChecked(true);
    EXPECT_TRUE(w.logica().EstoqueGeral);

    a.ctx.UsuarioEmUso = QStringLiteral("2");
    a.ctx.EstoqueAtual = QStringLiteral("2");
    // User and stock are changed on the context, which by itself tells the window nothing. Opening
    // a product makes it work out again which boxes to show: repair needs user 1 and general stock
    // needs stock 1.
    w.logica().AbreProduto(1);
    QApplication::processEvents();
    EXPECT_FALSE(corrigir->isVisible());
    EXPECT_FALSE(geral->isVisible());
}

} // namespace
