// zelvaro-db making, filling and changing the databases on a Firebird server.

#include "ServidorTeste.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ComandosSql.h"

#include <QTemporaryDir>

namespace {

// Runs the zelvaro-db tool as a separate process against a live server and judges it by its exit
// code, its output and what is then found in the databases. The first test is one long sequence in
// which each step builds on the one before: create, demo, apply, a create that must be refused,
// and a replacement. The parameterized test covers creations that must fail, each on a server
// started for that case. Both look into the server's data folder directly, which works because the
// server runs on the same machine.
class ZelvaroDbServidor : public ServidorTeste {
protected:
    QStringList arquivosNoServidor() const
    {
        return QDir(servidor.dataFolder()).entryList({QStringLiteral("*.fdb")}, QDir::Files, QDir::Name);
    }
};

TEST_F(ZelvaroDbServidor, CreatesFillsAndChangesTheDatabasesThroughTheServer)
{
    // The login from ISC_USER and ISC_PASSWORD.
    Execucao r = ferramenta({QStringLiteral("create"), pastaNoServidor()}, servidor.clientEnvironment());
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    // The whole list is compared, so an extra database fails as well as a missing one. The names
    // must stay in alphabetical order, as the folder is read sorted.
    EXPECT_EQ(arquivosNoServidor(),
              QStringList({"cep.fdb", "contabil.fdb", "fatura.fdb", "financeiro.fdb", "imagens.fdb", "patrim.fdb",
                           "suporte.fdb", "zelva.fdb"}));

    // The login from the options, which win over the environment.
    QProcessEnvironment outroLogin = servidor.clientEnvironment();
    // With a wrong password in the environment, the run can succeed only if the tool takes the one
    // from the options.
    outroLogin.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("errada"));
    const QStringList login{QStringLiteral("--user"), servidor.user(), QStringLiteral("--password"),
                            servidor.password()};
    r = ferramenta(QStringList{QStringLiteral("demo"), pastaNoServidor()} + login, outroLogin);
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();

    QTemporaryDir local;
    const QString script = local.filePath(QStringLiteral("050-extra.sql"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Firebird cannot use a new table in the transaction that creates it, hence the COMMIT before
    // the INSERT. The value 7 is read back below.
    f.write("CREATE TABLE EXTRA (ID INTEGER NOT NULL PRIMARY KEY);\nCOMMIT;\nINSERT INTO EXTRA VALUES (7);\n");
    f.close();
    r = ferramenta({QStringLiteral("apply"), servidor.databasePath(QStringLiteral("zelva.fdb")), script},
                   servidor.clientEnvironment());
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();

    auto zelva = conecta(QStringLiteral("zelva"));
    EXPECT_GT(conta(*zelva, QStringLiteral("SELECT COUNT(*) FROM ESTOQUE")), 0);
    EXPECT_EQ(conta(*zelva, QStringLiteral("SELECT ID FROM EXTRA")), 7);
    // The databases were made by the server, not by an embedded engine in the tool.
    EXPECT_EQ(conta(*zelva, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                           "WHERE MON$REMOTE_PROTOCOL STARTING WITH 'TCP' "
                                           "AND MON$ATTACHMENT_ID = CURRENT_CONNECTION")),
              1);
    // MON$DATABASE gives the dialect stored in the database itself, so this shows that patrim was
    // created in dialect 1, whatever the connection asked for.
    auto patrim = conecta(QStringLiteral("patrim"), 1);
    Transaction tr(*patrim);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE"));
    EXPECT_EQ(q.singleValue().toInt(), 1);
    tr.rollback();
    zelva->disconnect();
    patrim->disconnect();

    // Existing databases are kept without --replace and made again with it.
    r = ferramenta({QStringLiteral("create"), pastaNoServidor()}, servidor.clientEnvironment());
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("already exists"))) << r.saida.toStdString();
    // The row from the script is still there, so the refused create left the contents alone.
    EXPECT_EQ(conta(*zelva, QStringLiteral("SELECT COUNT(*) FROM EXTRA")), 1);
    // Firebird does not drop or overwrite a database while others are attached, so the test's own
    // connection must end before the replacement.
    zelva->disconnect();
    r = ferramenta({QStringLiteral("create"), pastaNoServidor(), QStringLiteral("--replace")},
                   servidor.clientEnvironment());
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString();
    // The catalogue is asked because selecting from a table that is gone would be an error.
    // ESTOQUE must be empty too, since this create ran without --demo.
    EXPECT_EQ(conta(*zelva, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'EXTRA'")),
              0);
    EXPECT_EQ(conta(*zelva, QStringLiteral("SELECT COUNT(*) FROM ESTOQUE")), 0);
}

struct Recusa {
    const char *caso;
    QStringList args;       // after the command and the folder
    bool loginNoAmbiente;   // ISC_USER and ISC_PASSWORD of the server
    const char *mensagem;   // part of what the tool says
};

class ZelvaroDbServidorRecusa : public ZelvaroDbServidor, public ::testing::WithParamInterface<Recusa> {};

// A refused login or a folder the server lacks: exit code 1, the server's reason, nothing made.
TEST_P(ZelvaroDbServidorRecusa, FailsWithTheReasonAndMakesNothing)
{
    const Recusa &c = GetParam();
    // The case name also selects the folder, so renaming "missing folder" in the table below would
    // silently run that case against the existing folder.
    const QString pasta = QString::fromUtf8(c.caso) == u"missing folder"
                              ? servidor.address() + u':' + servidor.dataFolder() + QStringLiteral("/nenhuma")
                              : pastaNoServidor();
    const Execucao r = ferramenta(QStringList{QStringLiteral("create"), pasta} + c.args,
                                  c.loginNoAmbiente ? servidor.clientEnvironment() : semLogin());
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains(QString::fromUtf8(c.mensagem))) << r.saida.toStdString();
    EXPECT_TRUE(arquivosNoServidor().isEmpty()) << arquivosNoServidor().join(u' ').toStdString();
}

// The first three cases expect the same text because Firebird does not tell which part of a login
// was wrong. The last logs in correctly, so its failure comes from creating the file.
INSTANTIATE_TEST_SUITE_P(
    Casos, ZelvaroDbServidorRecusa,
    ::testing::Values(
        Recusa{"wrong password option", {"--password", "errada"}, true, "user name and password are not defined"},
        Recusa{"unknown user option", {"--user", "NINGUEM"}, true, "user name and password are not defined"},
        Recusa{"no login at all", {}, false, "user name and password are not defined"},
        Recusa{"missing folder", {}, true, "Error while trying to create file"}),
    [](const ::testing::TestParamInfo<Recusa> &info) {
        QString nome = QString::fromUtf8(info.param.caso);
        // GoogleTest accepts only letters, digits and underscores here, and the names must be
        // unique: "no login at all" becomes no_login_at_all.
        nome.replace(u' ', u'_');
        return nome.toStdString();
    });

} // namespace
