/*
 * Drives the rights editor without its window over copies of the demo databases, and checks the
 * result mostly with separate SQL on the same database. Each test builds an Editor, picks who
 * receives the rights and where the programs come from, and then calls the method that grants,
 * removes, copies or mails them. The chosen pages, user, node and programs stay set in the editor
 * from one call to the next, so the order of the calls matters. Answers to questions are queued
 * before the call that asks them. Rows changed by SQL behind the editor reach its lists only after
 * it is activated again or the user is chosen again.
 */
#include "core/TDadosAmbiente.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "shell/TControleAcesso.h"
#include "support/SmtpSink.h"

#include <gtest/gtest.h>

namespace {

// A fixed clock handed to the editor, so the stamps it writes can be compared as exact text.
const QDateTime Momento(QDate(2025, 3, 14), QTime(9, 30));

// The rights editor over copies of the demo databases (users 1 ADMINISTRADOR, 2 MARIA
// FARMACÊUTICA with most programs, 3 JOÃO ENFERMAGEM with three), opened as the menu
// opens it, with user 1 logged in.
struct Editor {
    // The order counts: the databases must exist before the editor can take its transaction, and
    // the user and the clock are set before the first activation.
    Editor()
    {
        a.cria();
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        // Held by pointer because it can only be built once cria() has made the connection that
        // supplies the transaction.
        c = std::make_unique<TControleAcesso>(a.sgbd->TransFatura());
        c->Agora = [] { return Momento; };
        c->FormActivate();
    }

    // Counts rows, so it tells a right granted once (1) from a missing one (0) and a duplicate
    // (2). The program name is pasted between quotes, so it must not contain an apostrophe.
    int direitos(int usuario, const QString &programa)
    {
        return conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = %1 AND PROGRAMA = '%2'")
                         .arg(usuario)
                         .arg(programa));
    }

    // Declared before the editor and so destroyed after it; the editor works on a transaction that
    // belongs to this object.
    AmbienteDados a{TestDatabases::Content::Demo};
    std::unique_ptr<TControleAcesso> c;
};

} // namespace

TEST(TControleAcesso, ActivationRegistersItselfAndStandsOnTheThirteenthUserOrTheLast)
{
    Editor e;
    // The fixture has already activated the editor once, so its entry is removed to make the next
    // activation write it again.
    executa(e.a.dbs.fatura(), "DELETE FROM PROGRAMAC WHERE PROGRAMA = 'Controle de Acesso'");
    e.c->FormActivate();
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM PROGRAMAC WHERE PROGRAMA = 'Controle de Acesso' AND MENUHORIZONTAL = 3 "
                      "AND MENUVERTICAL = 5 AND SUBMENU = -1 AND RELATORIO = 'N'"),
              1);
    // Three users by name: the last one, MARIA FARMACÊUTICA.
    EXPECT_EQ(e.c->usuarioEscolhido(), 2);
    EXPECT_EQ(e.c->NomeDepartamento(), QStringLiteral("FARMÁCIA"));
    EXPECT_EQ(e.c->paginaDireita(), TControleAcesso::Direita::Arvore);
    // With the entry in place, another activation must find it and add no second one.
    e.c->FormActivate();
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM PROGRAMAC WHERE PROGRAMA = 'Controle de Acesso'"), 1);

    // Adds thirteen users to the three of the demo. The numbers are padded to two digits so that
    // the order by name is also the order by number: USUARIO 04 is the fourth, which makes the
    // thirteenth USUARIO 13.
    for (int i = 4; i <= 16; ++i)
        executa(e.a.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, DEPTO, ATIVO) "
                                 "VALUES ('0', 'USUARIO %1', 'U%1', 1, 'S')")
                      .arg(i, 2, 10, QChar(u'0')));
    e.c->FormActivate();
    // ADMINISTRADOR, JOÃO, MARIA, USUARIO 04 ... : the thirteenth is USUARIO 13.
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = %1").arg(e.c->usuarioEscolhido())).toString(),
              QStringLiteral("USUARIO 13"));

    // Leaving the code box with a valid number chooses that user and lists his five rights.
    e.c->SaiCodigo(QStringLiteral("3"));
    EXPECT_EQ(e.c->usuarioEscolhido(), 3);
    EXPECT_EQ(e.c->Acesso_Operador.recordCount(), 5);
    // Empty text, text that is no number and a number no user has all end the same way: no user
    // chosen and an empty list, not the rights of the user shown before.
    for (const char *nada : {"", "abc", "999"}) {
        e.c->SaiCodigo(QString::fromLatin1(nada));
        EXPECT_EQ(e.c->usuarioEscolhido(), -1) << nada;
        EXPECT_TRUE(e.c->Acesso_Operador.isEmpty()) << nada;
    }
}

TEST(TControleAcesso, GrantingAProgramAddsOneRowWithTheDefaultsAndNeverASecond)
{
    Editor e;
    // Registered with RELATORIO '0', to see what print right such a program is granted.
    executa(e.a.dbs.fatura(), "INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO, MENUHORIZONTAL, MENUVERTICAL, SUBMENU) "
              "VALUES ('Painel Sem Impressão', '0', 9, 9, -1)");
    e.c->EscolheUsuario(3);
    e.c->setPaginaDireita(TControleAcesso::Direita::Rotinas);
    // User 3 already has the first program and lacks the other two, so his five rights become
    // seven.
    e.c->ProgramasSelecionados = {QStringLiteral("Solicitação de Produtos"), QStringLiteral("Kits"),
                                  QStringLiteral("Painel Sem Impressão")};
    e.c->ColocarAcesso();
    // The same selection again: all three rights exist by now, so this call must add nothing.
    e.c->ColocarAcesso();

    EXPECT_EQ(e.direitos(3, "Solicitação de Produtos"), 1);
    EXPECT_EQ(le(e.a.dbs.fatura(), "SELECT INCLUIR FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = 'Solicitação de Produtos'").toString(), "S")
        << "an existing right is left as it was";
    EXPECT_EQ(e.direitos(3, "Kits"), 1);
    // Read by position: include, edit and delete are N, print is S, CACHES is N, and the 1 is the
    // logged-in user who granted the right. After the bar comes the moment given by the fixed
    // clock.
    EXPECT_EQ(le(e.a.dbs.fatura(), "SELECT INCLUIR || ALTERAR || EXCLUIR || IMPRIMIR || CACHES || USER1 || '|' || "
                   "CAST(DATA1 AS VARCHAR(30)) FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = 'Kits'").toString(),
              QStringLiteral("NNNSN1|2025-03-14 09:30:00.0000"));
    // The print right depends on the program: N for the one registered with RELATORIO '0', where
    // "Kits" got S.
    EXPECT_EQ(le(e.a.dbs.fatura(), "SELECT IMPRIMIR FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = 'Painel Sem Impressão'").toString(), "N");
    EXPECT_EQ(e.c->Acesso_Operador.recordCount(), 7);

    // Nobody chosen: refused before anything is written.
    e.c->EscolheUsuario(-1);
    // A program is selected, so the refusal can only come from the missing user.
    e.c->ProgramasSelecionados = {QStringLiteral("Fornecedores")};
    ScriptedPrompter &p = e.a.prompter;
    // The message is shown first and the exception then ends the operation without carrying any
    // text to show.
    EXPECT_THROW(e.c->ColocarAcesso(), SilentAbort);
    EXPECT_EQ(p.texts(), QStringList{"É necessário selecionar um usuário antes de atribuir direitos"});
    // User 2 is left out of the count; a row written for another operator would show up here.
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE PROGRAMA = 'Fornecedores' AND OPERADOR NOT IN (2)"), 0);
}

TEST(TControleAcesso, ProfilesTakeRightsTwiceButAUserGetsOnlyWhatHeLacks)
{
    Editor e;
    executa(e.a.dbs.fatura(), "INSERT INTO FUNCAO (NOME) VALUES ('ENFERMAGEM PLANTÃO')");
    // The profile was inserted behind the editor's back, so it is activated again to read it.
    e.c->FormActivate();
    ASSERT_EQ(e.c->Perfil.recordCount(), 1);
    // The left page decides who receives: with the profiles in front, ColocarAcesso writes to
    // PERFILAL for the current profile and not to ACESSOSC for a user.
    e.c->setPaginaEsquerda(TControleAcesso::Esquerda::Perfil);
    // A profile cannot be the source of its own rights, so this choice falls back to the menu
    // tree.
    e.c->setPaginaDireita(TControleAcesso::Direita::Perfil);
    EXPECT_EQ(e.c->paginaDireita(), TControleAcesso::Direita::Arvore) << "the profile page is not offered";
    e.c->setPaginaDireita(TControleAcesso::Direita::Rotinas);
    e.c->ProgramasSelecionados = {QStringLiteral("Solicitação de Produtos"), QStringLiteral("Kits")};
    e.c->ColocarAcesso();
    // Unlike a user, a profile accepts the same programs again: two programs granted twice give
    // four rows, two of them "Kits", with all five flags at S.
    e.c->ColocarAcesso();
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM PERFILAL WHERE PROGRAMA = 'Kits' AND INCLUIR = 'S' AND ALTERAR = 'S' "
                      "AND EXCLUIR = 'S' AND IMPRIMIR = 'S' AND CACHES = 'S'"),
              2);
    EXPECT_EQ(e.c->Perfil2.recordCount(), 4);
    // A profile right keeps one upper-case letter.
    e.c->Perfil2.first();
    e.c->Perfil2.edit();
    // Typed in lower case; the count below looks for the capital N in the database.
    e.c->Perfil2.fieldByName("EXCLUIR").setValue(QStringLiteral("n"));
    e.c->Perfil2.post();
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM PERFILAL WHERE EXCLUIR = 'N'"), 1);
    // Removes one right of the profile, which takes the four rows to three.
    e.c->RetirarAcesso();
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM PERFILAL"), 3);

    // A second profile, and one without a name is not saved.
    e.c->IncluirPerfil();
    // The refused post leaves the new record open, so the name can be filled in and the same
    // record posted without inserting again.
    EXPECT_THROW(e.c->Perfil.post(), SilentAbort);
    e.c->Perfil.fieldByName("NOME").setValue(QStringLiteral("ALMOXARIFE"));
    e.c->Perfil.post();
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM FUNCAO"), 2);
    // The cursor is on the profile just saved, which has no rights. What is applied to a user
    // comes from the current profile, so the first one is made current again.
    e.c->Perfil.locate("NOME", QStringLiteral("ENFERMAGEM PLANTÃO"));

    // Applied to JOÃO, who already has "Solicitação de Produtos": only "Kits" is added, with
    // the profile's include, edit and delete.
    e.c->setPaginaEsquerda(TControleAcesso::Esquerda::Usuarios);
    e.c->EscolheUsuario(3);
    e.c->setPaginaDireita(TControleAcesso::Direita::Perfil);
    // The profile now holds three rows for two programs, so one of them is repeated; the user must
    // still end with a single row for each.
    e.c->ColocarAcesso();
    EXPECT_EQ(e.direitos(3, "Solicitação de Produtos"), 1);
    EXPECT_EQ(e.direitos(3, "Kits"), 1);
    EXPECT_EQ(
        le(e.a.dbs.fatura(), "SELECT INCLUIR || ALTERAR || EXCLUIR || IMPRIMIR FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = 'Kits'").toString(),
        QStringLiteral("SSSS"));

    // A profile goes with its rights, once confirmed.
    ScriptedPrompter &p = e.a.prompter;
    // Taken in order, one for each call: the first deletion is declined and leaves both profiles,
    // the second goes ahead.
    p.answers = {Prompter::mrNo, Prompter::mrYes};
    e.c->ExcluirPerfil();
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM FUNCAO"), 2);
    e.c->ExcluirPerfil();
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Deseja excluir o perfil \"ENFERMAGEM PLANTÃO\" e os seus acessos?"));
    // One profile is left of two, and the three remaining rights went with the deleted one.
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM FUNCAO"), 1);
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM PERFILAL"), 0);
}

// A profile that cannot go (another station is changing it) keeps its rights: their delete is
// undone with it, not left pending for the editor's next commit to confirm.
TEST(TControleAcesso, AProfileThatCannotBeDeletedKeepsItsRights)
{
    Editor e;
    executa(e.a.dbs.fatura(), "INSERT INTO FUNCAO (NOME) VALUES ('ENFERMAGEM PLANTÃO')");
    e.c->FormActivate();
    e.c->setPaginaEsquerda(TControleAcesso::Esquerda::Perfil);
    e.c->setPaginaDireita(TControleAcesso::Direita::Rotinas);
    e.c->ProgramasSelecionados = {QStringLiteral("Kits")};
    e.c->ColocarAcesso();
    ASSERT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM PERFILAL"), 1);

    // A second transaction on the same database plays the other station.
    Transaction outra(e.a.dbs.fatura());
    Query trava(outra);
    // Changes no value, but the uncommitted update still holds the rows, so the editor's delete of
    // the profile runs into a conflict.
    trava.setSql(QStringLiteral("UPDATE FUNCAO SET NOME = NOME"));
    ASSERT_DB(trava.exec());
    e.a.prompter.answers = {Prompter::mrYes};
    // The user had confirmed, so the failure comes from the database and reaches the caller as it
    // is.
    EXPECT_THROW(e.c->ExcluirPerfil(), DbError);
    // Lets the rows go, so that nothing in the following save is held up by the other transaction.
    ASSERT_DB(outra.rollback());

    // The editor's next save commits its transaction.
    e.c->IncluirPerfil();
    e.c->Perfil.fieldByName("NOME").setValue(QStringLiteral("ALMOXARIFE"));
    // This commit would also confirm any delete still pending in the same transaction; the count
    // of rights would then be 0 and not 1.
    e.c->Perfil.post();
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM FUNCAO"), 2);
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM PERFILAL"), 1);
}

TEST(TControleAcesso, TheMenuTreeGrantsLeavesOrTheNodeItself)
{
    using Item = TControleAcesso::ItemMenu;
    // Each item has a text, a tag and its children. Items tagged -1 are left out together with
    // what they contain, and so are the separators and "Relatório Dinâmico", although their tag is
    // 0. Of the six items under the first menu three remain: "Produtos", "Tabelas" and "Um Filho",
    // with the ampersands removed.
    const std::vector<Item> menu = {
        {QStringLiteral("&Cadastros"),
         0,
         {{QStringLiteral("&Produtos"), 0, {}},
          {QStringLiteral("-"), 0, {}},
          {QStringLiteral("Relatório Dinâmico"), 0, {}},
          {QStringLiteral("Oculto"), -1, {}},
          {QStringLiteral("&Tabelas"),
           0,
           {{QStringLiteral("Grupo de Cli/For"), 0, {}},
            {QStringLiteral("-"), 0, {}},
            {QStringLiteral("Sem Tag"), -1, {}},
            {QStringLiteral("&Motivos de Compras"), 0, {}}}},
          {QStringLiteral("Um &Filho"), 0, {{QStringLiteral("Único"), 0, {}}}}}},
        {QStringLiteral("Escondido"), -1, {{QStringLiteral("Nada"), 0, {}}}},
    };
    Editor e;
    e.c->MontaArvore(menu);
    ASSERT_EQ(e.c->Arvore.size(), 1u);
    // A reference into the tree, good only as long as MontaArvore is not called again.
    const auto &raiz = e.c->Arvore.front();
    EXPECT_EQ(raiz.texto, QStringLiteral("Cadastros"));
    ASSERT_EQ(raiz.filhos.size(), 3u);
    // A node with several items stands for its items; the next check shows that a node with a
    // single item stands for itself.
    EXPECT_EQ(TControleAcesso::ProgramasDoNo(raiz.filhos[1]), (QStringList{"Grupo de Cli/For", "Motivos de Compras"}));
    EXPECT_EQ(TControleAcesso::ProgramasDoNo(raiz.filhos[2]), QStringList{"Um Filho"});
    // Asked from the root, the branch with one item gives "Único" and not "Um Filho": the
    // exception for a single item applies to the node asked about, not to the nodes found on the
    // way down.
    EXPECT_EQ(TControleAcesso::ProgramasDoNo(raiz),
              (QStringList{"Produtos", "Grupo de Cli/For", "Motivos de Compras", "Único"}));

    e.c->EscolheUsuario(3);
    // Each node is given as a path of positions from the top: {0, 1} is "Cadastros" and then
    // "Tabelas", {0, 2} is "Cadastros" and then "Um Filho". The positions count the items kept in
    // the tree, not those of the menu.
    for (const std::vector<int> &no : {std::vector<int>{0, 1}, std::vector<int>{0, 2}}) {
        e.c->NoSelecionado = no;
        // The right page is still the tree after activation, so the programs come from the
        // selected node.
        e.c->ColocarAcesso();
    }
    EXPECT_EQ(e.direitos(3, "Grupo de Cli/For"), 1);
    EXPECT_EQ(e.direitos(3, "Motivos de Compras"), 1);
    EXPECT_EQ(e.direitos(3, "Tabelas"), 0) << "a node with several items grants the items, not itself";
    EXPECT_EQ(e.direitos(3, "Um Filho"), 1) << "a node with one item grants itself";
    EXPECT_EQ(e.direitos(3, "Único"), 0);
}

TEST(TControleAcesso, ARightRefusedInABranchGoesToTheErrorPathAndTheOthersAreGranted)
{
    using Item = TControleAcesso::ItemMenu;
    const std::vector<Item> menu = {
        {QStringLiteral("&Cadastros"),
         0,
         {{QStringLiteral("&Tabelas"),
           0,
           {{QStringLiteral("Grupo de Cli/For"), 0, {}}, {QStringLiteral("&Motivos de Compras"), 0, {}}}}}},
    };
    Editor e;
    // Created before the trigger, whose body names it.
    executa(e.a.dbs.fatura(), "CREATE EXCEPTION DIREITO_RECUSADO 'direito recusado'");
    // Refuses the first of the two programs in the branch, so the second is granted only if the
    // loop goes on after the failure.
    executa(e.a.dbs.fatura(), "CREATE TRIGGER ACESSOSC_RECUSA FOR ACESSOSC BEFORE INSERT AS BEGIN "
              "IF (NEW.PROGRAMA = 'Grupo de Cli/For') THEN EXCEPTION DIREITO_RECUSADO; END");
    std::vector<QString> tratados;
    // Takes the place of the program's error translation. The exception is thrown again here to
    // learn its type; only database errors are recorded, and returning true marks the error as
    // dealt with.
    DefineTradutorDeErros([&tratados](std::exception_ptr erro) {
        try {
            std::rethrow_exception(erro);
        } catch (const DbError &x) {
            tratados.push_back(x.message());
        } catch (...) {
        }
        return true;
    });
    e.c->MontaArvore(menu);
    e.c->EscolheUsuario(3);
    e.c->NoSelecionado = {0, 0};
    e.c->ColocarAcesso();
    // Removed before the checks, because a failed ASSERT leaves the test at once and the
    // translator holds a reference to a local list.
    DefineTradutorDeErros(nullptr);

    ASSERT_EQ(tratados.size(), 1u) << "the database error reaches the translation once";
    EXPECT_TRUE(tratados.front().contains(QStringLiteral("direito recusado"))) << tratados.front().toStdString();
    EXPECT_TRUE(e.a.prompter.shown.empty()) << "no raw text beside the translation";
    EXPECT_EQ(e.direitos(3, "Grupo de Cli/For"), 0);
    EXPECT_EQ(e.direitos(3, "Motivos de Compras"), 1);
}

TEST(TControleAcesso, DeletingStampsWhoDeletedFirst)
{
    Editor e;
    // What the database saw of the row just before it went.
    executa(e.a.dbs.fatura(), "CREATE TABLE APAGADOS (ACESSO INTEGER, USER2 INTEGER, DATA2 TIMESTAMP)");
    // OLD is the last version of the row before the delete, so USER2 and DATA2 hold the stamp only
    // if the editor updated the row first and deleted it afterwards.
    executa(e.a.dbs.fatura(), "CREATE TRIGGER ACESSOSC_AD FOR ACESSOSC AFTER DELETE AS BEGIN "
              "INSERT INTO APAGADOS VALUES (OLD.ACESSO, OLD.USER2, OLD.DATA2); END");
    // Changed after activation, to a user other than the one who opened the editor; the stamp must
    // name whoever is logged in at the moment of the delete.
    e.a.ctx.UsuarioEmUso = QStringLiteral("2");
    e.c->EscolheUsuario(3);
    // Removes only the current right, leaving four of the five.
    e.c->RetirarAcesso();
    EXPECT_EQ(e.c->Acesso_Operador.recordCount(), 4);
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 3"), 4);
    // Needs no condition, since a single row has been deleted so far.
    EXPECT_EQ(le(e.a.dbs.fatura(), "SELECT USER2 || '|' || CAST(DATA2 AS VARCHAR(30)) FROM APAGADOS").toString(),
              QStringLiteral("2|2025-03-14 09:30:00.0000"));

    // Deleting all: nobody chosen, then No, then Yes.
    ScriptedPrompter &p = e.a.prompter;
    e.c->EscolheUsuario(-1);
    // Refused before the question is asked, so no answer has to be queued for this call.
    EXPECT_THROW(e.c->ApagarTodosAcessos(), SilentAbort);
    EXPECT_EQ(p.texts().last(), QStringLiteral("É necessário selecionar um usuário antes de apagar os direitos"));
    e.c->EscolheUsuario(3);
    // The No leaves the four rights in place; the Yes of the second call removes them.
    p.answers = {Prompter::mrNo, Prompter::mrYes};
    e.c->ApagarTodosAcessos();
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 3"), 4);
    e.c->ApagarTodosAcessos();
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Deseja apagar todos os acessos do usuário selecionado"));
    EXPECT_EQ(p.shown.back().kind, Prompter::Kind::Warning);
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 3"), 0);
    // One row from the single delete and four from the bulk one: deleting everything stamps each
    // row as well.
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM APAGADOS WHERE USER2 = 2"), 5);
}

TEST(TControleAcesso, BulkRightsTouchTheListedRowsOnly)
{
    Editor e;
    e.a.ctx.UsuarioEmUso = QStringLiteral("2");
    e.c->EscolheUsuario(3);
    // Narrows the list to two of the user's five rights; the bulk change then works through the
    // list and not through all that the user has.
    e.c->BuscaAcessos(QStringLiteral("Solicitação"));
    ASSERT_EQ(e.c->Acesso_Operador.recordCount(), 2);
    e.c->AcessoTotal(QStringLiteral("S"));
    EXPECT_EQ(e.a.prompter.texts(), QStringList{"Final do Processo!"});
    // The stamp of the logged-in user is part of the condition, so a changed row without it would
    // not be counted.
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 3 AND INCLUIR = 'S' AND ALTERAR = 'S' AND "
                      "EXCLUIR = 'S' AND USER2 = 2"),
              2);
    EXPECT_EQ(le(e.a.dbs.fatura(), "SELECT EXCLUIR FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = 'Consumo por Paciente'").toString(), "N");

    // An empty search brings back the full list, so the next call reaches all five rows.
    e.c->BuscaAcessos(QString());
    e.c->AcessoTotal(QStringLiteral("N"));
    // Only include, edit and delete are written by the bulk change; had it cleared IMPRIMIR too,
    // this count would be 0.
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 3 AND (INCLUIR || ALTERAR || EXCLUIR) = 'NNN' "
                      "AND IMPRIMIR = 'S'"),
              4);
    executa(e.a.dbs.fatura(), "UPDATE ACESSOSC SET EXCLUIR = 'S', INCLUIR = 'S' WHERE OPERADOR = 3");
    // The rows were changed by SQL, so the user is chosen again to load the new values before the
    // delete right is withdrawn.
    e.c->EscolheUsuario(3);
    e.c->RetirarExclusao();
    // INCLUIR is still S in all five rows, so only the delete right was taken away.
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 3 AND EXCLUIR = 'N' AND INCLUIR = 'S'"), 5);
}

TEST(TControleAcesso, SearchesBindWhatIsTyped)
{
    Editor e;
    e.c->EscolheUsuario(2);
    const int todos = e.c->Acesso_Operador.recordCount();
    // The spaces around the text are dropped before the search; inside the pattern they would find
    // nothing.
    e.c->BuscaAcessos(QStringLiteral("  Kits "));
    EXPECT_EQ(e.c->Acesso_Operador.recordCount(),
              conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 2 AND PROGRAMA LIKE '%Kits%'"));
    // Guards the comparison above, which would also hold if both sides were zero.
    EXPECT_GE(e.c->Acesso_Operador.recordCount(), 1);
    e.c->BuscaAcessos(QStringLiteral("kits"));
    EXPECT_EQ(e.c->Acesso_Operador.recordCount(), 0) << "letter case counts";
    // The text is bound as a value, so its quotes are just characters to look for. Pasted into the
    // statement, the OR would make the condition true for every row.
    e.c->BuscaAcessos(QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(e.c->Acesso_Operador.recordCount(), 0);
    e.c->BuscaAcessos(QString());
    EXPECT_EQ(e.c->Acesso_Operador.recordCount(), todos);

    const int programas = e.c->Programa.recordCount();
    // The search for programs ignores letter case, unlike the one for rights just above.
    e.c->BuscaProgramas(QStringLiteral("kit"));
    EXPECT_EQ(e.c->Programa.recordCount(),
              conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM PROGRAMAC WHERE UPPER(PROGRAMA) LIKE '%KIT%'"));
    EXPECT_GE(e.c->Programa.recordCount(), 1);
    e.c->BuscaProgramas(QStringLiteral("D'AGUA"));
    EXPECT_EQ(e.c->Programa.recordCount(), 0);
    // Closing the form drops the search, so the full list of programs is back.
    e.c->FormClose();
    EXPECT_EQ(e.c->Programa.recordCount(), programas);

    // Ordered by a column, then the other way; an unknown column changes nothing.
    e.c->BuscaAcessos(QStringLiteral("Relatório"));
    e.c->OrdenaAcessos(QStringLiteral("PROGRAMA"));
    e.c->Acesso_Operador.first();
    const QString asc = e.c->Acesso_Operador.fieldByName("PROGRAMA").asString();
    // The same column a second time turns the order around, so the first row must now sort after
    // the one kept in asc.
    e.c->OrdenaAcessos(QStringLiteral("PROGRAMA"));
    e.c->Acesso_Operador.first();
    EXPECT_GT(e.c->Acesso_Operador.fieldByName("PROGRAMA").asString(), asc);
    // Not the name of a column, so the order is not touched and the list keeps its rows.
    e.c->OrdenaAcessos(QStringLiteral("PROGRAMA; DELETE FROM ACESSOSC"));
    EXPECT_GT(e.c->Acesso_Operador.recordCount(), 1);
}

TEST(TControleAcesso, CopyingSkipsWhatTheTargetHasAndRefusesANonNumber)
{
    Editor e;
    // A right user 2 does not have, with mixed flags, so that copied values can be told from the
    // defaults of a new right.
    executa(e.a.dbs.fatura(), "INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR, CACHES) "
              "VALUES (3, 'Controle de Acesso', 'S', 'N', 'S', 'S', 'N')");
    e.c->EscolheUsuario(3);
    ScriptedPrompter &p = e.a.prompter;
    const int antes = conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC");

    // One input for each of the four calls: cancelled, left empty, the source user himself, and
    // text that is no number. The first three end without a message; the last shows one and
    // aborts.
    p.inputs = {std::nullopt, QStringLiteral(""), QStringLiteral("3"), QStringLiteral("2x")};
    e.c->CopiarAcessos();
    e.c->CopiarAcessos();
    e.c->CopiarAcessos();
    EXPECT_TRUE(p.shown.empty());
    EXPECT_THROW(e.c->CopiarAcessos(), SilentAbort);
    EXPECT_EQ(p.texts(), QStringList{"'2x' não é um valor inteiro válido"});
    // Four questions for four calls, so even the calls that did nothing had asked for the user.
    ASSERT_EQ(p.asked.size(), 4u);
    EXPECT_EQ(p.asked[0].caption, QStringLiteral("Copiar acesso para o Usuário"));
    EXPECT_EQ(p.asked[0].prompt, QStringLiteral("Cód. Usuário"));
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC"), antes);

    // MARIA already holds the two request programs: only the other two are copied.
    ASSERT_EQ(e.direitos(2, "Solicitação de Produtos"), 1);
    ASSERT_EQ(e.direitos(2, "Controle de Acesso"), 0);
    const int daMaria = conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 2");
    // Worked out before the copy; afterwards user 2 has these programs and the same query would
    // give 0.
    const int faltam = conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC A WHERE A.OPERADOR = 3 AND NOT EXISTS "
                               "(SELECT 1 FROM ACESSOSC B WHERE B.OPERADOR = 2 AND B.PROGRAMA = A.PROGRAMA)");
    // Spaces around the number are accepted, while the letter after the digit was refused above.
    p.inputs = {QStringLiteral(" 2 ")};
    e.c->CopiarAcessos();
    EXPECT_EQ(p.texts().last(), QStringLiteral("Cópia realizada com sucesso"));
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 2"), daMaria + faltam);
    // Counts the programs user 2 holds more than once, which the total alone would not show.
    EXPECT_EQ(conta(e.a.dbs.fatura(), "SELECT COUNT(*) FROM (SELECT PROGRAMA FROM ACESSOSC WHERE OPERADOR = 2 GROUP BY PROGRAMA "
                      "HAVING COUNT(*) > 1)"),
              0);
    // The flags come from the source row: S, N, S, where a newly granted right would have N, N, N.
    EXPECT_EQ(le(e.a.dbs.fatura(), "SELECT INCLUIR || ALTERAR || EXCLUIR FROM ACESSOSC WHERE OPERADOR = 2 AND PROGRAMA = 'Controle de "
                   "Acesso'").toString(),
              QStringLiteral("SNS"));
}

TEST(TControleAcesso, TheRightsMailGoesFromTheAdministratorsAccount)
{
    // Declared before the editor, so the mail server is still listening when the editor is
    // destroyed.
    SmtpSink sink;
    Editor e;
    e.a.ctx.NomeEmpresa = QStringLiteral("Tarnisco Sistemas");
    e.a.ctx.sitecoorporativo = QStringLiteral("www.tarnisco.com.br");
    // Makes company 1 the current one; its name is expected in the subject of the message.
    ASSERT_DB(e.a.dados->MudaEmpresa(1));
    // Points the logged-in user's mail account to the local sink, on the port it was given,
    // without authentication or SSL.
    executa(e.a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET SMTP = '127.0.0.1', PORTAEMAIL = %1, EMAILAUTENTIC = 'N', "
                             "EMAILSSL = 'N' WHERE CODIGO = 1")
                  .arg(sink.porta()));
    // Include and delete without edit, to see how the phrases join when the middle one is missing.
    executa(e.a.dbs.fatura(), "UPDATE ACESSOSC SET INCLUIR = 'S', ALTERAR = 'N', EXCLUIR = 'S' WHERE OPERADOR = 3 AND "
              "PROGRAMA = 'Solicitação de Produtos'");
    e.c->EscolheUsuario(3);
    const QStringList linhas = e.c->LinhasEmail();
    const QString tracos(58, u'-');
    EXPECT_EQ(
        linhas.mid(0, 12),
        (QStringList{"Prezado Sr. JOÃO ENFERMAGEM, ", "",
                     "Estamos encaminhado um relação com os seus novos acessos, que a partir desta data, o Sr. "
                     "terá direito junto a instituição.",
                     "Pedimos que desconsidere qualquer e-mail anterior recebido, relacionado ao mesmo assunto.", "",
                     "Agradecemos sua Atenção,", "", "ADMINISTRADOR", "", tracos, "Descrição da Rotina", tracos}));
    // The include and edit phrases carry their own comma and the delete one has none, so a line
    // without the delete right ends in a comma. A right with all three at N is described as view
    // only. The names are padded so that the arrows line up.
    EXPECT_EQ(linhas.mid(12, 5), (QStringList{"Ajuste de Estoque                      -> pode incluir,pode alterar,",
                                              "Consumo por Paciente                   -> Só visualiza registros",
                                              "Produtos                               -> Só visualiza registros",
                                              "Solicitação de Devolução               -> pode incluir,pode alterar,",
                                              "Solicitação de Produtos                -> pode incluir,pode excluir"}));
    EXPECT_EQ(linhas.mid(17),
              (QStringList{tracos, "Sistema desenvolvido por Tarnisco Sistemas - www.tarnisco.com.br"}));

    e.c->EnviarEmail();
    ASSERT_EQ(sink.mensagens().size(), 1u);
    const SmtpSink::Mensagem m = sink.mensagens().at(0);
    // The sender is the account of the logged-in user, and the only recipient is the user whose
    // rights are listed.
    EXPECT_EQ(m.remetente, "ti@hsaolucas.com.br");
    EXPECT_EQ(m.destinatarios, QList<QByteArray>{"enfermagem@hsaolucas.com.br"});
    // Subject and text are compared after decoding, since accented letters do not travel as they
    // are written.
    const MimeLido mime = LeMime(m.dados);
    EXPECT_EQ(mime.assunto, QStringLiteral("Seus novos acessos do programa HOSPITAL SÃO LUCAS LTDA"));
    EXPECT_TRUE(
        mime.texto.contains(QStringLiteral("Solicitação de Produtos                -> pode incluir,pode excluir")))
        << mime.texto.toStdString();
    EXPECT_EQ(e.a.prompter.texts(), QStringList{"Concluído envio de acessos do usuário!\nti@hsaolucas.com.br"});

    // A user without an address gets nothing.
    executa(e.a.dbs.fatura(), "UPDATE USUARIOS SET EMAIL = NULL WHERE CODIGO = 2");
    // Reads the users again, so that the editor sees the address that was just cleared.
    e.c->FormActivate();
    e.c->EscolheUsuario(2);
    e.c->EnviarEmail();
    // Still the one message from before, so nothing was sent for this user.
    EXPECT_EQ(sink.mensagens().size(), 1u);
}
