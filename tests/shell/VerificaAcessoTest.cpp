// The access check and program registration, on the central data module's Programa and Acesso
// over real database copies; "another workstation" writes through an attachment of its own.

#include "core/TDadosAmbiente.h"

#include "core/VerificaAcesso.h"
#include "data/DbError.h"
#include "ui/MenuPrincipal.h"
#include "support/ComandosSql.h"

#include <map>

namespace {

using Content = TestDatabases::Content;

// INCLUIR is the one right that varies between calls, so a test can tell by its value which row
// Acesso stands on. The insert goes through the attachment passed in, so a dataset that is already
// open in the data module does not gain the row from it.
void direito(Database &fatura, int operador, const QString &programa, const QString &incluir = QStringLiteral("S"))
{
    executa(fatura,
                 "INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR) "
                 "VALUES (:OPERADOR, :PROGRAMA, :INCLUIR, 'N', 'N', 'S')",
                 {{"OPERADOR", operador}, {"PROGRAMA", programa}, {"INCLUIR", incluir}});
}

// One stored registration without its name, which is the map key. A relatorio of P survives the
// menu mapping and D demands a fingerprint; submenu is -1 for a program that sits directly in a
// menu column.
struct Registro {
    QString relatorio;
    int horizontal;
    int vertical;
    int submenu;
};

// PROGRAMAC as another workstation reads it.
std::map<QString, Registro> programas(Database &fatura)
{
    std::map<QString, Registro> out;
    // A transaction of its own means that the result shows what the program has really committed,
    // not what its datasets merely hold in memory.
    Transaction tr(fatura);
    Query q(tr);
    q.setSql("SELECT PROGRAMA, RELATORIO, MENUHORIZONTAL, MENUVERTICAL, SUBMENU FROM PROGRAMAC");
    for (q.open(); !q.eof(); q.next()) {
        out[q.value("PROGRAMA").toString()] = {q.value("RELATORIO").toString(), q.value("MENUHORIZONTAL").toInt(),
                                              q.value("MENUVERTICAL").toInt(), q.value("SUBMENU").toInt()};
    }
    tr.commit();
    return out;
}

// Each test starts with an empty PROGRAMAC and two rights, both of operator 2. Those two are in
// the table before Acesso is opened, so they can be found in memory; a right that a test adds
// later has to be looked up in the database.
class VerificaAcessoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the rights of this test: the demo's own registrations and rights go first.
        ASSERT_DB(a.dbs.fatura().executeImmediate("DELETE FROM ACESSOSC"));
        ASSERT_DB(a.dbs.fatura().executeImmediate("DELETE FROM PROGRAMAC"));
        // Rights as the program finds them at start-up.
        ASSERT_DB(direito(a.dbs.fatura(), 2, "&Fornecedores sem uso", "N"));
        // This row has S in INCLUIR and the one before it N, which makes the two distinguishable
        // after a search.
        ASSERT_DB(direito(a.dbs.fatura(), 2, "Fornecedores"));
        // The data module is created, and Acesso opened, only after the rows are written. In the
        // other order the tests on start-up rights would exercise the later search instead.
        ASSERT_DB(a.cria());
        ASSERT_DB(a.dados->Acesso().open());
    }

    void usuario(const QString &codigo) { a.ctx.UsuarioEmUso = codigo; }
    // The arguments are caption, menu column, position in it, submenu and type, and they are
    // stored as such when the program is not registered yet. A call with the name alone stands for
    // the second entry of the first column, with no submenu and type F.
    bool verifica(const QString &programa, int h = 0, int v = 1, int s = -1, const QString &tipo = "F")
    {
        return VerificaAcesso(programa, h, v, s, tipo);
    }

    AmbienteDados a{Content::Demo};
};

// The two functions differ once a caption has more than one ampersand: "&A&b" keeps its first one
// in TiraEComercial and loses both in TiraTodosEComercial. Blanks around a removed pair stay,
// hence the two blanks in "Cópia  Cola".
TEST(TiraEComercial, RemovesTheLastAmpersandOrAll)
{
    struct Caso {
        const char *texto, *semUltimo, *semTodos;
    } casos[] = {
        {"C&lassificação de Produtos", "Classificação de Produtos", "Classificação de Produtos"},
        {"Controle de Acesso", "Controle de Acesso", "Controle de Acesso"},
        {"Cópia && Cola", "Cópia & Cola", "Cópia  Cola"},
        {"&A&b", "&Ab", "Ab"},
        {"&", "&", ""},
        {"", "", ""},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(TiraEComercial(QString::fromUtf8(c.texto)), QString::fromUtf8(c.semUltimo)) << c.texto;
        EXPECT_EQ(TiraTodosEComercial(QString::fromUtf8(c.texto)), QString::fromUtf8(c.semTodos)) << c.texto;
    }
}

TEST(NomeProgramaArmazenado, TrimsCutsToFortySixAndTrimsAgain)
{
    // The cut falls among the blanks, which go too.
    const QString sessenta = QStringLiteral("  ") + QString(40, u'x') + QString(10, u' ') + QString(10, u'y');
    EXPECT_EQ(NomeProgramaArmazenado(sessenta), QString(40, u'x'));
    // After the first trim 58 characters remain, 8 of "Relação " and 50 of ç, and the cut leaves
    // 46. Cutting before trimming would count the two leading blanks and end with 44. The length
    // is in characters, so accented letters count once.
    const QString comAcento = QStringLiteral("  Relação ") + QString(50, u'ç');
    EXPECT_EQ(NomeProgramaArmazenado(comAcento).size(), 46);
    EXPECT_TRUE(NomeProgramaArmazenado(comAcento).startsWith(u"Relação"));
}

// Registration and search must shorten the caption in the same way. If only one of them did, the
// second check would not find the first one's row, and a right given for the stored name would
// never match.
TEST_F(VerificaAcessoTest, ALongCaptionIsRegisteredOnceUnderItsFirstFortySixCharactersAndARightForThatNameGrants)
{
    usuario("2");
    const QString legenda = QStringLiteral("Relatório de Consumo Mensal por Centro de Custo e Classe de Produto");
    // The caption has 67 characters, and the cut falls inside "Custo", so the stored name ends in
    // "Cust". A shorter caption would pass without testing the cut.
    ASSERT_GT(legenda.size(), 60);
    const QString armazenado = legenda.left(46).trimmed();

    EXPECT_FALSE(verifica(legenda, 2, 4, -1, "T"));
    EXPECT_FALSE(verifica(legenda, 2, 4, -1, "T"));
    const auto linhas = programas(a.dbs.fatura());
    ASSERT_EQ(linhas.size(), 1u) << "the second check must not append again";
    ASSERT_EQ(linhas.count(armazenado), 1u);
    const Registro &r = linhas.at(armazenado);
    EXPECT_EQ(r.relatorio, "T");
    EXPECT_EQ(r.horizontal, 2);
    EXPECT_EQ(r.vertical, 4);
    EXPECT_EQ(r.submenu, -1);
    // The second line of Programa's select holds its condition. It has to be the neutral one after
    // a check, since a leftover condition would narrow the next opening of the table.
    EXPECT_EQ(a.dados->Programa().selectSql().value(1), "WHERE (1=1)");

    ASSERT_DB(direito(a.dbs.fatura(), 2, armazenado));
    EXPECT_TRUE(verifica(legenda, 2, 4, -1, "T"));
    EXPECT_TRUE(a.prompter.shown.empty());
}

// User 1 has no row in ACESSOSC here, so the pass cannot come from a right. Registration does not
// depend on the outcome: it happens for a pass as well as for a refusal.
TEST_F(VerificaAcessoTest, TheAdministratorPassesWithoutRightsAndTheProgramIsStillRegistered)
{
    usuario("1");
    EXPECT_TRUE(verifica("Grupo de Cli/For", 0, 5, 0, "F"));
    EXPECT_TRUE(verifica("Listar Auditoria", 0, 0, 0, "P"));
    const auto linhas = programas(a.dbs.fatura());
    ASSERT_EQ(linhas.count("Grupo de Cli/For"), 1u);
    EXPECT_EQ(linhas.at("Grupo de Cli/For").submenu, 0);
    EXPECT_EQ(linhas.at("Listar Auditoria").relatorio, "P");
}

TEST_F(VerificaAcessoTest, AUserWithoutTheRightIsRefusedAndAUserWithItStandsOnHisRow)
{
    // The right to Fornecedores exists, but for operator 2. A search by program name alone would
    // let user 3 in.
    usuario("3");
    EXPECT_FALSE(verifica("Fornecedores"));
    usuario("2");
    EXPECT_FALSE(verifica("Produtos"));
    EXPECT_TRUE(verifica("Fornecedores"));
    Dataset &acesso = a.dados->Acesso();
    EXPECT_EQ(acesso.fieldByName("OPERADOR").asInteger(), 2);
    EXPECT_EQ(acesso.fieldByName("PROGRAMA").asString(), "Fornecedores");
    EXPECT_EQ(acesso.fieldByName("INCLUIR").asString(), "S");
    EXPECT_EQ(programas(a.dbs.fatura()).size(), 2u) << "refused programs are registered too";
}

// Upper and lower case count in the comparison, so a right has to be spelled as the program is
// registered.
TEST_F(VerificaAcessoTest, ARightSpelledInAnotherCaseIsRefusedByBothSearches)
{
    usuario("2");
    ASSERT_DB(direito(a.dbs.fatura(), 2, "CONSUMO DE ESTOQUE"));
    EXPECT_FALSE(verifica("Consumo de Estoque", 2, 19, -1, "T"));
}

TEST_F(VerificaAcessoTest, ARightGivenElsewhereAfterStartIsFoundAndAccessStandsOnThatRow)
{
    usuario("2");
    // Acesso is first put on a different row, so the fields read at the end prove that the check
    // itself moved it.
    ASSERT_TRUE(a.dados->Acesso().locate("PROGRAMA", "&Fornecedores sem uso"));
    // An apostrophe in the name reaches the database as a bound value.
    const QString nome = QStringLiteral("Relação d'Água Destilada");
    // X occurs in no other row and so marks this one. The two trailing blanks must not keep the
    // name from matching.
    ASSERT_DB(direito(a.dbs.fatura(), 2, nome + QStringLiteral("  "), "X"));

    bool ok = false;
    ASSERT_DB(ok = verifica(nome));
    EXPECT_TRUE(ok);
    Dataset &acesso = a.dados->Acesso();
    EXPECT_EQ(acesso.fieldByName("OPERADOR").asInteger(), 2);
    EXPECT_EQ(acesso.fieldByName("PROGRAMA").asString().trimmed(), nome);
    EXPECT_EQ(acesso.fieldByName("INCLUIR").asString(), "X") << "the screen reads the rights of this row";
    EXPECT_EQ(programas(a.dbs.fatura()).count(nome), 1u);
    EXPECT_TRUE(a.prompter.shown.empty());
}

// Operator 2 does hold this right, yet a closed Acesso refuses him: the check does not turn to the
// database instead. The administrator is let through without the rights being consulted.
TEST_F(VerificaAcessoTest, WithTheRightsClosedOnlyTheAdministratorPasses)
{
    a.dados->Acesso().close();
    usuario("2");
    EXPECT_FALSE(verifica("Fornecedores"));
    usuario("1");
    EXPECT_TRUE(verifica("Fornecedores"));
}

TEST_F(VerificaAcessoTest, ARegistrationThatCannotBePostedIsDroppedSilently)
{
    usuario("2");
    // This check makes the program table load its rows, so the row inserted next is missing from
    // memory and the following check tries to append a duplicate.
    EXPECT_FALSE(verifica("Produtos", 0, 0));
    // Registered meanwhile by another workstation: the program table in memory does not know it.
    ASSERT_DB(executa(a.dbs.fatura(), "INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO) VALUES ('Saídas', 'F')"));
    EXPECT_FALSE(verifica("Saídas", 1, 3));
    // Back in Browse, the failed append has been cancelled. A pending record left behind would get
    // in the way of the next registration.
    EXPECT_EQ(a.dados->Programa().state(), Dataset::State::Browse);
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_TRUE(verifica("Fornecedores")) << "the check goes on working";
}

// The D in the stored registration decides, although the call passes type F. The identified code
// must equal the user in use, and that holds for the administrator and for a user with the right
// alike.
TEST_F(VerificaAcessoTest, AFingerprintProgramNeedsTheUsersOwnFingerprint)
{
    ASSERT_DB(executa(a.dbs.fatura(), "INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO) VALUES ('Fornecedores', 'D')"));
    usuario("1");
    EXPECT_THROW(verifica("Fornecedores"), SilentAbort) << "nobody identified";
    setIdentificacaoDigital([] { return QStringLiteral("1"); });
    EXPECT_TRUE(verifica("Fornecedores"));
    usuario("2");
    EXPECT_THROW(verifica("Fornecedores"), SilentAbort) << "another user's finger";
    setIdentificacaoDigital([] { return QStringLiteral("2"); });
    EXPECT_TRUE(verifica("Fornecedores"));
    // The identification function is set globally, so it is cleared to keep it from answering in
    // later tests.
    setIdentificacaoDigital({});
    EXPECT_TRUE(a.prompter.shown.empty());
}

// Mapping first drops the old registrations except those of type P, including the one whose type
// is null, and then registers the menu afresh.
TEST_F(VerificaAcessoTest, MapeiaMenuKeepsGuardedActionsAndRegistersTheMenuOnce)
{
    Database &f = a.dbs.fatura();
    ASSERT_DB(executa(f, "INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO) VALUES ('Excluir Entrada', 'P')"));
    ASSERT_DB(executa(f, "INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO) VALUES ('Listagem Antiga', 'T')"));
    ASSERT_DB(executa(f, "INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO) VALUES ('Tela Antiga', 'F')"));
    ASSERT_DB(executa(f, "INSERT INTO PROGRAMAC (PROGRAMA) VALUES ('Sem Tipo')"));
    ASSERT_DB(executa(f, "INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO) VALUES ('Digital', 'D')"));

    const auto menu = MenuPrincipal::mapeaveis([](const MenuPrincipal::Item &i) { return i.caption; });
    QString resposta;
    ASSERT_DB(resposta = MapeiaMenu(menu));
    EXPECT_EQ(resposta, "Menu Gerado com Sucesso!");
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();

    const auto linhas = programas(f);
    EXPECT_EQ(linhas.count("Excluir Entrada"), 1u);
    for (const char *removido : {"Listagem Antiga", "Tela Antiga", "Sem Tipo", "Digital"})
        EXPECT_EQ(linhas.count(removido), 0u) << removido;

    // The count starts at 1 for "Excluir Entrada", the row that survives. Separators and items
    // with a nonzero Tag add nothing.
    size_t esperadas = 1;
    for (const ItemMapeavel &i : menu) {
        if (i.Caption == "-" || i.Tag != 0)
            continue;
        ++esperadas;
        const QString nome = TiraTodosEComercial(i.Caption).left(46);
        ASSERT_EQ(linhas.count(nome), 1u) << nome.toStdString();
        const Registro &r = linhas.at(nome);
        EXPECT_EQ(r.horizontal, i.MenuHorizontal) << nome.toStdString();
        EXPECT_EQ(r.vertical, i.MenuVertical) << nome.toStdString();
        EXPECT_EQ(r.submenu, i.SubMenu) << nome.toStdString();
        EXPECT_EQ(r.relatorio, i.SubMenu < 0 ? "F" : "") << nome.toStdString();
    }
    EXPECT_EQ(linhas.size(), esperadas);
    for (const char *fora : {"Agrupamentos ", "Consulta ao BrasIndice", "Sobre...", "Exibir/Esconder Barra de Atalho"})
        EXPECT_EQ(linhas.count(fora), 0u) << fora;
    EXPECT_EQ(linhas.count("Gestão de Compras"), 1u) << "an untagged submenu header is a program too";
}

// Without its ampersand the first caption equals the second, so the second cannot be stored. The
// warning names it, and Kits after it must still be registered.
TEST_F(VerificaAcessoTest, MapeiaMenuWarnsAboutAnItemItCannotRegisterAndGoesOn)
{
    const std::vector<ItemMapeavel> menu{
        {"&Produtos", 0, 0, -1, 0},
        {"Produtos", 0, 1, -1, 0},
        {"&Kits", 0, 2, -1, 0},
    };
    EXPECT_EQ(MapeiaMenu(menu), "Menu Gerado com Sucesso!");
    ASSERT_EQ(a.prompter.texts(), QStringList{"Erro ao Criar acesso:Produtos"});
    EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Warning);
    const auto linhas = programas(a.dbs.fatura());
    EXPECT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas.count("Kits"), 1u);
    EXPECT_EQ(a.dados->Programa().state(), Dataset::State::Browse);
}

} // namespace
