// The transfer synthesis screen reached from the bed board as the nurse reaches it: right-click
// an inpatient, "Mudar Paciente de Leito", the placement dialog cancelled (which says nothing),
// "Fechar Busca": the screen is in front, maximised, not behind the start panel. In it, an internment not placed
// yet, typed and left with Tab, gives no message.

#include "ProgramaCompleto.h"

#include "patientcare/TInsTransLeitoDialog.h"
#include "patientcare/TOcupLeitoWindow.h"
#include "patientcare/TSinteseTransf.h"
#include "patientcare/TSinteseTransfWindow.h"
#include "shell/TPrincipalWindow.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Each test builds a whole ProgramaCompleto and drives real widgets with simulated mouse and key
// events, then reads the results from the main window, the recorded prompts and the database. The
// first queues its steps on the event loop before the bed board's exec() blocks, then looks at the
// area for screens once the board has closed. The second types straight into the synthesis window.
// Both empty the prompter's record just before the action under test, so boxes shown during setup
// don't count.
TEST(SinteseTransferencia, AbertaPeloMapaFicaNaFrenteMaximizada)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    // Left running, this timer would reject the active modal window every 20 ms, closing the board
    // and the placement dialog before the steps below could use them.
    p.fechaModais.stop();
    auto *painel = p.janela->findChild<QWidget *>(QStringLiteral("PanelPrincipal"));
    ASSERT_NE(painel, nullptr);
    ASSERT_TRUE(painel->isVisible()) << "the start panel fills the screen at start";

    TOcupLeitoWindow &mapa = TOcupLeitoWindow::instancia(p.janela.get());
    // An ASSERT inside the lambda leaves only the lambda, so this flag, set after its last
    // assertion, tells the test body whether every step was reached.
    bool passou = false;
    QTimer::singleShot(0, [&] {
        auto *grade = mapa.findChild<DBGrid *>(QStringLiteral("DBGridPacientes"));
        ASSERT_NE(grade, nullptr);
        // The wait's result is ignored: if no rows arrive within 3 seconds, the search below
        // leaves linha at -1 and the assertion after it reports that.
        espera([&] { return grade->model() && grade->model()->rowCount() > 0; }, 3000);
        // José, in bed 101: his row, right-clicked
        int linha = -1;
        // The break leaves only the column loop; the `linha < 0` condition ends the row loop. A
        // match in row 2 sets linha to 2, and row 3 is never read.
        for (int r = 0; r < grade->model()->rowCount() && linha < 0; ++r)
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (grade->model()->index(r, c).data().toString().contains(QStringLiteral("JOS"))) {
                    linha = r;
                    break;
                }
        ASSERT_GE(linha, 0) << "no inpatient row";
        const QRect celula = grade->visualRect(grade->model()->index(linha, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        // The menu request is emitted by hand instead of sending a right-button event; visualRect
        // gives viewport coordinates, which suit both this signal and the click before it.
        emit grade->customContextMenuRequested(celula.center());
        QMenu *menu = nullptr;
        for (QMenu *m : grade->findChildren<QMenu *>())
            if (m->isVisible())
                menu = m;
        ASSERT_NE(menu, nullptr);
        QAction *mudar = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == u"Mudar Paciente de Leito")
                mudar = a;
        ASSERT_TRUE(mudar && mudar->isEnabled());
        // the placement dialog, cancelled
        QTimer::singleShot(0, [] {
            // Queued before trigger(), because a modal dialog holds that call until it closes. If
            // some other modal widget is active, the cast gives null and nothing is clicked.
            if (auto *d = qobject_cast<TInsTransLeitoDialog *>(QApplication::activeModalWidget()))
                QTest::mouseClick(d->NaoConfirmar, Qt::LeftButton);
        });
        menu->hide();
        p.prompter.shown.clear();
        mudar->trigger();
        QApplication::processEvents();
        // Nothing was placed: no chain rebuilt, no "Processo Concluido".
        EXPECT_EQ(p.prompter.texts(), QStringList());
        auto *fechar = [&]() -> QPushButton * {
            for (QPushButton *b : mapa.findChildren<QPushButton *>())
                if (b->text() == u"&Fechar Busca")
                    return b;
            return nullptr;
        }();
        ASSERT_NE(fechar, nullptr);
        passou = true;
        QTest::mouseClick(fechar, Qt::LeftButton);
    });
    mapa.exec();
    ASSERT_TRUE(passou);
    QApplication::processEvents();

    QMdiArea *area = p.janela->areaTelas();
    QMdiSubWindow *frente = area->activeSubWindow();
    ASSERT_NE(frente, nullptr);
    EXPECT_TRUE(qobject_cast<TSinteseTransfWindow *>(frente->widget())) << "the synthesis is the screen in front";
    EXPECT_TRUE(frente->isMaximized());
    EXPECT_FALSE(painel->isVisible()) << "the start panel gave way to it";
    EXPECT_TRUE(frente->widget()->isVisible());
}

TEST(SinteseTransferencia, InternamentoSemLeitoNaoDaMensagem)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    // an internment of today, its bed not given yet
    const qint64 semLeito = le(p.dbs.fatura(), QStringLiteral("SELECT MAX(CODIGOCPS) FROM CPS1 WHERE CODIGOPLA = 3 "
                                                              "AND A_ALA IS NULL AND DATASAIDA IS NULL"))
                                .toLongLong();
    // MAX over no matching rows is NULL, which converts to 0, so this stops the test when the demo
    // data has no such internment.
    ASSERT_GT(semLeito, 0);
    TSinteseTransfWindow &tela = TSinteseTransfWindow::instancia(p.janela.get());
    QApplication::processEvents();
    p.prompter.shown.clear();
    p.erros.clear();
    tela.w_Paciente->setFocus();
    // Selecting everything makes the typed digits replace whatever the field already holds.
    tela.w_Paciente->selectAll();
    QTest::keyClicks(tela.w_Paciente, QString::number(semLeito));
    QTest::keyClick(tela.w_Paciente, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(p.prompter.texts(), QStringList());
    EXPECT_EQ(p.erros, QStringList());
    EXPECT_EQ(tela.logica().Inter4.recordCount(), 0) << "nothing placed for it";
    // The screen's dataset was checked above; this counts the table's own rows, so a record
    // written but not loaded on screen would also fail.
    EXPECT_EQ(conta(p.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM INTER4 WHERE CODIGOINT = :C"),
                    {{QStringLiteral("C"), semLeito}}),
              0);
}
