// The exit screen's prescriptions tab in the running program, offscreen, as a pharmacist uses it:
// the day's prescriptions listed, one printed, a part converted into an exit through the viewer
// and the exit closed. With ZELVARO_CAPTURA_PRESCRICAO naming a folder, the tab and the viewer
// are saved there as pictures.

#include "ProgramaSaida.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/TMostraPrescricao.h"
#include "documento/TMostraPrescricaoWindow.h"
#include "reportkit/RelatoriosPrescricao.h"
#include "ui/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Leaves at once when the environment variable is unset or empty, so an ordinary run writes no
// pictures. The result of save is not checked, which means a folder that cannot be written to does
// not change the test's outcome.
void captura(QWidget *w, const char *nome)
{
    const QByteArray pasta = qgetenv("ZELVARO_CAPTURA_PRESCRICAO");
    if (!pasta.isEmpty())
        w->grab().save(QDir(QString::fromLocal8Bit(pasta)).filePath(QLatin1String(nome)));
}

} // namespace

// Drives the screen through its widgets and checks the result in the logic object, the hooks and
// the database. The steps depend on one another: the row located is the one printed and then
// converted, and the exit that comes out of the conversion is the one closed at the end.
TEST(TCad_SaidaPrescricaoWindow, ThePharmacistListsPrintsAndDispensesAPrescription)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    QStringList impressas;
    // Takes the place of the sheet's printing and only records the prescription number, so the
    // print button can be checked without a report. The function keeps a reference to a local list
    // and has to be removed before the test returns.
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Prescricao,
                                      [&impressas](const RelatoriosPrescricao::PedidoPrescricao &pedido, QWidget *) {
                                          impressas << pedido.prescricao;
                                          return true;
                                      });
    int vistas = 0;
    // The viewer is shown without a modal loop, answered from code and its dialog result handed
    // back, so the conversion never waits for a person. The counter tells how many times the
    // viewer was opened.
    TMostraPrescricao::MostraJanela = [&vistas](TMostraPrescricao &v) {
        TMostraPrescricaoWindow janela(v);
        janela.show();
        // The condition is never true, so only the time limit ends this wait; it gives the window
        // time to be laid out and painted before the picture.
        espera([] { return false; }, 100);
        captura(&janela, "visualizador.png");
        ++vistas;
        // The cost centre the pharmacist picks when the bed gives none.
        if (auto *cc = janela.findChild<QComboBox *>(QStringLiteral("w_CCusto")); cc && cc->currentIndex() < 0)
            cc->setCurrentIndex(0);
        // click() runs the directly connected slots before it returns, so the dialog's result can
        // be read on the very next line.
        janela.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        return janela.result() == QDialog::Accepted;
    };

    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();
    auto *paginas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *aba = w->findChild<QWidget *>(QStringLiteral("TabSheetPrescricao"));
    ASSERT_NE(aba, nullptr);
    EXPECT_EQ(paginas->tabText(paginas->indexOf(aba)), QStringLiteral("Prescrição Médica"));
    // The dose schedule follows it, then the pending items.
    EXPECT_EQ(paginas->tabText(paginas->indexOf(aba) + 1), QStringLiteral("Aprazamento"));
    // Positions are compared with the tab's own index, not with fixed numbers: with the
    // prescriptions at 3, the schedule must be at 4 and the pending items at 5. Pages added before
    // the tab do not disturb the check.
    EXPECT_EQ(paginas->indexOf(aba) + 2, paginas->indexOf(w->findChild<QWidget *>(QStringLiteral("TabSheetPendentes"))));
    // Every attendance type: no box ticked.
    for (const char *caixa : {"w_CB1", "w_CB2", "w_CB3"})
        w->findChild<QCheckBox *>(QLatin1String(caixa))->setChecked(false);
    paginas->setCurrentWidget(aba);
    ASSERT_TRUE(s.Prescricoes.NotaMed.active());
    // Both key fields are needed to single out the sheet. Besides proving the row is listed, this
    // leaves the cursor on it, and the print button and the double click below act on the current
    // row.
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{4, 1})) << "today's demo sheet";
    EXPECT_TRUE(s.Prescricoes.TimerPrescricao->isActive());
    // The interval is in milliseconds: 90000 is a refresh each minute and a half.
    EXPECT_EQ(s.Prescricoes.TimerPrescricao->interval(), 90000);
    w->resize(1300, 800);
    espera([] { return false; }, 100);
    captura(w, "aba.png");

    w->findChild<QPushButton *>(QStringLiteral("w_Imprime"))->click();
    // Comparing the whole list proves two things at once: the right prescription was sent, and it
    // was sent a single time.
    EXPECT_EQ(impressas, QStringList{QStringLiteral("4")});

    auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGridP"));
    // The signal is emitted directly, with no mouse involved, and the checks follow without a
    // wait, so the conversion has to be complete when the emit returns.
    emit grade->doubleClicked(grade->currentIndex());
    EXPECT_EQ(vistas, 1) << p.prompter.texts().join(u'|').toStdString();
    // The code is kept now because the stored row is looked up by it after the exit has been
    // closed.
    const qint64 cod = s.SaidaMostrada();
    ASSERT_EQ(s.Saida1.fieldByName("PRESCRICAO").asInteger(), 4) << p.prompter.texts().join(u'|').toStdString();
    EXPECT_GT(s.Saida2.recordCount(), 0);
    EXPECT_EQ(paginas->currentIndex(), 0) << "the exit shows";
    EXPECT_TRUE(s.Prescricoes.TimerPrescricao->isActive()) << "the refresh is back after the conversion";

    // The note's printing is replaced by a function that does nothing, so closing the exit sends
    // no pages anywhere and the flag it leaves in the table can still be checked.
    s.ImprimeNota = [](qint64, bool, bool) {};
    s.ActImprimirExecute();
    {
        // The flag is read with a query in a transaction of its own, not from the screen's
        // dataset, so the check is about the stored row. The text is trimmed because a fixed-width
        // column may come back padded.
        Transaction tr(p.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT IMPRESSO FROM SAIDA1 WHERE CODSAIDA = :C"));
        q.setParam(QStringLiteral("C"), cod);
        EXPECT_EQ(Convert::toString(q.singleValue()).trimmed(), QStringLiteral("S")) << p.prompter.texts().join(u'|').toStdString();
        tr.commit();
    }
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'|').toStdString();
    // These hooks are static and outlive the test, while the functions in them refer to its local
    // variables. Left in place, a later test would call them with references to variables that are
    // gone.
    TMostraPrescricao::MostraJanela = nullptr;
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Prescricao, {});
}

namespace {

// The demo sheet prescribes two bags of saline and a KCl ampoule, which this installation's
// solutions table issues nothing for: converting the sheet by a double click on its row names
// both to the pharmacist and writes them in the exit's observation, the kits going out as ever.
TEST(TCad_SaidaPrescricaoWindow, PrescribedSolutionsNotIssuedAreNamedAndNoted)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    // Same answering of the viewer as in the test above, with no count or picture. It captures
    // nothing, but still has to be removed at the end so that it does not answer for other tests.
    TMostraPrescricao::MostraJanela = [](TMostraPrescricao &v) {
        TMostraPrescricaoWindow janela(v);
        janela.show();
        if (auto *cc = janela.findChild<QComboBox *>(QStringLiteral("w_CCusto")); cc && cc->currentIndex() < 0)
            cc->setCurrentIndex(0);
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        return janela.result() == QDialog::Accepted;
    };
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();
    // Every attendance type: the ticked boxes unticked.
    for (const char *caixa : {"w_CB1", "w_CB2", "w_CB3"})
        w->findChild<QCheckBox *>(QLatin1String(caixa))->setChecked(false);
    auto *paginas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    paginas->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("TabSheetPrescricao")));
    w->resize(1300, 800);
    espera([] { return false; }, 100);
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{4, 1}));
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGridP"));
    // The row comes from the grid's current index, which followed the locate above, and column 0
    // gives a cell to aim at. The grid scrolls to it first because visualRect is empty for a cell
    // that is not displayed.
    const QModelIndex celula = grade->model()->index(grade->currentIndex().row(), 0);
    grade->scrollTo(celula);
    const QRect linha = grade->visualRect(celula);
    // Forgets the messages shown so far, so the ones compared below come from the conversion.
    p.prompter.shown.clear();
    ASSERT_FALSE(linha.isEmpty()) << "the sheet's row is on the screen";
    // A user's double click begins with a single one, so both are sent. They go to the viewport
    // because that is the widget of an item view that receives the mouse, and visualRect is in its
    // coordinates.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, linha.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, linha.center());
    // Ends as soon as the exit carries prescription 4 and gives up after three seconds; in that
    // case the assertion below fails and shows the messages collected.
    espera([&] { return s.Saida1.fieldByName("PRESCRICAO").asInteger() == 4; }, 3000);

    ASSERT_EQ(s.Saida1.fieldByName("PRESCRICAO").asInteger(), 4) << p.prompter.texts().join(u'|').toStdString();
    const qint64 cod = s.SaidaMostrada();
    EXPECT_GT(s.Saida2.recordCount(), 0) << "the kits went out";
    // The item without a kit is named too, not only the solutions.
    EXPECT_TRUE(p.prompter.texts().contains(QStringLiteral("Itens prescritos que não foram dispensados nesta saída:\r"
                                                           "1 x PARACETAMOL 750MG\r"
                                                           "2 x SORO FISIOLÓGICO 0,9% 500 ml\r"
                                                           "1 x KCL 19,1% 10 ml")))
        << p.prompter.texts().join(u'|').toStdString();
    // The observation is read back from the table to prove that it was saved. Only the two
    // solution sentences are looked for, so other text in the same field is accepted.
    const QString observacao =
        le(p.dbs.zelva(), QStringLiteral("SELECT OBSERVACAO FROM SAIDA1 WHERE CODSAIDA = %1").arg(cod)).toString();
    EXPECT_TRUE(observacao.contains(QStringLiteral("2 x SORO FISIOLÓGICO 0,9% 500 ml não foi dispensado"))) << observacao.toStdString();
    EXPECT_TRUE(observacao.contains(QStringLiteral("1 x KCL 19,1% 10 ml não foi dispensado"))) << observacao.toStdString();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'|').toStdString();
    TMostraPrescricao::MostraJanela = nullptr;
}

} // namespace
