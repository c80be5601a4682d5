// The generic register form over a small register of the test's stock database: access and
// rights, navigation by key, go to code, audit stamps, deletion with a reason and the list.

#include "shell/CadastroTeste.h"

#include "core/ServicosExternos.h"
#include "data/DbError.h"
#include "ui/TFormPadraoWindow.h"
#include "ui/NavegadorWindow.h"
#include "ui/TMostraMapaWindow.h"
#include "support/HttpStub.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace {

// Gives each test its own database environment and builds the form on request, so that a test can
// prepare rights and rows before the form exists. Closing is observed through a signal, as there
// is no window here.
class TFormPadraoTest : public ::testing::Test {
protected:
    // Sets the current user before creating the form, because the rights depend on it. A second
    // call replaces the form and leaves the earlier reference dangling.
    TCadTeste &form(const QString &usuario = QStringLiteral("1"))
    {
        amb.a.ctx.UsuarioEmUso = usuario;
        m_form = std::make_unique<TCadTeste>(amb.a.sgbd->TransZelva());
        QObject::connect(m_form.get(), &TFormPadrao::fechar, [this] { ++fechamentos; });
        return *m_form;
    }

    AmbienteCadastro amb;
    // Refers into `amb`, so it must stay declared after it.
    ScriptedPrompter &prompter = amb.a.prompter;
    // Counts the form's requests to close. The form remains usable after one, which the tests use
    // to check that it still refuses changes.
    int fechamentos = 0;
    // Declared last so that it is destroyed first, while the transaction it was given and the
    // counter its signal updates still exist.
    std::unique_ptr<TCadTeste> m_form;
};

TEST_F(TFormPadraoTest, UserWithoutRightsRowIsRefusedAndTheFormCloses)
{
    // User 3 has no row of rights, and unlike user 1 is not an administrator.
    TCadTeste &f = form(QStringLiteral("3"));
    EXPECT_FALSE(f.CarregaForm());
    EXPECT_EQ(fechamentos, 1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(prompter.shown[0].text, "Seu usuário nao tem acesso a esse módulo");
    // Every change is refused on the closing window.
    EXPECT_FALSE(f.PodeIncluir || f.PodeAlterar || f.PodeExcluir || f.PodeImprimir);
    // The refusal shows its message and then throws, which stops the insertion before the dataset
    // leaves Browse.
    EXPECT_THROW(f.Tabela.append(), SilentAbort);
    EXPECT_EQ(prompter.texts().last(), "Seu usário não tem permissão para realizar essa operação");
    EXPECT_EQ(f.Tabela.state(), Dataset::State::Browse);
}

TEST_F(TFormPadraoTest, AdministratorHasEveryRightWithoutRowAndTheProgramIsRegistered)
{
    TCadTeste &f = form(QStringLiteral("1"));
    EXPECT_TRUE(f.CarregaForm());
    EXPECT_TRUE(f.PodeIncluir && f.PodeAlterar && f.PodeExcluir && f.PodeImprimir);
    EXPECT_EQ(f.chave(), 1500) << "opens on the last record";
    // Loading the form also registers the program by its title. The check reads the table through
    // its own transaction; without the row the value would be empty and not "F".
    Transaction tr(amb.a.dbs.fatura());
    Query q(tr);
    q.setSql("SELECT RELATORIO FROM PROGRAMAC WHERE PROGRAMA = 'Cadastro de Teste'");
    EXPECT_EQ(q.singleValue().toString(), "F");
}

TEST_F(TFormPadraoTest, RightsComeFromTheUsersRow)
{
    // The letters stand for insert, change, delete and print in that order, so SNNS allows the
    // first and the last.
    amb.direito(2, "SNNS");
    TCadTeste &f = form(QStringLiteral("2"));
    ASSERT_TRUE(f.CarregaForm());
    EXPECT_TRUE(f.PodeIncluir);
    EXPECT_FALSE(f.PodeAlterar);
    EXPECT_FALSE(f.PodeExcluir);
    EXPECT_TRUE(f.PodeImprimir);
    // The right is enforced twice: the action is disabled, and the dataset refuses an edit that
    // starts without going through the action.
    EXPECT_FALSE(f.Acoes.habilitada(AcoesCadastro::Alterar));
    EXPECT_THROW(f.Tabela.edit(), SilentAbort);
    EXPECT_EQ(prompter.texts().last(), "Seu usário não tem permissão para realizar essa operação");
    EXPECT_EQ(f.Tabela.state(), Dataset::State::Browse);
}

TEST_F(TFormPadraoTest, EveryLoadChecksTheAccessAgain)
{
    amb.direito(2, "SSSS");
    TCadTeste &f = form(QStringLiteral("2"));
    ASSERT_TRUE(f.CarregaForm());
    EXPECT_TRUE(f.PodeAlterar);
    // Withdrawn by another workstation while the screen is open: the next activation refuses.
    amb.a.dbs.fatura().executeImmediate("DELETE FROM ACESSOSC WHERE OPERADOR = 2");
    // The rights come from a dataset that is already open and still holds the deleted row, so it
    // is reopened before the form loads again.
    amb.a.dados->Acesso().close();
    amb.a.dados->Acesso().open();
    EXPECT_FALSE(f.CarregaForm());
    EXPECT_EQ(fechamentos, 1);
    // A single message in total, so the first load, made while the right existed, raised none.
    EXPECT_EQ(prompter.texts(), QStringList{"Seu usuário nao tem acesso a esse módulo"});
    EXPECT_FALSE(f.PodeAlterar) << "the closing window refuses every change";
    EXPECT_THROW(f.Tabela.edit(), SilentAbort);
}

TEST_F(TFormPadraoTest, NavigationStepsOverGapsWithinTheWindowAndWarnsAtBothEnds)
{
    TCadTeste &f = form();
    ASSERT_TRUE(f.CarregaForm());
    const QString inicio = "Atenção vc Já esta no Inicio do Arquivo";
    const QString fim = "Atenção vc Já esta no Final do Arquivo";
    // Each case gives a starting key, an action, the key expected afterwards and the warning,
    // empty when none is due. The records are 1, 2, 3, 5 and 1500. Going forward from 3 skips the
    // missing 4 and lands on 5, while going back from 1500 would need a step of 1495, beyond the
    // window, and so warns instead.
    struct Caso {
        int de;
        AcoesCadastro::Acao acao;
        int para;
        QString aviso;
    } casos[] = {
        {1500, AcoesCadastro::Primeiro, 1, {}},
        {1, AcoesCadastro::Anterior, 1, inicio},
        {1, AcoesCadastro::Proximo, 2, {}},
        {3, AcoesCadastro::Proximo, 5, {}},
        {5, AcoesCadastro::Anterior, 3, {}},
        // The nearest lower key is 1495 below: outside the window of 1000.
        {1500, AcoesCadastro::Anterior, 1500, inicio},
        {1500, AcoesCadastro::Proximo, 1500, fim},
        // The generator stands on a key never used: the newest key within the window.
        {2, AcoesCadastro::Ultimo, 1500, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "from " << c.de << " action " << AcoesCadastro::nome(c.acao).toStdString());
        // Every case sets its own starting record, so the cases do not depend on their order.
        ASSERT_TRUE(f.LocalizaRegistro(QString::number(c.de)));
        // Leaves only the messages of the action under test.
        prompter.shown.clear();
        ASSERT_DB(f.Acoes.executa(c.acao));
        EXPECT_EQ(f.chave(), c.para);
        EXPECT_EQ(prompter.texts(), c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Warning);
        }
    }
}

TEST_F(TFormPadraoTest, EmptyTableTakesTheCurrentKeyAsZero)
{
    amb.a.dbs.zelva().executeImmediate("DELETE FROM CADTESTE");
    TCadTeste &f = form();
    ASSERT_TRUE(f.CarregaForm());
    EXPECT_TRUE(f.Tabela.isEmpty());
    // With no record the current key counts as 0, so nothing lies below it and the usual warning
    // appears instead of a failure.
    f.Acoes.executa(AcoesCadastro::Anterior);
    EXPECT_EQ(prompter.texts(), QStringList{"Atenção vc Já esta no Inicio do Arquivo"});
}

TEST_F(TFormPadraoTest, GoToCodeBindsTheTypedTextSoQuotesFindNothingAndBreakNothing)
{
    TCadTeste &f = form();
    ASSERT_TRUE(f.CarregaForm());
    ASSERT_TRUE(f.LocalizaRegistro("3"));
    // The first two texts would match every row or delete the table if they were pasted into the
    // SQL. "abc" is not a number and 99 is a number without a record. All four must end alike: one
    // message and record 3 back on screen.
    for (const QString typed : {"1' OR '1'='1", "2'; DELETE FROM CADTESTE; --", "abc", "99"}) {
        SCOPED_TRACE(typed.toStdString());
        prompter.shown.clear();
        prompter.inputs = {typed};
        ASSERT_DB(f.Acoes.executa(AcoesCadastro::BuscaCodigo));
        EXPECT_EQ(prompter.asked.back().caption, "Ir Para");
        EXPECT_EQ(prompter.asked.back().prompt, "Codigo...");
        EXPECT_EQ(prompter.texts(), QStringList{"Registro não Encontrado."});
        EXPECT_EQ(f.chave(), 3) << "the previous record is shown again";
    }
    // All five records are still there, so the DELETE inside the second text was not run.
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CADTESTE").toInt(), 5);

    prompter.shown.clear();
    prompter.inputs = {QStringLiteral("5")};
    f.Acoes.executa(AcoesCadastro::BuscaCodigo);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(f.chave(), 5);

    prompter.inputs = {QString()};
    f.Acoes.executa(AcoesCadastro::BuscaCodigo);
    EXPECT_EQ(f.chave(), 5) << "an empty answer does nothing";
}

TEST_F(TFormPadraoTest, SearchComplementIsBoundNotPasted)
{
    // The doubled quote is SQL's way to write one apostrophe, so the stored name contains a single
    // one.
    amb.a.dbs.zelva().executeImmediate("UPDATE CADTESTE SET NOME = 'D''AVILA' WHERE CODIGO = 2");
    TCadTeste &f = form();
    // The extra condition names a parameter and its value is given separately. Pasted into the
    // text, the apostrophe in the value would end the literal early.
    f.ComplementoBusca = QStringLiteral("AND NOME = :NOME");
    f.ValoresBusca = {{QStringLiteral("NOME"), QStringLiteral("D'AVILA")}};
    ASSERT_TRUE(f.CarregaForm());
    EXPECT_TRUE(f.LocalizaRegistro("2"));
    // Record 3 exists but has another name, which proves that the condition takes part in the
    // search.
    EXPECT_FALSE(f.LocalizaRegistro("3"));
}

TEST_F(TFormPadraoTest, InsertAndEditStampTheAuditColumns)
{
    TCadTeste &f = form(QStringLiteral("1"));
    ASSERT_TRUE(f.CarregaForm());
    // Two seconds of slack let a stored time without fractions pass: a save at 5.9 seconds kept as
    // 5 is still later than 3.9.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    f.Acoes.executa(AcoesCadastro::Incluir);
    ASSERT_EQ(f.Tabela.state(), Dataset::State::Insert);
    EXPECT_EQ(f.Acoes.estado(), "Incluindo...");
    // The key does not follow from the highest record, which would give 1501. It is known before
    // the save, and the saved record must keep it.
    EXPECT_EQ(f.Tabela.fieldByName("CODIGO").asInteger(), 1503) << "the expected key";
    f.Tabela.fieldByName("NOME").setAsString("NOVO");
    ASSERT_DB(f.Acoes.executa(AcoesCadastro::Salvar));
    const int novo = f.chave();
    EXPECT_EQ(novo, 1503);
    const QString onde = QStringLiteral(" FROM CADTESTE WHERE CODIGO = %1").arg(novo);
    // Committed at once: another connection sees it.
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT USER1" + onde).toInt(), 1);
    EXPECT_GE(le(amb.a.dbs.zelva(), "SELECT DATAUSER1" + onde).toDateTime(), antes);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT IP1" + onde).toString(), "10.1.2.3");
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT VERSAO1" + onde).toString(), "Estoque-2.3.4");
    // An insertion fills the first set of audit columns and leaves the second empty.
    EXPECT_TRUE(le(amb.a.dbs.zelva(), "SELECT USER2" + onde).isNull());

    // A different machine address for the second save lets the two stamps be told apart.
    amb.a.ctx.IPMaquina = QStringLiteral("10.9.9.9");
    f.Acoes.executa(AcoesCadastro::Alterar);
    EXPECT_EQ(f.Acoes.estado(), "Editando...");
    f.Tabela.fieldByName("NOME").setAsString("MUDADO");
    ASSERT_DB(f.Acoes.executa(AcoesCadastro::Salvar));
    EXPECT_EQ(f.Acoes.estado(), "Navegando...");
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT USER2" + onde).toInt(), 1);
    EXPECT_GE(le(amb.a.dbs.zelva(), "SELECT DATAUSER2" + onde).toDateTime(), antes);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT IP2" + onde).toString(), "10.9.9.9");
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT VERSAO2" + onde).toString(), "Estoque-2.3.4");
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT IP1" + onde).toString(), "10.1.2.3") << "creation stamps stay";
}

TEST_F(TFormPadraoTest, AuditShowsTheStampedColumnsOfTheRecord)
{
    TCadTeste &f = form(QStringLiteral("1"));
    ASSERT_TRUE(f.CarregaForm());
    EXPECT_TRUE(f.Acoes.visivel(AcoesCadastro::Auditoria));
    // A record nobody stamped: nothing to show, and the action ends there.
    EXPECT_THROW(f.Acoes.executa(AcoesCadastro::Auditoria), SilentAbort);
    EXPECT_EQ(prompter.texts(), QStringList{"Sem dados da auditoria do Registro!"});

    // Saving without changing a field is enough to stamp the record as altered.
    f.Acoes.executa(AcoesCadastro::Alterar);
    f.Acoes.executa(AcoesCadastro::Salvar);
    prompter.shown.clear();
    f.Acoes.executa(AcoesCadastro::Auditoria);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const QString &texto = prompter.shown[0].text;
    EXPECT_TRUE(texto.contains("Responsável pela ultima alteração: 1 - ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Ip da máquina da alteração:10.1.2.3")) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("Versão na alteração:Estoque-2.3.4")) << texto.toStdString();

    // With UsuarioCriacao empty, the audit action is hidden after the next load.
    f.UsuarioCriacao.clear();
    f.CarregaForm();
    EXPECT_FALSE(f.Acoes.visivel(AcoesCadastro::Auditoria));
}

TEST_F(TFormPadraoTest, DeletionAsksConfirmationAndAMandatoryReason)
{
    TCadTeste &f = form();
    ASSERT_TRUE(f.CarregaForm());
    ASSERT_TRUE(f.LocalizaRegistro("3"));

    // "No": nothing changes and no reason is asked.
    prompter.answers = {Prompter::mrNo};
    ASSERT_DB(f.Acoes.executa(AcoesCadastro::Excluir));
    EXPECT_EQ(prompter.texts(), QStringList{"Excluir Registro?"});
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(f.Tabela.state(), Dataset::State::Browse);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CADTESTE").toInt(), 5);
    // The confirmation comes before the record is put in edit, so a "No" leaves no alteration
    // stamp behind.
    EXPECT_TRUE(le(amb.a.dbs.zelva(), "SELECT USER2 FROM CADTESTE WHERE CODIGO = 3").isNull());

    // Yes without a reason: refused, the record stays in editing.
    prompter.shown.clear();
    prompter.answers = {Prompter::mrYes};
    // An empty text counts as no reason given.
    prompter.inputs = {QString()};
    EXPECT_THROW(f.Acoes.executa(AcoesCadastro::Excluir), SilentAbort);
    EXPECT_EQ(prompter.asked.back().caption, "Informe um motivo para exclusão");
    EXPECT_EQ(prompter.asked.back().prompt, "Motivo");
    EXPECT_EQ(prompter.texts().last(), "É obrigatório informar um motivo para exclusão");
    // The reason is asked for after the edit has started, so a refusal leaves the record in edit,
    // and Cancelar is needed to return to browsing before the next attempt.
    EXPECT_EQ(f.Tabela.state(), Dataset::State::Edit);
    f.Acoes.executa(AcoesCadastro::Cancelar);
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CADTESTE").toInt(), 5);

    // Yes with a reason: gone, and the screen shows the last record.
    prompter.answers = {Prompter::mrYes};
    prompter.inputs = {QStringLiteral("duplicado")};
    ASSERT_DB(f.Acoes.executa(AcoesCadastro::Excluir));
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CADTESTE WHERE CODIGO = 3").toInt(), 0);
    // The form goes to the last record and not to 5, the next neighbour of the deleted one.
    EXPECT_EQ(f.chave(), 1500);
}

TEST_F(TFormPadraoTest, DeletionNeedsTheEditRightToo)
{
    // Grants deletion alone. As deleting first puts the record in edit, the lack of the change
    // right is enough to stop it.
    amb.direito(2, "NNSN");
    TCadTeste &f = form(QStringLiteral("2"));
    ASSERT_TRUE(f.CarregaForm());
    // These answers would carry the deletion through, so what stops it is the missing right and
    // not a missing reply.
    prompter.answers = {Prompter::mrYes};
    prompter.inputs = {QStringLiteral("duplicado")};
    EXPECT_THROW(f.Acoes.executa(AcoesCadastro::Excluir), SilentAbort);
    EXPECT_EQ(prompter.texts().last(), "Seu usário não tem permissão para realizar essa operação");
    EXPECT_EQ(le(amb.a.dbs.zelva(), "SELECT COUNT(*) FROM CADTESTE").toInt(), 5);
}

TEST_F(TFormPadraoTest, ListTitleClickOrdersByTheColumnAndFlipsTheDirection)
{
    TCadTeste &f = form();
    ASSERT_TRUE(f.CarregaForm());
    // The list page is shown by default, while the map page stays hidden because this form names
    // no address columns.
    EXPECT_TRUE(f.paginaListagemVisivel());
    EXPECT_FALSE(f.paginaImagensVisivel());
    EXPECT_FALSE(f.paginaMapaVisivel());
    // The list's SQL is kept in lines: the query at 0, the order at 1 and the direction at 2. A
    // click replaces the last two, and the first one already flips to DESC.
    f.OrdenaLista("CADTESTE.NOME");
    EXPECT_EQ(f.ListaDados.selectSql().mid(1), (QStringList{"ORDER BY CADTESTE.NOME", "DESC"}));
    EXPECT_EQ(f.ListaDados.fieldByName("NOME").asString(), "NOME 5");
    f.OrdenaLista("CADTESTE.NOME");
    EXPECT_EQ(f.ListaDados.selectSql().at(2), "ASC");
    EXPECT_EQ(f.ListaDados.fieldByName("NOME").asString(), "NOME 1");
    // Writes the direction in lower case to show what the flip does with a value it does not set
    // itself.
    f.ListaDados.selectSql()[2] = QStringLiteral("desc");
    f.OrdenaLista("CADTESTE.CODIGO");
    EXPECT_EQ(f.ListaDados.selectSql().at(2), "ASC") << "anything but ASC sorts ascending";

    f.ListaDados.locate("CODIGO", 2);
    // Takes the row on which the list stands and brings that record into the form.
    f.ListaEscolhida();
    EXPECT_EQ(f.chave(), 2);
}

// A register whose descendant names its address columns shows the page "Mapa"; showing it
// opens the map of the record's street, district, city and postal code in the frame's browser.
TEST_F(TFormPadraoTest, MapPageOpensTheRecordsMapInTheFramesBrowser)
{
    amb.a.dbs.zelva().executeImmediate(
        "ALTER TABLE CADTESTE ADD RUA VARCHAR(40), ADD BAIRRO VARCHAR(30), ADD CIDADE VARCHAR(30), ADD UF CHAR(2), "
        "ADD CEP VARCHAR(8), ADD NUMERO VARCHAR(6)");
    // Record 1500 is the one on which the form opens, so it is the one that gets the address.
    amb.a.dbs.zelva().executeImmediate(
        "UPDATE CADTESTE SET RUA = 'RUA DIREITA', BAIRRO = 'CENTRO', CIDADE = 'FEIRA DE SANTANA', UF = 'BA', "
        "CEP = '44001000', NUMERO = '7' WHERE CODIGO = 1500");
    // The route asked for further down starts at this company's address.
    amb.a.dados->MudaEmpresa(1);
    amb.a.ctx.UsuarioEmUso = QStringLiteral("1");
    // The map service of config.ini, a stand-in on loopback.
    HttpStub servico;
    servico.responde(200, "<html><head><title>Mapa</title></head><body>mapa</body></html>", "text/html");
    // Written before the window exists, so the map requests go to the local stub and not to a
    // public service.
    amb.a.ctx.IniConfig()->writeString(QStringLiteral("mapas"), QStringLiteral("servidor"), servico.url());
    QStringList abertos;
    // Records addresses that would be opened outside the program. The list must stay empty to the
    // end.
    DefineAbridorEnderecos([&abertos](const QString &e) { abertos << e; });
    // Tells the generic form window how to fill its map page.
    TFormPadraoWindow::mostraMapa = &TMostraMapaWindow::MostraNaPagina;
    auto *logica = new TCadTeste(amb.a.sgbd->TransZelva());
    // These hold column names and not values. Naming them is what makes the map page appear, so
    // they are set before the window loads.
    logica->Endereco = QStringLiteral("RUA");
    logica->Bairro = QStringLiteral("BAIRRO");
    logica->Cidade = QStringLiteral("CIDADE");
    logica->UF = QStringLiteral("UF");
    logica->Cep = QStringLiteral("CEP");
    logica->Numero = QStringLiteral("NUMERO");
    {
        // The inner scope destroys the window and its browser before the hooks are cleared and
        // while the stub server is still alive.
        TFormPadraoWindow w(logica);
        w.CarregaForm();
        w.resize(800, 500);
        w.show();
        QWidget *mapa = w.findChild<QWidget *>(QStringLiteral("tsMapa"));
        ASSERT_NE(mapa, nullptr);
        ASSERT_TRUE(w.PC_Principal()->isTabVisible(w.PC_Principal()->indexOf(mapa)));
        // Bringing the page to the front is what loads the map.
        w.PC_Principal()->setCurrentWidget(mapa);
        auto *frame = mapa->findChild<TMostraMapaWindow *>();
        ASSERT_NE(frame, nullptr);
        // The house number reaches the frame but is not part of the search address checked next.
        EXPECT_EQ(frame->logica().Numero, "7");
        // The postal code 44001000 is written as 44001.000 in the address.
        EXPECT_EQ(frame->WebBrowser1()->endereco().toString(),
                  servico.url() + QStringLiteral("/maps?q=BRASIL;FEIRA DE SANTANA - BA;RUA DIREITA;CENTRO;44001.000"));
        // Empty means that loading has not finished, so a timeout can be told apart from a load
        // that ended with false.
        std::optional<bool> carregou;
        QObject::connect(frame->WebBrowser1(), &NavegadorWindow::carregou, frame,
                         [&carregou](bool ok) { carregou = ok; });
        QElapsedTimer relogio;
        relogio.start();
        while (!carregou && relogio.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(carregou, std::optional<bool>(true));
        // Must hold before front() is called, which is undefined on an empty container.
        ASSERT_FALSE(servico.pedidos().empty());
        // The same address as the server received it, with spaces sent as %20.
        EXPECT_EQ(servico.pedidos().front().alvo,
                  "/maps?q=BRASIL;FEIRA%20DE%20SANTANA%20-%20BA;RUA%20DIREITA;CENTRO;44001.000");
        // The route starts at the company's address.
        frame->BtComoChegar()->click();
        // In the route the spaces become plus signs, and the company's address comes first as the
        // start, followed by the record's as the destination.
        const QString rota = frame->WebBrowser1()->endereco().toString();
        EXPECT_TRUE(rota.contains(QStringLiteral("saddr=30140.002,BELO+HORIZONTE+MG,AVENIDA+BRASIL;CENTRO,BRASIL")))
            << rota.toStdString();
        EXPECT_TRUE(rota.contains(QStringLiteral("&daddr=44001.000,FEIRA+DE+SANTANA+BA,RUA+DIREITA,BRASIL")));
        EXPECT_TRUE(abertos.isEmpty()) << "the map is shown inside the program";
        // Saves a picture of the window when the variable names a folder. The outcome of the test
        // does not depend on it.
        if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
            w.grab().save(QDir(pasta).filePath(QStringLiteral("mapa.png")));
    }
    TFormPadraoWindow::mostraMapa = nullptr;
    // The opener refers to the local list `abertos`, so it is removed before that list goes out of
    // scope.
    DefineAbridorEnderecos(nullptr);
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
