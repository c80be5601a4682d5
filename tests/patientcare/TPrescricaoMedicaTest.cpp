/*
 * Exercises the list of medical prescriptions, first as bare logic against a test database and
 * then inside its window. A test inserts prescriptions through the environment and sets the type
 * boxes and, where needed, the period; w_ProcessaClick then loads NotaMed, and the number box,
 * validation and printing act on its current record. Questions take their answers from a queue in
 * the prompter, and the texts shown are compared afterwards. The printed form and the image viewer
 * are replaced by callbacks that record what they receive. Those callbacks are shared by the whole
 * process and capture locals, so the tests that install them also clear them.
 */
#include "AmbientePrescricao.h"

#include "patientcare/TPrescricaoMedica.h"
#include "patientcare/TPrescricaoMedicaWindow.h"
#include "patientcare/TelasPrescricao.h"
#include "reportkit/RelatoriosPrescricao.h"
#include "support/QtPrinters.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"
#include "ui/MenuPrincipal.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTabWidget>

namespace {

// The logic tests set their period around this fixed day, so their results do not depend on the
// date they run. The window tests insert at the current date instead and rely on the period the
// window starts with.
const QDate Dia10(2026, 3, 10);

class PrescricaoMedicaTest : public ::testing::Test {
protected:
    // Walks the whole list and returns the numbers in list order, so comparisons check the sorting
    // too. It leaves the dataset at its end; callers must reposition before reading a field.
    QList<int> listadas()
    {
        QList<int> n;
        for (tela.NotaMed.first(); !tela.NotaMed.eof(); tela.NotaMed.next())
            n << tela.NotaMed.fieldByName("A_NOTAMED").asInteger();
        return n;
    }

    // Declared before `tela`, which takes its transactions from it: members are built in this
    // order and destroyed in reverse, so the screen never outlives its database.
    AmbientePrescricao a{{}, true};
    TPrescricaoMedica tela{a.ambiente.sgbd->TransFatura(), a.ambiente.sgbd->TransImagens()};
};

} // namespace

TEST_F(PrescricaoMedicaTest, TheTypeBoxesAndThePeriodChooseThePrescriptions)
{
    const int ambulatorio = a.fatura(QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA) VALUES (0, :P, 1) "
                                                    "RETURNING CODIGOCPS"),
                                     {{QStringLiteral("P"), a.paciente2}})
                                .toInt();
    const int aih = a.fatura(QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA) VALUES (0, :P, 7) "
                                            "RETURNING CODIGOCPS"),
                             {{QStringLiteral("P"), a.paciente2}})
                        .toInt();
    // The five prescriptions probe the edges of a period from the 10th to the 11th. 00:00 on the
    // 10th and 23:59 on the 11th are inside, while 00:00 on the 12th and 23:59 on the 9th are
    // outside, so both end days count in full.
    const int inicio = a.prescricao(ambulatorio, a.medico, QDateTime(Dia10, {0, 0}));
    const int internado = a.prescricao(a.cps1, a.medico, QDateTime(Dia10.addDays(1), {23, 59}));
    const int outroTipo = a.prescricao(aih, a.medico, QDateTime(Dia10.addDays(1), {12, 0}));
    a.prescricao(a.cps1, a.medico, QDateTime(Dia10.addDays(2), {0, 0}));
    a.prescricao(ambulatorio, a.medico, QDateTime(Dia10.addDays(-1), {23, 59}));
    tela.w_Data1 = Dia10;
    tela.w_Data2 = Dia10.addDays(1);

    // Eletivo contributes type 1, Emergencia 2 and Internamento both 3 and 7. The expected order
    // is not by hour: `outroTipo`, at 12:00, comes before `internado`, at 23:59 of the same day,
    // which is the reverse of the order of insertion.
    const struct {
        bool eletivo, emergencia, internamento;
        const char *tipos;
        QList<int> lista;
    } casos[] = {
        {true, true, false, "1,2", {inicio}},
        {false, false, true, "3,7", {outroTipo, internado}},
        {true, false, true, "1,3,7", {outroTipo, internado, inicio}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipos);
        tela.Eletivo = c.eletivo;
        tela.Emergencia = c.emergencia;
        tela.Internamento = c.internamento;
        EXPECT_EQ(tela.ListaTipos(), QString::fromLatin1(c.tipos));
        ASSERT_DB(tela.w_ProcessaClick());
        EXPECT_EQ(listadas(), c.lista);
    }
    // listadas() left the dataset at its end. The last case's list starts with `outroTipo`, the
    // attendance inserted with plan 7, whose TIPO reads AIH.
    tela.NotaMed.first();
    EXPECT_EQ(tela.NotaMed.fieldByName("TIPO").asString(), QStringLiteral("AIH"));

    // The number box moves to a listed prescription; anything else leaves the position.
    tela.w_PrescricaoExit(QString::number(internado));
    EXPECT_EQ(tela.NotaMed.fieldByName("A_NOTAMED").asInteger(), internado);
    // One text that is not a number, one that is empty and one number that is not in the list.
    for (const char *texto : {"12x", "", "999999"}) {
        tela.w_PrescricaoExit(QString::fromLatin1(texto));
        EXPECT_EQ(tela.NotaMed.fieldByName("A_NOTAMED").asInteger(), internado) << texto;
    }

    // No box ticked: told, and nothing is queried.
    tela.NotaMed.close();
    // The dataset was closed just before, so finding it still inactive afterwards proves that the
    // click did not open the query.
    tela.Eletivo = tela.Emergencia = tela.Internamento = false;
    tela.w_ProcessaClick();
    EXPECT_EQ(a.ambiente.prompter.texts(), QStringList{QStringLiteral("Marque pelo menos um tipo de atendimento.")});
    EXPECT_FALSE(tela.NotaMed.active());
}

TEST_F(PrescricaoMedicaTest, ValidationAsksRecordsTheUserAndTheLastWorkstationWins)
{
    // The single prescription of this test; the query that reads the result back has no WHERE and
    // depends on that.
    const int n = a.prescricao(a.cps1, a.medico, QDateTime(Dia10, {9, 0}));
    tela.w_Data1 = tela.w_Data2 = Dia10;
    tela.Internamento = true;
    tela.w_ProcessaClick();

    a.ambiente.ctx.UsuarioEmUso = QString::number(a.ana);
    a.ambiente.prompter.answers = {Prompter::mrNo};
    tela.DBGrid1DblClick();
    // value(0) gives an empty string when no question was asked, so the comparison fails cleanly
    // instead of reading past the list.
    EXPECT_EQ(a.ambiente.prompter.texts().value(0),
              QStringLiteral("Deseja realmente fazer a validação dessa prescrição: %1, Paciente MARIA DA SILVA ?").arg(n));
    // COALESCE turns the nulls of an unvalidated prescription into "- 0". After a No the row must
    // still read so; after a Yes it reads "S" and the number of the user in use.
    const QString sql = QStringLiteral("SELECT COALESCE(FARMACIA_OK, '-') || ' ' || COALESCE(FARMACIAUSER_OK, 0) FROM NOTAMED");
    EXPECT_EQ(le(a.ambiente.dbs.fatura(), sql).toString(), QStringLiteral("- 0"));

    a.ambiente.prompter.answers = {Prompter::mrYes};
    tela.DBGrid1DblClick();
    EXPECT_EQ(le(a.ambiente.dbs.fatura(), sql).toString(), QStringLiteral("S %1").arg(a.ana));

    // Another workstation validates it again.
    Transaction outra(a.ambiente.dbs.fatura());
    // Has its own transaction and loads its own list, as a separate workstation would. A
    // prescription that is already validated is still accepted, and Bruno's number replaces Ana's.
    TPrescricaoMedica segunda(outra, nullptr);
    segunda.w_Data1 = segunda.w_Data2 = Dia10;
    segunda.Internamento = true;
    segunda.w_ProcessaClick();
    a.ambiente.ctx.UsuarioEmUso = QString::number(a.bruno);
    a.ambiente.prompter.answers = {Prompter::mrYes};
    segunda.DBGrid1DblClick();
    EXPECT_EQ(le(a.ambiente.dbs.fatura(), sql).toString(), QStringLiteral("S %1").arg(a.bruno));
}

TEST_F(PrescricaoMedicaTest, TheSignatureIsOfferedAsSignatureThenInitialsAndGoesWithThePrintOnly)
{
    std::vector<RelatoriosPrescricao::PedidoPrescricao> pedidos;
    // Instead of printing, keeps each request for inspection. The callback holds a reference to
    // the local `pedidos`, so it has to be removed before the test returns.
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Prescricao,
                                      [&](const RelatoriosPrescricao::PedidoPrescricao &p, QWidget *) {
                                          pedidos.push_back(p);
                                          return true;
                                      });
    // Stores a picture under the key "medicos" plus the prescriber's number. Its bytes are its own
    // name, so the signature found in a request tells which of the two pictures was chosen.
    const auto figura = [&](int medico, const char *nome) {
        a.ambiente.sgbd->TransImagens()->commitRetaining();
        executa(*a.ambiente.sgbd->TransImagens(),
                           QStringLiteral("INSERT INTO IMAGENS (NUMERO, TIPO, NOME, IMAGEM) VALUES (0, :T, :N, :I)"),
                           {{QStringLiteral("T"), QStringLiteral("medicos%1").arg(medico)},
                            {QStringLiteral("N"), QString::fromLatin1(nome)},
                            {QStringLiteral("I"), QByteArray(nome)}});
    };
    figura(a.medico, "ASSINATURA");
    figura(a.medico, "RUBRICA");
    const int doMedico = a.prescricao(a.cps1, a.medico, QDateTime(Dia10, {9, 0}));
    const int daNutricionista = a.prescricao(a.cps1, a.nutricionista, QDateTime(Dia10, {10, 0}));
    tela.w_Data1 = tela.w_Data2 = Dia10;
    tela.Internamento = true;
    tela.w_ProcessaClick();
    const QString pergunta = QStringLiteral("Deseja adicionar a assinatura digitalizada do médico no prontuário?");

    // The same question is asked first for the signature and, after a No, for the initials. Yes
    // gives one question and ASSINATURA; No then Yes gives two and RUBRICA; two refusals still
    // print, with an empty signature.
    const struct {
        std::deque<int> respostas;
        int perguntas;
        const char *assinatura;
    } casos[] = {
        {{Prompter::mrYes}, 1, "ASSINATURA"},
        {{Prompter::mrNo, Prompter::mrYes}, 2, "RUBRICA"},
        {{Prompter::mrNo, Prompter::mrNo}, 2, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.assinatura);
        pedidos.clear();
        // The texts and requests of the previous case are cleared, so the counts below belong to
        // this case alone.
        a.ambiente.prompter.shown.clear();
        a.ambiente.prompter.answers = c.respostas;
        // Printing acts on the current record, so the number box first moves to the doctor's
        // prescription; the nutritionist's is in the same list.
        tela.w_PrescricaoExit(QString::number(doMedico));
        tela.w_ImprimeClick();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].prescricao, QString::number(doMedico));
        EXPECT_EQ(pedidos[0].assinatura, QByteArray(c.assinatura));
        // Builds a list with the question repeated `perguntas` times, which checks both the
        // wording and the number of questions.
        EXPECT_EQ(a.ambiente.prompter.texts(), QStringList(c.perguntas, pergunta));
    }

    // A prescriber without pictures: no question, no signature; nor without an images database.
    pedidos.clear();
    a.ambiente.prompter.shown.clear();
    tela.w_PrescricaoExit(QString::number(daNutricionista));
    tela.w_ImprimeClick();
    // Prints the doctor's prescription, whose pictures exist, but without an images transaction,
    // so the missing transaction is what suppresses the question.
    TPrescricaoMedica semImagens(a.ambiente.sgbd->TransFatura(), nullptr);
    semImagens.w_Data1 = semImagens.w_Data2 = Dia10;
    semImagens.Internamento = true;
    semImagens.w_ProcessaClick();
    semImagens.w_PrescricaoExit(QString::number(doMedico));
    semImagens.w_ImprimeClick();
    // Both prescriptions were still sent to print: the first request is the nutritionist's, the
    // second comes from the screen without images.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_TRUE(pedidos[0].assinatura.isEmpty());
    EXPECT_TRUE(pedidos[1].assinatura.isEmpty());
    EXPECT_TRUE(a.ambiente.prompter.shown.empty());
    RelatoriosPrescricao::DefineFicha(RelatoriosPrescricao::Ficha::Prescricao, {});
}

TEST(PrescricaoMedicaWindowTest, TheMenuOpensTheListWithItsColumns)
{
    AmbientePrescricao a;
    a.prescricao(a.cps1, a.medico, QDateTime(QDate::currentDate(), {0, 5}));
    RegistraFichaPrescricao();
    const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(QStringLiteral("TPrescricaoMedica"));
    ASSERT_NE(f, nullptr);
    // The factory hands over a widget without a parent, so the test owns it and must destroy it.
    std::unique_ptr<QWidget> janela(f->cria(nullptr));
    auto *tela = qobject_cast<TPrescricaoMedicaWindow *>(janela.get());
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Relação de Prescrições Medicas"));
    tela->logica().Internamento = true;
    ASSERT_DB(tela->logica().w_ProcessaClick());
    // The columns are verified after the query has run, when the dataset's fields are there to be
    // matched.
    EXPECT_DB(tela->grade()->verifyColumns());
    EXPECT_EQ(tela->grade()->model()->rowCount(), 1);
    // Destroyed explicitly, so that no prescription window is alive when the next call runs.
    janela.reset();
    DescartaFichaPrescricao();
}

TEST(PrescricaoMedicaWindowTest, TheListIsStripedUnderTheCompanysTitleColour)
{
    AmbientePrescricao a;
    // The colours are set before the window is created, so it is built with them.
    a.ambiente.dados->CorDBGrid = Cor::deBGR(0x40C0E0);
    a.ambiente.dados->CorDBGridTit = Cor::deBGR(0x2080F0);
    // Three records are the least this test needs: row 0 takes the selection, row 1 shows the
    // plain background and row 2 the stripe.
    for (int minuto : {5, 6, 7})
        a.prescricao(a.cps1, a.medico, QDateTime(QDate::currentDate(), {0, minuto}));
    TPrescricaoMedicaWindow tela;
    tela.resize(1200, 500);
    tela.show();
    tela.logica().Internamento = true;
    ASSERT_DB(tela.logica().w_ProcessaClick());
    DBGrid *grade = tela.grade();
    ASSERT_EQ(grade->model()->rowCount(), 3);
    // Puts the selection on row 0, so its highlight does not cover the two rows sampled below.
    grade->setCurrentIndex(grade->model()->index(0, 0));

    const QImage linhas = grade->viewport()->grab().toImage();
    // Reads one pixel of column 2, three pixels in from the cell's right edge and at mid-height,
    // to hit background and not text. The cell must lie inside the visible viewport, since the
    // image holds nothing else.
    const auto fundo = [&](int linha) {
        const QRect r = grade->visualRect(grade->model()->index(linha, 2));
        return QColor(linhas.pixel(r.right() - 3, r.center().y())).name();
    };
    EXPECT_EQ(fundo(1), QColor(Qt::white).name());
    EXPECT_EQ(fundo(2), paraQColor(a.ambiente.dados->CorDBGrid).name()) << "the third record is striped";

    QHeaderView *titulo = grade->horizontalHeader();
    const QImage cabecalho = titulo->grab().toImage();
    // The style shades the section, so the title shows the company colour's hue.
    const QColor meio(cabecalho.pixel(titulo->sectionViewportPosition(2) + titulo->sectionSize(2) - 4,
                                      cabecalho.height() / 2));
    // Compares the hue alone, within 3 degrees, because shading changes the lightness of the
    // colour.
    EXPECT_NEAR(meio.hue(), paraQColor(a.ambiente.dados->CorDBGridTit).hue(), 3) << meio.name().toStdString();
}

TEST(PrescricaoMedicaWindowTest, TheImagesTabFollowsThePrescriberOfTheCurrentPrescription)
{
    QStringList mostradas;
    int fechadas = 0;
    // Installed before the window is created, since the tab is there when these hooks are set and
    // absent when they are not, as the end of the test checks.
    TPrescricaoMedicaWindow::mostraImagens = [&](QWidget *, const QString &chave) { mostradas << chave; };
    TPrescricaoMedicaWindow::fechaImagens = [&](QWidget *) { ++fechadas; };
    AmbientePrescricao a;
    const int doMedico = a.prescricao(a.cps1, a.medico, QDateTime(QDate::currentDate(), {0, 5}));
    const int daNutricionista = a.prescricao(a.cps2, a.nutricionista, QDateTime(QDate::currentDate(), {0, 6}));
    {
        // The inner scope destroys this window before the hooks are cleared, so whatever it calls
        // while closing still finds them and the locals they capture.
        TPrescricaoMedicaWindow tela;
        tela.show();
        ASSERT_EQ(tela.abas()->count(), 2);
        EXPECT_EQ(tela.abas()->tabText(1), QStringLiteral("Imagens"));
        tela.logica().Internamento = true;
        ASSERT_DB(tela.logica().w_ProcessaClick());
        EXPECT_TRUE(mostradas.isEmpty()) << "nothing is read while the list is shown";

        tela.logica().w_PrescricaoExit(QString::number(doMedico));
        // Showing the tab is what first asks for pictures, with the key of the prescriber of the
        // current record, in the form "medicos" plus the number.
        tela.abas()->setCurrentIndex(1);
        ASSERT_FALSE(mostradas.isEmpty());
        EXPECT_EQ(mostradas.last(), QStringLiteral("medicos%1").arg(a.medico));
        // With the tab already open, moving to another prescription is enough to change the
        // pictures.
        tela.logica().w_PrescricaoExit(QString::number(daNutricionista));
        EXPECT_EQ(mostradas.last(), QStringLiteral("medicos%1").arg(a.nutricionista));

        // A period without prescriptions leaves no other prescriber's pictures on the tab.
        tela.logica().w_Data1 = tela.logica().w_Data2 = QDate(2001, 1, 1);
        // The viewer may already have been closed during earlier steps, so the test checks that
        // the count rises and not its exact value.
        const int antes = fechadas;
        ASSERT_DB(tela.logica().w_ProcessaClick());
        EXPECT_GT(fechadas, antes);
        // The last key shown is still the nutritionist's: the empty list closed the viewer without
        // asking for other pictures.
        EXPECT_EQ(mostradas.last(), QStringLiteral("medicos%1").arg(a.nutricionista));
    }
    TPrescricaoMedicaWindow::mostraImagens = nullptr;
    TPrescricaoMedicaWindow::fechaImagens = nullptr;

    // The environment is the same as before; the cleared hooks are what leaves this window with
    // the list tab alone.
    TPrescricaoMedicaWindow semBanco;
    EXPECT_EQ(semBanco.abas()->count(), 1) << "no image bank, no tab";
}
