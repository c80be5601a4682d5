// The request screen offscreen, for its wiring: the toolbar over the header, the save as the
// focus enters the item grid, a line typed into the grid, and the list tab.

#include "../AmbientePedido.h"
#include "support/ConsultaFixa.h"
#include "support/ListaDeConsulta.h"

#include "requests/TCad_PVWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EscolhaAtendimento.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Keeps the event loop turning until at least ms milliseconds have passed, so that work queued by
// a focus change or a click gets done before the checks. With ms at 0 the condition fails at once
// and no event is processed.
void espera(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents();
}

// Sets a line edit found by its object name as if the user had typed in it. It takes the focus
// first, so that moving on to another widget afterwards is a real focus change. A box not found
// fails the test, but the ASSERT returns from this helper alone and the caller goes on.
void digita(QWidget *tela, const char *caixa, const QString &texto)
{
    auto *e = tela->findChild<QLineEdit *>(QLatin1String(caixa));
    ASSERT_NE(e, nullptr) << caixa;
    e->setFocus();
    e->setText(texto);
    // setText emits textChanged but not textEdited, which Qt keeps for the user's own edits.
    // Without this line, code that listens for typing would not hear of the new text.
    emit e->textEdited(texto);
}

} // namespace

// Adds nothing to AmbientePedido: it gives the suite its name, and the databases and the prompter
// reached through `a` come from the base.
class TCad_PVWindowTest : public AmbientePedido {};

TEST_F(TCad_PVWindowTest, ANewRequestIsSavedAsTheFocusEntersItsItemsAndTakesALine)
{
    TCad_PVWindow w;
    w.show();
    espera();
    TCad_PV &l = *w.logica();
    auto *barra = w.findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    barra->acao(AcoesCadastro::Incluir)->trigger();
    EXPECT_EQ(barra->Estado()->text(), "Incluindo...");
    digita(&w, "w_CCusto", "8");
    auto *itens = w.findChild<DBGrid *>("DBGridItens");
    ASSERT_NE(itens, nullptr);
    // No save is asked for. The focus arriving in the grid is what posts the header, and the wait
    // lets the deferred part of it run.
    itens->setFocus();
    espera();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    // An ASSERT, because the request number read next serves as the key of the checks below and
    // means something once the header is stored.
    ASSERT_EQ(l.PV1.state(), Dataset::State::Browse) << "entering the grid saved the header";
    const qint64 n = l.PedidoMostrado();
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CCUSTO FROM PV1 WHERE NUMERO = :N", {{"N", n}}).toInt(), 8);
    EXPECT_EQ(barra->Estado()->text(), "Navegando...");

    // Insert is the kit key on this grid; the button begins a line.
    auto *novo = w.findChild<QPushButton *>("BotaoNovoItem");
    ASSERT_NE(novo, nullptr);
    novo->click();
    ASSERT_EQ(l.PV2.state(), Dataset::State::Insert);
    // The product goes straight into the dataset, past the cell editor. Which product it is does
    // not matter, so the lowest number in the table serves.
    l.PV2.fieldByName("CODIGO").setValue(le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key to the grid before it returns, whatever widget holds the focus,
    // so the state can be checked without a wait.
    QApplication::sendEvent(itens, &enter);
    EXPECT_EQ(l.PV2.state(), Dataset::State::Browse);
    // The request was born in this test with no line, so exactly one row shows that Return posted
    // the line, and posted it once.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N", {{"N", n}}), 1);
    EXPECT_FALSE(l.PV2.fieldByName("A_NOME").asString().isEmpty()) << "the saved line shows its product";
}

// The request's date is typed as the user types it after a click into its box, with or
// without slashes, and the date typed is the one saved.
TEST_F(TCad_PVWindowTest, TheDateTypedAfterAClickIsTheOneSaved)
{
    TCad_PVWindow w;
    w.show();
    w.activateWindow();
    // Real clicks and keys follow, and the focus checks hold only in an active window, so the test
    // waits for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TCad_PV &l = *w.logica();
    auto *barra = w.findChild<BarraCadastro *>();
    auto *data = w.findChild<QDateEdit *>("w_Data");
    ASSERT_TRUE(barra && data);
    auto *texto = data->findChild<QLineEdit *>();
    // Read once, so that both rounds count from the same day even if midnight passes between them.
    const QDate hoje = QDate::currentDate();
    // Each round has its own format and its own day, neither of them today, so a date left at its
    // default or kept from the round before cannot pass. If today were 15/03/2024, the first round
    // would type "14/03/2024" and the second "13032024".
    for (const auto &[formato, dias] : {std::pair{"dd/MM/yyyy", -1}, std::pair{"ddMMyyyy", -2}}) {
        SCOPED_TRACE(formato);
        const QDate digitada = hoje.addDays(dias);
        barra->acao(AcoesCadastro::Incluir)->trigger();
        ASSERT_EQ(l.PV1.state(), Dataset::State::Insert);
        digita(&w, "w_CCusto", "8");
        // The click lands on the line edit inside the date box, where a user's click would land,
        // and not on the frame around it.
        QTest::mouseClick(texto, Qt::LeftButton, {}, texto->rect().center());
        QApplication::processEvents();
        // The inner line edit has the QDateEdit as its focus proxy, so after the click the focus
        // widget is the date box itself, and the keys are sent there.
        ASSERT_EQ(QApplication::focusWidget(), data);
        QTest::keyClicks(data, digitada.toString(QLatin1String(formato)));
        // Tab takes the focus out of the box, which ends the typing. The field is checked before
        // the save, to tell a misread date from a badly stored one.
        QTest::keyClick(data, Qt::Key_Tab);
        espera();
        EXPECT_EQ(l.PV1.fieldByName("DATA").asDateTime().date(), digitada);
        w.findChild<DBGrid *>("DBGridItens")->setFocus();
        espera();
        ASSERT_EQ(l.PV1.state(), Dataset::State::Browse) << a.prompter.texts().join(u'|').toStdString();
        // The stored value is cast to DATE so that a time of day kept with it does not enter the
        // comparison.
        EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(DATA AS DATE) FROM PV1 WHERE NUMERO = :N", {{"N", l.PedidoMostrado()}})
                      .toDate(),
                  digitada);
    }
    EXPECT_EQ(a.prompter.texts(), QStringList());
}

// Ctrl+N over a patient's request starts one without a patient, whose panel shows nobody; the
// cost centre typed and a click on "Incluir Item (INS)" save the header and begin its first line.
TEST_F(TCad_PVWindowTest, ANewRequestShowsNoPatientAndItsFirstItemButtonBeginsALine)
{
    const qint64 internado = atendimento(3, 2);
    // The request belongs to an attendance, so the window opens with a patient on its panel.
    criaPedido(NovoPedido{.atendimento = internado});
    TCad_PVWindow w;
    w.resize(1200, 800);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TCad_PV &l = *w.logica();
    auto *paciente = w.findChild<QLabel *>(QStringLiteral("l_DadosAtendimento"));
    auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    auto *novo = w.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));
    ASSERT_TRUE(paciente && cc && novo);
    // The panel must show the patient first, otherwise finding it hidden after Ctrl+N would prove
    // nothing.
    ASSERT_TRUE(paciente->isVisibleTo(&w));
    ASSERT_TRUE(paciente->text().contains(QStringLiteral("Internamento"))) << paciente->text().toStdString();

    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(l.PV1.state(), Dataset::State::Insert);
    // Zero in CODIGOINT is how the header holds a request with no attendance.
    EXPECT_EQ(l.PV1.fieldByName("CODIGOINT").asLargeInt(), 0);
    EXPECT_FALSE(paciente->isVisibleTo(&w)) << paciente->text().toStdString();
    EXPECT_FALSE(paciente->text().contains(QStringLiteral("Internamento")) && paciente->isVisibleTo(&w));

    QTest::mouseClick(cc, Qt::LeftButton);
    // Selects what the box already holds, so that the 8 replaces it and is not added to it.
    QTest::keyClick(cc, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cc, QStringLiteral("8"));
    // One click has two effects in a fixed order: the header is posted and gets its number, then
    // the line is begun under it. The checks below look at both halves.
    QTest::mouseClick(novo, Qt::LeftButton);
    espera();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    ASSERT_EQ(l.PV1.state(), Dataset::State::Browse);
    EXPECT_GT(l.PedidoMostrado(), 0);
    EXPECT_EQ(l.PV2.state(), Dataset::State::Insert) << "the first click begins the first line";
    auto *itens = w.findChild<DBGrid *>(QStringLiteral("DBGridItens"));
    ASSERT_NE(itens, nullptr);
    // The current cell must be the product code, as the keys that follow are typed without
    // choosing a cell. The column is looked up by field name, so the test does not depend on the
    // order of the columns.
    EXPECT_EQ(itens->currentIndex().column(), itens->datasetModel()->columnOf(QStringLiteral("CODIGO")));

    // The code typed and Tab: the product's name and unit are filled, and the next key goes to
    // the quantity, not into the name.
    const QString produto = le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS").toString();
    // The keys go to whatever holds the focus at that moment, as a user's would. The widget is
    // asked for again at each step because a cell editor may come and go between them.
    QTest::keyClicks(QApplication::focusWidget(), produto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    espera();
    // Kept for the comparison after the quantity is typed: had the 3 landed in the name cell, the
    // name would no longer match.
    const QString nome = l.PV2.fieldByName("A_NOME").asString();
    ASSERT_FALSE(nome.isEmpty());
    EXPECT_EQ(itens->currentIndex().column(), itens->datasetModel()->columnOf(QStringLiteral("QUANTIDADE")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    espera();
    EXPECT_EQ(l.PV2.fieldByName("A_NOME").asString(), nome);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoGravarItem")), Qt::LeftButton);
    espera();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(QUANTIDADE AS INTEGER) FROM PV2 WHERE NUMERO = :N",
                 {{"N", l.PedidoMostrado()}})
                  .toInt(),
              3);
}

TEST_F(TCad_PVWindowTest, TheListTabStartsOnTheNewestRequestAndLetsGoOfItWhenLeft)
{
    TCad_PVWindow w;
    w.show();
    espera();
    TCad_PV &l = *w.logica();
    auto *paginas = w.findChild<QTabWidget *>("PageControl1");
    ASSERT_NE(paginas, nullptr);
    // Changing the page is what opens the list, and it is done by the time setCurrentIndex
    // returns, so no wait is needed.
    paginas->setCurrentIndex(1);
    ASSERT_TRUE(l.Lista.active());
    EXPECT_EQ(l.Lista.recordCount(), 1);
    // The test creates no request, so the single row comes from the prepared data and must be the
    // one the first page shows.
    EXPECT_EQ(l.Lista.fieldByName("NUMERO").asLargeInt(), l.PedidoMostrado());
    auto *atendimento = w.findChild<QLineEdit *>("ListaAtendimento");
    // Text that is no number must stop the refresh with a message, leaving the open list and its
    // one row alone.
    atendimento->setText("abc");
    w.findChild<QPushButton *>("BotaoAtualizar")->click();
    EXPECT_EQ(a.prompter.texts(), QStringList{"'abc' não é um número válido"});
    EXPECT_EQ(l.Lista.recordCount(), 1) << "the list stays as it was";
    paginas->setCurrentIndex(0);
    // Leaving the page closes the dataset, so the list does not stay open behind the form.
    EXPECT_FALSE(l.Lista.active());
}

TEST_F(TCad_PVWindowTest, InsertTurnsAKitIntoItemsAndF4FindsAPublicCode)
{
    const qint64 produto = le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS").toLongLong();
    // The product is given the flags and the public code this test relies on. The code is P'1, its
    // quote doubled for SQL; typed later at F4, it checks that a quote in the input does not break
    // the search.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET ATIVO = 'S', PODESOLICITAR = 'S', PODEPACIENTE = NULL, CODPUBLICO = 'P''1' "
                     "WHERE NUMERO = :P",
            {{"P", produto}});
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET ATIVO = 'S', MOVIMENTO = 'S', QTDSOLMAX = NULL WHERE PRODUTO = :P",
            {{"P", produto}});
    // The kit's number is read back from the insert and not assumed, since the kit's item needs it
    // as its key.
    const int kit = le(a.dbs.fatura(), "INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT', 'S') RETURNING PACOTE").toInt();
    executa(a.dbs.fatura(), "INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE) VALUES (0, :K, :P, 2)",
            {{"K", kit}, {"P", produto}});
    const qint64 n = criaPedido({});
    // One above the limit of 255 named in the message. The picker below captures it by reference,
    // so assigning 2 later changes its answer without installing it again.
    int vezes = 256;
    TCad_PVWindow::escolheKit = [&](QWidget *) { return std::optional<std::pair<qint64, int>>({kit, vezes}); };
    TCad_PVWindow w;
    w.show();
    espera();
    TCad_PV &l = *w.logica();
    ASSERT_TRUE(l.MostraPedido(n));
    auto *itens = w.findChild<DBGrid *>("DBGridItens");
    ASSERT_NE(itens, nullptr);
    // Drops messages shown while the request was opened, so that the exact comparison below sees
    // those of the Insert key alone.
    a.prompter.shown.clear();
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(itens, &insert);
    EXPECT_EQ(a.prompter.texts(), QStringList{"A quantidade de kits deve estar entre 1 e 255."});
    vezes = 2;
    QApplication::sendEvent(itens, &insert);
    // The request starts with one line of quantity 2, and two kits of one item add two more lines
    // of 2, which makes 3 rows. Adding the kits up into a single line of 4 would leave the count
    // at 1.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N AND CODIGO = :P AND QUANTIDADE = 2",
                    {{"N", n}, {"P", produto}}),
              3)
        << "the request's own line and the kit's item twice";
    EXPECT_EQ(l.PV2.state(), Dataset::State::Browse) << "Insert began no line of its own";

    // The reply is queued before the key is sent, because F4 asks for the code while the event is
    // still being handled.
    a.prompter.inputs = {QStringLiteral("P'1")};
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(itens, &f4);
    ASSERT_TRUE(l.PV2.isEditing());
    EXPECT_EQ(l.PV2.fieldByName("CODIGO").asLargeInt(), produto);
    // F4 leaves the line in edit with the product filled in, so the edit is dropped before the
    // window goes.
    l.PV2.cancel();
    // The picker is static and refers to locals of this test, so it must not stay installed after
    // they are gone.
    TCad_PVWindow::escolheKit = nullptr;
}

TEST_F(TCad_PVWindowTest, BuscaPeloMapaTakesTheAttendanceOfTheInstalledPicker)
{
    QWidget *dono = nullptr;
    int escolhas = 0;
    DefineEscolhaAtendimento([&](QWidget *d) {
        dono = d;
        ++escolhas;
        return qint64(1);
    });
    // Removes the picker on every way out, a failed ASSERT included. Declared after the locals the
    // picker captures and before the window, it is destroyed after the window but while those
    // locals still exist.
    struct Desfaz {
        ~Desfaz() { DefineEscolhaAtendimento({}); }
    } desfaz;
    TCad_PVWindow w;
    w.show();
    espera();
    w.findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
    QPushButton *mapa = nullptr;
    // The button is found by its caption, among all the buttons of the window.
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == u"Busca pelo Mapa de Ocupação")
            mapa = b;
    ASSERT_NE(mapa, nullptr);
    mapa->click();
    EXPECT_EQ(escolhas, 1);
    // The picker must receive the request window itself as its owner, not the button or a page
    // inside it.
    EXPECT_EQ(dono, &w);
    EXPECT_EQ(w.logica()->PV1.fieldByName("CODIGOINT").asInteger(), 1);
}

// A cost centre opened on another workstation while the screen stays open is offered once the
// screen is activated again.
TEST_F(TCad_PVWindowTest, ActivationReadsTheCostCentresAgainByName)
{
    TCad_PVWindow w;
    w.show();
    espera();
    auto *nomes = w.findChild<QComboBox *>("bd_CCusto");
    ASSERT_NE(nomes, nullptr);
    // The name must be missing at first, or finding it later would not show that the list was read
    // again.
    EXPECT_EQ(nomes->findText("AAA ALA NOVA"), -1);
    executa(a.dbs.zelva(), "INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES (0, 'AAA ALA NOVA', 'S')", {});
    QEvent ativa(QEvent::WindowActivate);
    // The activation is sent by hand, so the test does not depend on the window system or on
    // another window taking the focus.
    QApplication::sendEvent(&w, &ativa);
    EXPECT_GE(nomes->findText("AAA ALA NOVA"), 0);
}

// The screen of the other installation's requests looks products up in that installation's
// catalogue.
class TCad_PVWindowExternoTest : public AmbientePedido {
protected:
    void SetUp() override
    {
        // Set before the base SetUp runs, so that the login for the other installation is already
        // in place when the environment is built. It reuses the user and password of this
        // installation's database.
        a.sgbd_extra = QStringLiteral("usuarioext=%1\nsenhaext=%2").arg(a.dbs.zelva().user(), a.dbs.zelva().password());
        AmbientePedido::SetUp();
        parametroEmpresa(QStringLiteral("bdpedido"), outra.path("zelva"));
        parametroEmpresa(QStringLiteral("MatMedExterno"), outra.path("fatura"));
    }
    void TearDown() override
    {
        AmbientePedido::TearDown();
        // `outra` is a member and is destroyed after TearDown, so the connections to its databases
        // are closed here while those still exist.
        a.dados->ZelvaExterno().disconnect();
        a.dados->FaturaExterno().disconnect();
    }

    // A second set of demo databases, which plays the other installation.
    TestDatabases outra{TestDatabases::Content::Demo};
};

TEST_F(TCad_PVWindowExternoTest, TheProductLookupIsTheOtherInstallations)
{
    ConsultaFixa consulta;
    // The same steps run with Tag 0 and Tag 1, and the kind of lookup asked for is the sole
    // difference expected: Produtos for 0, ProdutosExterno for 1.
    for (const int tag : {0, 1}) {
        TCad_PVWindow w;
        // The property is set before prepara, so that the window is prepared with the right Tag.
        w.setProperty("Tag", tag);
        w.prepara();
        w.show();
        espera();
        ASSERT_NE(w.logica(), nullptr) << a.prompter.texts().join(u'|').toStdString();
        auto *itens = w.findChild<DBGrid *>("DBGridItens");
        ASSERT_NE(itens, nullptr);
        // Emits the signal of the cell's button directly, which asks for the lookup without having
        // to open the cell.
        emit itens->buttonClicked(QStringLiteral("CODIGO"));
    }
    // An ASSERT, since the two entries are read by index next. Their order is that of the loop.
    ASSERT_EQ(consulta.pedidos.size(), 2u);
    EXPECT_EQ(consulta.pedidos[0].kind, QStringLiteral("Produtos"));
    EXPECT_EQ(consulta.pedidos[1].kind, QStringLiteral("ProdutosExterno"));
}

// A line with its product and quantity typed, F1 looks up another product and Esc leaves the
// lookup: the line is still the one being typed, neither saved nor refused behind the lookup.
TEST_F(TCad_PVWindowTest, ALookupOpenedFromALineBeingTypedNeitherSavesNorRefusesIt)
{
    ListaDeConsulta lista(QStringLiteral("zelva"), QStringLiteral("SELECT NUMERO, A_NOME FROM PRODUTOS"),
                          QStringLiteral("NUMERO"), QStringLiteral("A_NOME"));
    TCad_PVWindow w;
    w.resize(1200, 800);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TCad_PV &l = *w.logica();
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(l.PV1.state(), Dataset::State::Insert);
    auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    QTest::mouseClick(cc, Qt::LeftButton);
    QTest::keyClicks(cc, QStringLiteral("8"));
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem")), Qt::LeftButton);
    espera();
    ASSERT_EQ(l.PV2.state(), Dataset::State::Insert) << a.prompter.texts().join(u'|').toStdString();
    const QString produto = le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS").toString();
    QTest::keyClicks(QApplication::focusWidget(), produto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    espera();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    espera();
    auto *itens = w.findChild<DBGrid *>(QStringLiteral("DBGridItens"));
    // After the second Tab the grid has the focus with the line still in Insert, which is the
    // situation F1 has to be pressed in.
    ASSERT_EQ(QApplication::focusWidget(), itens);
    ASSERT_EQ(l.PV2.state(), Dataset::State::Insert);
    a.prompter.shown.clear();

    // Starts at a state the line cannot be mistaken for, so if the lookup never opened the
    // comparison with Insert would fail.
    Dataset::State durante = Dataset::State::Inactive;
    // Notes the state of the line at the moment the lookup opens. Checking after it closes would
    // not be enough, as a line posted and begun again in between would look the same.
    lista.aoAbrir = [&] { durante = l.PV2.state(); };
    QTest::keyClick(itens, Qt::Key_F1);
    espera();
    ASSERT_EQ(lista.aberturas, 1);
    EXPECT_EQ(durante, Dataset::State::Insert) << "the line was saved as the lookup opened";
    EXPECT_EQ(l.PV2.state(), Dataset::State::Insert);
    // The database is asked as well, as a row written behind the lookup would not show in the
    // dataset's state.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N", {{"N", l.PedidoMostrado()}}), 0);
    EXPECT_EQ(a.prompter.texts(), QStringList());
}

// Another workstation deletes the request shown; the user clicks Imprimir: told it was
// deleted there (not that it has no item), and nothing is printed.
TEST_F(TCad_PVWindowTest, PrintingARequestDeletedElsewherePrintsNothingAndSaysSo)
{
    const qint64 n = criaPedido(NovoPedido{});
    TCad_PVWindow w;
    w.resize(1200, 800);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TCad_PV &l = *w.logica();
    ASSERT_TRUE(l.MostraPedido(n));
    espera();
    int impressos = 0;
    // Takes the place of the real printing and counts the calls, so nothing reaches a printer.
    l.ImprimePedido = [&impressos](qint64, bool, bool) { ++impressos; };
    // The rows are deleted directly in the database, the header last. The window is not told, so
    // it still shows the request when Imprimir is clicked.
    executa(a.dbs.zelva(), QStringList{QStringLiteral("DELETE FROM PV2 WHERE NUMERO = %1").arg(n),
                                       QStringLiteral("DELETE FROM PV3 WHERE NUMERO = %1").arg(n),
                                       QStringLiteral("DELETE FROM PV1 WHERE NUMERO = %1").arg(n)});
    a.prompter.shown.clear();
    QTest::mouseClick(w.findChild<BarraCadastro *>()->botao(AcoesCadastro::Imprimir), Qt::LeftButton);
    espera();
    EXPECT_EQ(impressos, 0);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Pedido nº %1 foi excluído em outra estação.\rImpossível alterar.").arg(n)});
}

// Another workstation prints the request shown; the user keys a new line, or a new quantity on
// the stored one, and saves: refused; OK and Esc: the screen shows the lines as stored, and
// deleting the stored line then deletes that line.
TEST_F(TCad_PVWindowTest, ALineRefusedOnARequestPrintedElsewhereLeavesTheStoredLinesShown)
{
    const QString produto = le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS").toString();
    // Each round has its own request and window, so the printed mark and the refused line of the
    // first do not reach the second.
    for (const bool nova : {true, false}) {
        SCOPED_TRACE(nova ? "linha nova" : "quantidade alterada");
        const qint64 n = criaPedido(NovoPedido{});
        // LIST joins the quantities of all the lines with commas, so one comparison checks both
        // their number and their values: "2" means one line of 2, while a second line that slipped
        // in would read something like "2,7".
        auto gravadas = [&] {
            return le(a.dbs.zelva(), QStringLiteral("SELECT LIST(CAST(QUANTIDADE AS INTEGER)) FROM PV2 WHERE NUMERO = %1").arg(n))
                .toString();
        };
        TCad_PVWindow w;
        w.resize(1200, 800);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        TCad_PV &l = *w.logica();
        ASSERT_TRUE(l.MostraPedido(n));
        espera();
        auto *itens = w.findChild<DBGrid *>(QStringLiteral("DBGridItens"));
        ASSERT_NE(itens, nullptr);
        // Marked as printed after the window has loaded the request, so the screen still takes it
        // as open and lets the line be keyed.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PV1 SET IMPRESSO = 'S' WHERE NUMERO = %1").arg(n));

        if (nova) {
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem")), Qt::LeftButton);
            espera();
            QTest::keyClicks(QApplication::focusWidget(), produto);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            espera();
        } else {
            itens->setFocus();
            // Goes to the quantity of the first row, the stored line, where F2 then opens the cell
            // for editing.
            itens->setCurrentIndex(itens->model()->index(0, itens->datasetModel()->columnOf(QStringLiteral("QUANTIDADE"))));
            espera();
            QTest::keyClick(itens, Qt::Key_F2);
            espera();
        }
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        // Selects the old quantity first, so that the 7 replaces the 2 and does not make 27 or 72
        // of it.
        QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(foco, QStringLiteral("7"));
        QTest::keyClick(foco, Qt::Key_Tab);
        espera();
        a.prompter.shown.clear();
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoGravarItem")), Qt::LeftButton);
        espera();
        EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Não é possivel fazer edição com a solicitação travada.")});
        // Closing the message or the editor may leave no widget with the focus, and then Esc goes
        // to the grid.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : itens, Qt::Key_Escape);
        espera();

        EXPECT_EQ(gravadas(), QStringLiteral("2"));
        EXPECT_EQ(l.PV2.state(), Dataset::State::Browse);
        // Both rounds end alike: the new line is gone from the grid, which falls back to one row,
        // and the changed quantity goes from 7 back to the stored 2.
        EXPECT_EQ(itens->model()->rowCount(), 1);
        EXPECT_EQ(l.PV2.fieldByName("QUANTIDADE").asInteger(), 2);
        EXPECT_EQ(w.findChild<BarraCadastro *>()->Estado()->text(), QStringLiteral("Navegando..."));
    }
}
