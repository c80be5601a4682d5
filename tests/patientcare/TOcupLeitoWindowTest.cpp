// The board's window offscreen: the picker's answers through the grid's double click and the
// close button, the bed map kept across visits, and the exit screen picking its attendance
// through the installed picker.

#include "AmbienteOcupacao.h"

#include "../issuing/AmbienteSaida.h"
#include "patientcare/TOcupLeito.h"
#include "patientcare/TOcupLeitoWindow.h"
#include "ui/DBGrid.h"
#include "ui/EscolhaAtendimento.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs `acao` on the board once it is shown modally.
void quandoAberto(std::function<void(TOcupLeitoWindow &)> acao)
{
    // A zero-delay timer fires once an event loop runs, here the one of the modal call that
    // follows, so this helper goes before the call that blocks. The action must close the board,
    // or that call does not return. `acao` is copied because the timer outlives this function;
    // references inside it stay valid while the caller waits in the modal loop.
    QTimer::singleShot(0, [acao] {
        if (auto *w = qobject_cast<TOcupLeitoWindow *>(QApplication::activeModalWidget()))
            acao(*w);
    });
}

// Stands in for the mouse by emitting the grid's signal directly. The current index is set first,
// so a slot reads the same row from the grid as from the signal's argument. `linha` is zero-based.
void duploClique(DBGrid *grade, int linha)
{
    const QModelIndex i = grade->model()->index(linha, 1);
    grade->setCurrentIndex(i);
    emit grade->doubleClicked(i);
}

class OcupLeitoWindow : public ::testing::Test {
protected:
    // The board's window is kept between calls, so each test drops it here. TearDown runs before
    // the fixture's members are destroyed, so `a` still exists when the window goes.
    void TearDown() override { TOcupLeitoWindow::descarta(); }

    AmbienteOcupacao a;
};

} // namespace

TEST_F(OcupLeitoWindow, PickerAnswersTheDoubleClickedAttendanceOrZero)
{
    a.basicos();
    const int ala = a.ala(QStringLiteral("ALA A"));
    a.interna(a.paciente(QStringLiteral("ANA")), a.leito(ala, QStringLiteral("1")));
    // BIA is the second inpatient, so the double click on row 1 must answer this number, while row
    // 0 would give ANA's.
    const int bia = a.interna(a.paciente(QStringLiteral("BIA")), a.leito(ala, QStringLiteral("2")));
    a.cria();

    QString total;
    quandoAberto([&](TOcupLeitoWindow &w) {
        total = w.findChild<QLabel *>(QStringLiteral("w_TotalPac"))->text();
        duploClique(w.findChild<DBGrid *>(QStringLiteral("DBGridPacientes")), 1);
    });
    EXPECT_EQ(TOcupLeitoWindow::escolheAtendimento(nullptr), bia);
    EXPECT_EQ(total, QStringLiteral("2"));

    quandoAberto([](TOcupLeitoWindow &w) {
        // With the current index cleared no row is chosen, and the button is then found by its
        // caption, whose ampersand is part of the text. Closing this way must answer 0.
        w.findChild<DBGrid *>(QStringLiteral("DBGridPacientes"))->setCurrentIndex({});
        for (auto *b : w.findChildren<QPushButton *>())
            if (b->text() == u"&Fechar Busca")
                b->click();
    });
    EXPECT_EQ(TOcupLeitoWindow::escolheAtendimento(nullptr), 0);
}

// The user searches a name, leaves with Esc and opens the board again: it shows the whole board
// again under the empty search box, and "Internados:" counts what the grid lists.
TEST_F(OcupLeitoWindow, CountIsTheGridsInpatientsAndReopeningShowsTheWholeBoard)
{
    a.basicos();
    const int ala = a.ala(QStringLiteral("ALA A"));
    a.interna(a.paciente(QStringLiteral("ANA")), a.leito(ala, QStringLiteral("1")));
    a.interna(a.paciente(QStringLiteral("BIA")), a.leito(ala, QStringLiteral("2")));
    a.interna(a.paciente(QStringLiteral("CAIO")), a.leito(ala, QStringLiteral("3")));
    a.cria();

    // What the board shows at one moment. `linhas` starts at -1, which no row count can be, so a
    // snapshot that was not taken fails the comparisons.
    struct Visto {
        QString total, busca;
        int linhas = -1;
    };
    const auto olha = [](TOcupLeitoWindow &w) {
        Visto v;
        v.total = w.findChild<QLabel *>(QStringLiteral("w_TotalPac"))->text();
        v.busca = w.findChild<QLineEdit *>(QStringLiteral("w_Busca"))->text();
        v.linhas = w.findChild<DBGrid *>(QStringLiteral("DBGridPacientes"))->model()->rowCount();
        return v;
    };
    Visto primeiro, buscado, depois;
    quandoAberto([&](TOcupLeitoWindow &w) {
        primeiro = olha(w);
        auto *busca = w.findChild<QLineEdit *>(QStringLiteral("w_Busca"));
        busca->setFocus();
        QTest::keyClicks(busca, QStringLiteral("caio"));
        QTest::keyClick(busca, Qt::Key_Return);
        auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGridPacientes"));
        // The search result may arrive after the key press, so the loop lets events run until one
        // row is left. It gives up after 100 waits of 50 ms, about 5 seconds, and a search that
        // did not run then fails the row count below instead of hanging.
        for (int i = 0; i < 100 && grade->model()->rowCount() != 1; ++i)
            QTest::qWait(50);
        buscado = olha(w);
        QTest::keyClick(busca, Qt::Key_Escape);
    });
    EXPECT_EQ(TOcupLeitoWindow::escolheAtendimento(nullptr), 0);
    quandoAberto([&](TOcupLeitoWindow &w) {
        depois = olha(w);
        QTest::keyClick(w.findChild<QLineEdit *>(QStringLiteral("w_Busca")), Qt::Key_Escape);
    });
    EXPECT_EQ(TOcupLeitoWindow::escolheAtendimento(nullptr), 0);

    EXPECT_EQ(primeiro.linhas, 3);
    EXPECT_EQ(primeiro.total, QStringLiteral("3"));
    // The name was typed as "caio"; the box is expected to hold it in upper case.
    EXPECT_EQ(buscado.busca, QStringLiteral("CAIO"));
    EXPECT_EQ(buscado.linhas, 1) << "the search ran";
    EXPECT_EQ(depois.busca, QString());
    EXPECT_EQ(depois.linhas, 3) << "the whole board again";
    EXPECT_EQ(depois.total, QStringLiteral("3"));
}

TEST_F(OcupLeitoWindow, BedMapIsBuiltOnceAndRefreshedOnLaterVisits)
{
    a.basicos();
    const int ala1 = a.ala(QStringLiteral("ALA A"));
    const int ala2 = a.ala(QStringLiteral("ALA B"));
    const int leito = a.leito(ala1, QStringLiteral("1"));
    a.leito(ala2, QStringLiteral("2"));
    a.cria();
    // The window is taken directly, without the modal call, so the test can change pages and data
    // step by step on one instance.
    TOcupLeitoWindow &w = TOcupLeitoWindow::instancia(nullptr);
    auto *paginas = w.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    paginas->setCurrentIndex(TOcupLeito::Distribuicao);
    // Counts afresh at each call the frames whose names start with Panel_Alas, one per ward. A
    // second map built beside the first would raise the 2.
    const auto paineis = [&] { return w.findChildren<QFrame *>(QRegularExpression(QStringLiteral("^Panel_Alas"))).size(); };
    EXPECT_EQ(paineis(), 2);
    auto *botao = w.findChild<QToolButton *>(QStringLiteral("Leito") + QString::number(leito));
    ASSERT_TRUE(botao);
    EXPECT_EQ(botao->property("figura").toString(), QStringLiteral("Livre"));
    EXPECT_EQ(botao->parentWidget()->objectName(), QStringLiteral("Panel_Alas") + QString::number(ala1));

    a.interna(a.paciente(QStringLiteral("ANA")), leito);
    // Going to the other page and back is needed because selecting the page already shown emits no
    // change signal, and the new inpatient would not be picked up.
    paginas->setCurrentIndex(TOcupLeito::Internados);
    paginas->setCurrentIndex(TOcupLeito::Distribuicao);
    EXPECT_EQ(paineis(), 2);
    // Comparing pointers shows that the same button was updated, from "Livre" to "Ocupado", and
    // not replaced by a new one.
    EXPECT_EQ(w.findChild<QToolButton *>(QStringLiteral("Leito") + QString::number(leito)), botao);
    EXPECT_EQ(botao->property("figura").toString(), QStringLiteral("Ocupado"));
    EXPECT_TRUE(botao->toolTip().contains(QStringLiteral("ANA")));
}

namespace {

// The installed picker and the kept board outlive a test, so both are dropped after the base class
// has finished its own teardown, leaving nothing of them for the next test.
class SaidaPeloMapa : public AmbienteSaida {
protected:
    void TearDown() override
    {
        AmbienteSaida::TearDown();
        DefineEscolhaAtendimento({});
        TOcupLeitoWindow::descarta();
    }
};

} // namespace

TEST_F(SaidaPeloMapa, TheExitTakesTheAttendancePickedOnTheBoardAndItsBedsCostCentre)
{
    // Demo: JOSÉ CARLOS DA SILVA (attendance 1) lies in bed 1 of ward 1.
    ASSERT_DB(a.dbs.fatura().executeImmediate(QStringLiteral("UPDATE LEITOS SET CCUSTO = 8 WHERE LEITO = 1")));
    // With this parameter on, the exit's CCUSTO must come out as the 8 just written to bed 1.
    a.parametroEmpresa(QStringLiteral("CCustoPelaAla"), QStringLiteral("S"));
    DefineEscolhaAtendimento(&TOcupLeitoWindow::escolheAtendimento);
    TCad_Saida &s = abre();
    // Completes the chain under test: BuscaPeloMapa calls this function, which asks the installed
    // picker, which opens the board modally and returns the attendance number.
    s.MapaOcupacao = [] { return EscolheAtendimento(nullptr); };
    s.Saida1.open();
    s.Saida1.append();

    quandoAberto([](TOcupLeitoWindow &w) {
        Dataset &lista = w.logica().LeitoPac;
        ASSERT_TRUE(lista.locate(QStringLiteral("NOMEPACIENTE"), QStringLiteral("JOSÉ CARLOS DA SILVA")));
        // recNo counts from 1 and grid rows from 0, so a patient found at record 4 is
        // double-clicked at row 3.
        duploClique(w.findChild<DBGrid *>(QStringLiteral("DBGridPacientes")), lista.recNo() - 1);
    });
    s.BuscaPeloMapa();
    EXPECT_EQ(s.Saida1.fieldByName("CODIGOINT").asInteger(), 1);
    EXPECT_EQ(s.Saida1.fieldByName("CCUSTO").asInteger(), 8);

    // Closed without a pick: the header keeps its attendance.
    quandoAberto([](TOcupLeitoWindow &w) { w.reject(); });
    // The picker answers 0 this time, which must not overwrite the 1 taken by the first pick.
    s.BuscaPeloMapa();
    EXPECT_EQ(s.Saida1.fieldByName("CODIGOINT").asInteger(), 1);
}
