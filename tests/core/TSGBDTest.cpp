/*
 * Checks how a TSGBD turns config.ini and user.ini into its nine connections: paths, logins,
 * scrambling, SQL dialects, trace and the handling of missing entries. Most tests write the ini
 * text into a temporary folder, build a TSGBD on it and inspect the resulting objects without
 * opening a database. The last two create database files, to follow the connected flags and the
 * commit made by each post. Settings are taken when the object is built, so a test that changes a
 * file builds a new TSGBD afterwards.
 */
#include "core/TSGBD.h"

#include "CriptografaTeste.h"
#include "core/CriptoConstantes.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TSGBDTest : public ::testing::Test {
protected:
    // WriteOnly truncates, so a second call with the same name replaces the whole text and nothing
    // from an earlier case is left behind.
    void write(const QString &name, const QString &text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    void config(const QString &text) { write(QStringLiteral("config.ini"), text); }

    std::unique_ptr<TSGBD> cria() { return std::make_unique<TSGBD>(dir.path()); }

    // The seven connections that take the user and password of config.ini.
    static std::vector<Database *> comCredenciais(const TSGBD &s)
    {
        // Fatura and Zelva are references, while the others are pointers that become null when
        // config.ini gives them no path. Callers dereference the entries, so they must configure
        // all the paths first.
        return {&s.Fatura(), &s.Zelva(), s.Patrim(), s.Financeiro(), s.Imagens(), s.CEP(), s.Contabil()};
    }

    // Gives lines such as "fatura=servidor:/dados/fatura.fdb", with both %1 marks replaced by the
    // key. There is no section header, so the text has to be joined on while [sgbd] is still the
    // open section.
    static QString todosOsCaminhos()
    {
        QString out;
        for (const char *k : {"fatura", "zelva", "patrim", "imagens", "financeiro", "contabil", "cep", "pacsdb"})
            out += QStringLiteral("%1=servidor:/dados/%1.fdb\n").arg(QString::fromLatin1(k));
        return out;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
};

TEST_F(TSGBDTest, WithoutConfigIniEveryConnectionKeepsItsPresets)
{
    auto s = cria();
    // One row per numbered connection. Suporte is left out and checked separately, because its tag
    // is 0 and its login starts empty.
    struct Expected {
        Database *db;
        Transaction *tr;
        const char *arquivo;
        int tag;
        int dialeto;
    };
    const Expected expected[] = {
        {&s->Fatura(), &s->TransFatura(), "fatura", 1, 3},
        {&s->Zelva(), &s->TransZelva(), "zelva", 2, 3},
        {s->Patrim(), s->TransPatrim(), "patrim", 3, 1},
        {s->CEP(), s->TransCEP(), "cep", 4, 3},
        {s->Imagens(), s->TransImagens(), "imagens", 5, 3},
        {s->Financeiro(), s->TransFinanceiro(), "financeiro", 6, 3},
        {s->Contabil(), s->TransContabil(), "contabil", 7, 3},
        {s->Pacsdb(), s->TransPacsdb(), "pacsdb", 8, 3},
    };
    for (const Expected &e : expected) {
        // The optional connections may be null, so these two stop the test before the lines below
        // dereference them.
        ASSERT_NE(e.db, nullptr) << e.arquivo;
        ASSERT_NE(e.tr, nullptr) << e.arquivo;
        EXPECT_EQ(&e.tr->database(), e.db);
        EXPECT_EQ(e.db->path(), QDir(dir.path()).absoluteFilePath(QStringLiteral("data/%1.fdb").arg(e.arquivo)));
        EXPECT_EQ(e.db->tag(), e.tag);
        EXPECT_EQ(e.db->dialect(), e.dialeto);
        EXPECT_EQ(e.db->user(), QStringLiteral("SYSDBA"));
        EXPECT_TRUE(e.db->password().isEmpty()) << "no password is written in the program";
        EXPECT_FALSE(e.db->connected());
        EXPECT_FALSE(e.db->trace());
        EXPECT_EQ(e.tr->params(), QStringList({"read_committed", "rec_version", "nowait"}));
    }
    ASSERT_NE(s->Suporte(), nullptr);
    ASSERT_NE(s->TransSuporte(), nullptr);
    EXPECT_EQ(s->Suporte()->tag(), 0);
    EXPECT_FALSE(s->Suporte()->path().isEmpty());
    EXPECT_TRUE(s->Suporte()->user().isEmpty());
    EXPECT_TRUE(s->Suporte()->password().isEmpty());
    EXPECT_TRUE(s->RecuperarErro);
    EXPECT_FALSE(s->ErroFinal);
    EXPECT_FALSE(s->terminateRequested());
    // A missing config.ini is a normal start: it raises no message and asks for no key. Contrast a
    // file that exists but lacks a path, which removes the connection or ends the program.
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(TSGBDTest, SupportDatabasePathFromConfigOrTheMakersServer)
{
    config(QStringLiteral("[sgbd]\n") + todosOsCaminhos());
    // The temporary TSGBD is gone at the end of this statement; the path is kept as a value to
    // compare with the last case, where an empty entry has to act like an absent one.
    const QString preset = cria()->Suporte()->path();
    EXPECT_TRUE(preset.contains(u':')) << "a server's database";
    config(QStringLiteral("[sgbd]\nsuporte=/srv/zelvaro/suporte.fdb\n") + todosOsCaminhos());
    EXPECT_EQ(cria()->Suporte()->path(), QStringLiteral("/srv/zelvaro/suporte.fdb"));
    config(QStringLiteral("[sgbd]\nsuporte=\n") + todosOsCaminhos());
    EXPECT_EQ(cria()->Suporte()->path(), preset);
}

TEST_F(TSGBDTest, EmptyUserKeepsThePresetCredentialsWhateverCriptoSays)
{
    for (const char *cripto : {"", "N", "S", "T"}) {
        // The password "outra" is there to be ignored: with no user, the written password isn't
        // used either, and the connections stay on their preset login.
        config(QStringLiteral("[sgbd]\nusuario=\nsenha=outra\ncripto=%1\nchave=\n").arg(QString::fromLatin1(cripto))
               + todosOsCaminhos());
        auto s = cria();
        for (Database *db : comCredenciais(*s)) {
            EXPECT_EQ(db->user(), QStringLiteral("SYSDBA")) << cripto;
            // No support login is configured here, so Suporte's password is empty, and so is the
            // preset one it is compared with.
            EXPECT_EQ(db->password(), s->Suporte()->password()) << cripto;
        }
        // Without a key the paths read as written, even with "T".
        EXPECT_EQ(s->Fatura().path(), QStringLiteral("servidor:/dados/fatura.fdb")) << cripto;
    }
    // Even with "S" or "T" and an empty chave, no key box appears as long as there is no user to
    // descramble.
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TSGBDTest, PlainCredentialsGoToSevenConnections)
{
    // The text also exercises the reader: section and key names match in any case, blanks around
    // "=" are dropped, and only the first "=" splits the line, so Senha yields "s3nh@=1".
    config(QStringLiteral("[SGBD]\nUsuario = ESTOQUE\nSenha=s3nh@=1\n") + todosOsCaminhos());
    auto s = cria();
    for (Database *db : comCredenciais(*s)) {
        EXPECT_EQ(db->user(), QStringLiteral("ESTOQUE"));
        EXPECT_EQ(db->password(), QStringLiteral("s3nh@=1"));
    }
    // Pacsdb and Suporte are the two connections that don't share the main login, so they have to
    // stay as they were.
    EXPECT_EQ(s->Pacsdb()->user(), QStringLiteral("SYSDBA"));
    EXPECT_TRUE(s->Pacsdb()->password().isEmpty());
    EXPECT_TRUE(s->Suporte()->user().isEmpty());
    EXPECT_TRUE(s->Suporte()->password().isEmpty());
}

// The support database logs in only with what config.ini gives it, scrambled or not.
TEST_F(TSGBDTest, SupportLoginComesFromConfigIni)
{
    const QString chave = QStringLiteral("segredo");
    const QString chaveGuardada = Criptografa(chave, Cripto::ChaveFixa.toString());
    struct Caso {
        const char *nome;
        QString config;
    };
    // The third row has no usuario at all, which shows that the stored key is still recovered for
    // the support login alone. Only that login is checked in these rows, not the paths.
    const Caso casos[] = {
        {"plain", QStringLiteral("[sgbd]\nusuario=ESTOQUE\nsenha=x\nusuariosuporte=CLIENTE\nsenhasuporte=sup@rte\n")},
        {"scrambled with the main login's key",
         QStringLiteral("[sgbd]\ncripto=S\nchave=%1\nusuario=%2\nsenha=%3\nusuariosuporte=%4\nsenhasuporte=%5\n")
             .arg(chaveGuardada, Criptografa(QStringLiteral("ESTOQUE"), chave), Criptografa(QStringLiteral("x"), chave),
                  Criptografa(QStringLiteral("CLIENTE"), chave), Criptografa(QStringLiteral("sup@rte"), chave))},
        {"scrambled without a main login",
         QStringLiteral("[sgbd]\ncripto=T\nchave=%1\nusuariosuporte=%2\nsenhasuporte=%3\n")
             .arg(chaveGuardada, Criptografa(QStringLiteral("CLIENTE"), chave),
                  Criptografa(QStringLiteral("sup@rte"), chave))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        config(c.config + todosOsCaminhos());
        auto s = cria();
        EXPECT_EQ(s->Suporte()->user(), QStringLiteral("CLIENTE"));
        // The support password comes out exactly as it was before scrambling, without the fixed
        // pieces that are woven into the main one.
        EXPECT_EQ(s->Suporte()->password(), QStringLiteral("sup@rte"));
    }
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(TSGBDTest, ScrambledCredentialsWithTheStoredKey)
{
    const QString chave = QStringLiteral("segredo");
    // Long enough to reach every slice of the assembled password, with all letters different so
    // that a slice shifted by one position shows up.
    const QString senha = QStringLiteral("abcdefghijklmnopqrstuv");
    config(QStringLiteral("[sgbd]\ncripto=S\nusuario=%1\nsenha=%2\nchave=%3\n")
               .arg(Criptografa(QStringLiteral("ESTOQUE"), chave), Criptografa(senha, chave),
                    Criptografa(chave, Cripto::ChaveFixa.toString()))
           + todosOsCaminhos());
    auto s = cria();
    // Counting from 0, the descrambled text gives positions 1-2 ("bc"), 4-10 ("efghijk") and 12-18
    // ("mnopqrs"), each preceded by a fixed piece. Positions 0, 3 and 11 ("a", "d", "l") and
    // everything from 19 on ("tuv") are dropped.
    const QString montada = QString(Cripto::SenhaFixa1) + "bc" + Cripto::SenhaFixa2 + "efghijk" + Cripto::SenhaFixa3
                            + "mnopqrs";
    for (Database *db : comCredenciais(*s)) {
        EXPECT_EQ(db->user(), QStringLiteral("ESTOQUE"));
        EXPECT_EQ(db->password(), montada);
    }
    // "S" scrambles the credentials only.
    EXPECT_EQ(s->Zelva().path(), QStringLiteral("servidor:/dados/zelva.fdb"));
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(TSGBDTest, MissingKeyIsAskedOnceAndTakenHoweverTheBoxCloses)
{
    const QString chave = QStringLiteral("segredo");
    const QString usuario = Criptografa(QStringLiteral("ESTOQUE"), chave);
    const QString senha = Criptografa(QStringLiteral("0123456789"), chave);
    // There is no chave entry here, and that is what brings up the key box. One answer has to
    // serve for both the user and the password.
    config(QStringLiteral("[sgbd]\ncripto=S\nusuario=%1\nsenha=%2\n").arg(usuario, senha) + todosOsCaminhos());

    prompter.inputs = {chave};
    {
        auto s = cria();
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Entre com a Chave"));
        EXPECT_EQ(prompter.asked[0].prompt, QStringLiteral("Digite a Chave"));
        EXPECT_TRUE(prompter.asked[0].masked);
        EXPECT_EQ(s->Fatura().user(), QStringLiteral("ESTOQUE"));
        // A ten-character password ends inside the second slice: "12", then "456789" from
        // positions 4-9. The third slice is empty, but its fixed piece is still added.
        EXPECT_EQ(s->Fatura().password(),
                  QString(Cripto::SenhaFixa1) + "12" + Cripto::SenhaFixa2 + "456789" + Cripto::SenhaFixa3);
    }

    // Cancelled: an empty key leaves the written text, and the password is still assembled.
    prompter.inputs = {std::nullopt};
    auto s = cria();
    // The list isn't cleared between the two halves, so 2 means that the second object asked once
    // more.
    EXPECT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(s->Fatura().user(), usuario);
    // Here the slices are cut from the scrambled text itself. Nothing follows the last fixed
    // piece, so this expectation holds only while that text has at most 12 characters.
    EXPECT_EQ(s->Fatura().password(),
              QString(Cripto::SenhaFixa1) + senha.mid(1, 2) + Cripto::SenhaFixa2 + senha.mid(4, 7) + Cripto::SenhaFixa3);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TSGBDTest, SpecialKeyTakesThePasswordAsItStands)
{
    // With this key the password is used whole; under any ordinary key "masterkey" would be cut
    // into slices and mixed with the fixed pieces. Only fatura gets a path, so only Fatura() is
    // examined.
    const QString chave = Cripto::ChaveEspecial.toString();
    config(QStringLiteral("[sgbd]\ncripto=T\nusuario=%1\nsenha=%2\nchave=%3\n")
               .arg(Criptografa(QStringLiteral("SYSDBA"), chave), Criptografa(QStringLiteral("masterkey"), chave),
                    Criptografa(chave, Cripto::ChaveFixa.toString()))
           + QStringLiteral("fatura=%1\n").arg(Criptografa(QStringLiteral("servidor:/dados/fatura.fdb"), chave)));
    auto s = cria();
    EXPECT_EQ(s->Fatura().user(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(s->Fatura().password(), QStringLiteral("masterkey"));
}

TEST_F(TSGBDTest, CriptoTDescramblesThePathsButPacsdb)
{
    // With "T" the same key covers the login and seven of the paths. The pacsdb entry is written
    // plain and has to come out unchanged, since descrambling it would spoil it.
    const QString chave = QStringLiteral("segredo");
    QString texto = QStringLiteral("[sgbd]\ncripto=T\nusuario=%1\nsenha=%2\nchave=%3\n")
                        .arg(Criptografa(QStringLiteral("ESTOQUE"), chave), Criptografa(QStringLiteral("x"), chave),
                             Criptografa(chave, Cripto::ChaveFixa.toString()));
    // The paths carry a port, a drive letter with a second colon, and backslashes, as in
    // srv/3050:c:\dados\zelva.fdb, so they also show that nothing is lost or escaped on the way
    // through config.ini.
    for (const char *k : {"fatura", "zelva", "patrim", "imagens", "financeiro", "contabil", "cep"})
        texto += QStringLiteral("%1=%2\n").arg(QString::fromLatin1(k),
                                               Criptografa(QStringLiteral("srv/3050:c:\\dados\\%1.fdb").arg(k), chave));
    texto += QStringLiteral("pacsdb=pacs:/dados/pacs.fdb\n");
    config(texto);

    auto s = cria();
    const std::pair<Database *, const char *> esperados[] = {
        {&s->Fatura(), "fatura"},        {&s->Zelva(), "zelva"},         {s->Patrim(), "patrim"},
        {s->Imagens(), "imagens"},       {s->Financeiro(), "financeiro"}, {s->Contabil(), "contabil"},
        {s->CEP(), "cep"},
    };
    for (const auto &[db, k] : esperados)
        EXPECT_EQ(db->path(), QStringLiteral("srv/3050:c:\\dados\\%1.fdb").arg(k));
    EXPECT_EQ(s->Pacsdb()->path(), QStringLiteral("pacs:/dados/pacs.fdb"));
}

TEST_F(TSGBDTest, UnconfiguredOptionalPathsRemoveTheirConnectionsSilently)
{
    // An empty entry (patrim) and absent ones (cep, imagens and the rest) have to end the same
    // way.
    config(QStringLiteral("[sgbd]\nfatura=servidor:/dados/fatura.fdb\npatrim=\nzelva=servidor:/dados/zelva.fdb\n"));
    auto s = cria();
    EXPECT_EQ(s->Fatura().path(), QStringLiteral("servidor:/dados/fatura.fdb"));
    EXPECT_EQ(&s->TransFatura().database(), &s->Fatura());
    EXPECT_EQ(s->Zelva().path(), QStringLiteral("servidor:/dados/zelva.fdb"));
    for (Database *db : {s->Patrim(), s->CEP(), s->Imagens(), s->Financeiro(), s->Contabil(), s->Pacsdb()})
        EXPECT_EQ(db, nullptr);
    // Each transaction goes together with its connection, so code that uses an optional database
    // has to test for null before touching either.
    for (Transaction *tr : {s->TransPatrim(), s->TransCEP(), s->TransImagens(), s->TransFinanceiro(),
                            s->TransContabil(), s->TransPacsdb()})
        EXPECT_EQ(tr, nullptr);
    // Suporte has no entry here either, but it falls back on its preset path instead of being
    // removed.
    EXPECT_NE(s->Suporte(), nullptr);
    EXPECT_FALSE(s->vBancoAtivo(TSGBD::TagFatura));
    EXPECT_FALSE(s->terminateRequested());
    EXPECT_TRUE(prompter.shown.empty());
}

// No screen works without the main or the stock database: a missing path ends the program at
// start-up, as a failing one does, and the connections stay (unconnected) until it ends.
TEST_F(TSGBDTest, TheMainAndStockDatabasesMustBeConfigured)
{
    // The second field is the name the message must end with, that is, the database that stops the
    // program.
    struct Case {
        const char *config;
        const char *chave;
    };
    // The first three rows leave a path empty or out. In the last two both paths are fine but
    // zelva's dialect is "x" or 7, which is refused and has the same effect as a missing path.
    const Case cases[] = {
        {"fatura=\nzelva=servidor:/dados/zelva.fdb\n", "fatura"},
        {"zelva=servidor:/dados/zelva.fdb\n", "fatura"},
        {"fatura=servidor:/dados/fatura.fdb\n", "zelva"},
        {"fatura=servidor:/dados/fatura.fdb\nzelva=servidor:/dados/zelva.fdb\n[SQLDialect]\nzelva=x\n", "zelva"},
        {"fatura=servidor:/dados/fatura.fdb\nzelva=servidor:/dados/zelva.fdb\n[SQLDialect]\nzelva=7\n", "zelva"},
    };
    for (const Case &c : cases) {
        prompter.shown.clear();
        config(QStringLiteral("[sgbd]\n") + QString::fromLatin1(c.config));
        auto s = cria();
        EXPECT_TRUE(s->terminateRequested()) << c.config;
        const QString mensagem = QStringLiteral("Não foi possivel a abertura do banco de dados: ") + QLatin1String(c.chave);
        // Comparing the whole list also proves that there is a single message, even though the
        // optional databases have no path in these rows.
        EXPECT_EQ(prompter.texts(), QStringList{mensagem}) << c.config;
        EXPECT_FALSE(s->Fatura().connected());
        EXPECT_EQ(&s->TransZelva().database(), &s->Zelva());
    }
}

TEST_F(TSGBDTest, SqlDialectOfZelvaAndPacsdb)
{
    struct Case {
        const char *zelva, *pacsdb;
        int dialetoZelva, dialetoPacsdb; // 0: connection absent
        QStringList mensagens;
    };
    // An empty dialect leaves the preset 3. In the last row "2.5" is refused for pacsdb, which
    // removes that connection with a message, while zelva keeps its 3 and the program goes on.
    const Case cases[] = {
        {"", "", 3, 3, {}},
        {"1", "1", 1, 1, {}},
        {"3", "2.5", 3, 0, {QStringLiteral("Não foi possivel a abertura do banco de dados: pacsdb")}},
    };
    for (const Case &c : cases) {
        prompter.shown.clear();
        config(QStringLiteral("[sgbd]\n") + todosOsCaminhos()
               + QStringLiteral("[SQLDialect]\nzelva=%1\npacsdb=%2\npatrim=3\n")
                     .arg(QString::fromLatin1(c.zelva), QString::fromLatin1(c.pacsdb)));
        auto s = cria();
        EXPECT_EQ(prompter.texts(), c.mensagens) << c.zelva << "/" << c.pacsdb;
        for (const ScriptedPrompter::Box &b : prompter.shown)
            EXPECT_EQ(b.kind, Prompter::Kind::Warning);
        EXPECT_EQ(s->Zelva().dialect(), c.dialetoZelva) << c.zelva;
        // A removed Pacsdb is null, so it is mapped to 0 to match the table.
        EXPECT_EQ(s->Pacsdb() ? s->Pacsdb()->dialect() : 0, c.dialetoPacsdb) << c.pacsdb;
        // The other connections are configured all the same.
        EXPECT_EQ(s->Patrim()->dialect(), 1);
        ASSERT_NE(s->CEP(), nullptr);
        EXPECT_FALSE(s->terminateRequested());
    }
}

TEST_F(TSGBDTest, TraceFlagOfTheWorkstation)
{
    config(QStringLiteral("[sgbd]\n") + todosOsCaminhos());
    write(QStringLiteral("user.ini"), QStringLiteral("[SGBD]\nTraceFlag=1\n"));
    auto s = cria();
    // Trace reaches these six connections. Contabil, Pacsdb and Suporte are expected to stay off
    // although they are configured like the rest.
    for (Database *db : {&s->Fatura(), &s->Zelva(), s->Patrim(), s->Financeiro(), s->Imagens(), s->CEP()})
        EXPECT_TRUE(db->trace()) << qPrintable(db->name());
    for (Database *db : {s->Contabil(), s->Pacsdb(), s->Suporte()})
        EXPECT_FALSE(db->trace()) << qPrintable(db->name());

    // The value has to be 1; an "S" in the same place leaves trace off.
    write(QStringLiteral("user.ini"), QStringLiteral("[sgbd]\ntraceflag=S\n"));
    EXPECT_FALSE(cria()->Fatura().trace());
}

TEST_F(TSGBDTest, ConnectedFlagsFollowTheConnections)
{
    const QString arquivo = dir.filePath(QStringLiteral("estoque.fdb"));
    {
        // The inner block closes this attachment before the TSGBD is pointed at the new file.
        Database novo;
        novo.setPath(arquivo);
        novo.create();
    }
    // Both entries name the same file, so a flag that followed the file instead of the connection
    // would show up for Fatura as well.
    config(QStringLiteral("[sgbd]\nfatura=%1\nzelva=%1\n").arg(arquivo));
    auto s = cria();
    // Asks for tags 0 to TagCount + 1, one beyond the numbered range at each end. That makes
    // TagCount + 2 answers, and the two outer ones must always be false.
    auto flags = [&] {
        std::vector<bool> out;
        for (int tag = 0; tag <= TSGBD::TagCount + 1; ++tag)
            out.push_back(s->vBancoAtivo(tag));
        return out;
    };
    const std::vector<bool> nenhum(TSGBD::TagCount + 2, false);
    EXPECT_EQ(flags(), nenhum);

    s->Zelva().connect();
    std::vector<bool> soZelva = nenhum;
    soZelva[TSGBD::TagZelva] = true;
    EXPECT_EQ(flags(), soZelva);

    // The support connection has no flag of its own and touches none.
    s->Suporte()->setPath(arquivo);
    s->Suporte()->connect();
    EXPECT_EQ(flags(), soZelva);
    s->Suporte()->disconnect();
    EXPECT_EQ(flags(), soZelva);

    // The connection is closed with a transaction still active, to show that the flag drops in
    // that case too.
    s->TransZelva().start();
    EXPECT_TRUE(s->TransZelva().active());
    s->Zelva().disconnect();
    EXPECT_EQ(flags(), nenhum);
    EXPECT_FALSE(s->Fatura().connected());
}

TEST_F(TSGBDTest, CadastroIsCommittedAtEachPost)
{
    const QString arquivo = dir.filePath(QStringLiteral("suporte.fdb"));
    {
        // The table has to exist before the support connection opens its dataset, so it is created
        // through a separate attachment that closes with this block.
        Database novo;
        novo.setPath(arquivo);
        novo.create();
        novo.executeImmediate(QStringLiteral(
            "CREATE TABLE CADASTRO (CNPJ VARCHAR(18) NOT NULL PRIMARY KEY, NOME VARCHAR(60), LOGO BLOB SUB_TYPE 0)"));
    }
    auto s = cria();
    // There is no config.ini here, so the preset path has to be replaced before the dataset is
    // opened; nothing in the test calls connect() itself.
    s->Suporte()->setPath(arquivo);
    s->Suporte()->setUser(QStringLiteral("SYSDBA"));
    Dataset &cadastro = s->Cadastro();
    // The parameter picks the row the dataset shows. The record appended below carries the same
    // CNPJ, so it still belongs to the selection after the post.
    cadastro.setParam(QStringLiteral("CNPJ"), QStringLiteral("12345678000199"));
    cadastro.open();
    EXPECT_TRUE(cadastro.isEmpty());
    cadastro.append();
    cadastro.fieldByName("CNPJ").setAsString(QStringLiteral("12345678000199"));
    cadastro.fieldByName("NOME").setAsString(QStringLiteral("HOSPITAL SÃO LUCAS"));
    cadastro.post();
    EXPECT_EQ(cadastro.state(), Dataset::State::Browse);
    EXPECT_EQ(cadastro.recNo(), 1);
    EXPECT_EQ(cadastro.fieldByName("NOME").asString(), QStringLiteral("HOSPITAL SÃO LUCAS"));

    // A second round on the same row covers an update as well as an insert. The test itself never
    // calls commit.
    cadastro.edit();
    cadastro.fieldByName("NOME").setAsString(QStringLiteral("HOSPITAL SÃO LUCAS LTDA"));
    cadastro.post();

    // Another attachment sees the change: it was committed.
    Database outro;
    outro.setPath(arquivo);
    Query q(outro);
    q.setSql(QStringLiteral("SELECT NOME FROM CADASTRO WHERE CNPJ = :CNPJ"));
    q.setParam(QStringLiteral("CNPJ"), QStringLiteral("12345678000199"));
    EXPECT_EQ(q.singleValue().toString(), QStringLiteral("HOSPITAL SÃO LUCAS LTDA"));
}

} // namespace
