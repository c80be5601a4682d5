// The database tool run as a program, on small schema folders written by each test.

#include "support/TestDatabases.h"

#include "data/Database.h"
#include "data/Query.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// The exit code stays -1 when the tool could not be started, crashed or ran out of time, which
// matches none of the codes the tests expect.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Each test gets its own temporary folder, writes a schema into it, runs the tool as a separate
// process and then opens the resulting files to see what was stored. Nothing is shared between
// tests, so they can run in any order.
class ZelvaroDb : public testing::Test {
protected:
    // Waits up to two minutes for the tool to end. Standard output and error are merged, so a test
    // can look for a message without knowing which channel it went to. Failing to finish is not
    // reported here as a test failure: it shows as exit code -1 with the reason in the output, and
    // the caller has to check the code.
    ToolRun tool(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(TestDatabases::toolPath(), args);
        ToolRun r;
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
            r.output = QStringLiteral("tool did not finish: ") + p.errorString();
            return r;
        }
        r.exitCode = p.exitCode();
        r.output = QString::fromUtf8(p.readAll());
        return r;
    }

    QString file(const QString &relative) const { return m_dir.filePath(relative); }

    // Creates missing parent folders and overwrites an existing file, which lets tests plant a
    // false database under a real name. The text is stored as UTF-8.
    void write(const QString &relative, const QString &text)
    {
        const QString path = file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // ASSERT_TRUE returns from this helper only; the failure is recorded, but the calling test
        // goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(text.toUtf8());
    }

    // Two databases: "alfa" (dialect 3) whose scripts depend on their order, and "patrim"
    // (dialect 1, where "..." is a string).
    void writeSchema()
    {
        // The trigger fills in missing IDs from the generator, and its body holds semicolons both
        // as code and in a comment, so the script works only if SET TERM is honoured.
        write(QStringLiteral("schema/alfa/010-tabelas.sql"),
              QStringLiteral("/* Tabelas */\n"
                             "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40));\n"
                             "CREATE GENERATOR GEN_T;\n"
                             "SET TERM ^ ;\n"
                             "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS\n"
                             "BEGIN\n"
                             "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_T, 1); -- ; no comentário\n"
                             "END^\n"
                             "SET TERM ; ^\n"
                             "COMMIT WORK;\n"));
        // Needs the table and trigger of 010. The rows get IDs 1 and 2, so X becomes 10 and 20.
        // The UPDATE uses a column added by the statement before it, so the new definition must
        // already be in effect by then.
        write(QStringLiteral("schema/alfa/020-dados.sql"),
              QStringLiteral("INSERT INTO T (NOME) VALUES ('Ação; 1');\n"
                             "INSERT INTO T (NOME) VALUES ('it''s');\n"
                             "ALTER TABLE T ADD X INTEGER;\n"
                             "UPDATE T SET X = ID * 10;\n"));
        // Indexes the column X that 020 adds, so it fails if it runs before that script.
        write(QStringLiteral("schema/alfa/100-depois.sql"), QStringLiteral("CREATE INDEX IX_T_X ON T (X);\n"));
        // Has no number in its name and is not SQL: were it run, every create on this schema would
        // fail.
        write(QStringLiteral("schema/alfa/rascunho.sql"), QStringLiteral("not a script of the schema\n"));
        // Lies in a subfolder and runs only when demo data is asked for. It adds one row to the
        // two of 020, so alfa holds 2 rows without demo data and 3 with it; many counts below rest
        // on this.
        write(QStringLiteral("schema/alfa/demo/010-demo.sql"),
              QStringLiteral("INSERT INTO T (NOME, X) VALUES ('demo', 0);\n"));
        write(QStringLiteral("schema/patrim/010-bens.sql"),
              QStringLiteral("SET SQL DIALECT 1;\n"
                             "CREATE TABLE BENS (DATA DATE, NOME VARCHAR(10));\n"
                             "INSERT INTO BENS VALUES ('1.2.2020', \"cadeira\");\n"));
    }

    // Opens the file through a Database of its own on each call, so it sees what the tool
    // committed and keeps no connection for the next run of the tool. Pass dialect 1 for patrim.
    // Calls stand inside ASSERT_DB so that a database error is reported as a test failure.
    QVariant value(const QString &database, const QString &sql, int dialect = 3)
    {
        Database db;
        db.setPath(file(QStringLiteral("out/") + database + QStringLiteral(".fdb")));
        db.setDialect(dialect);
        Query q(db);
        q.setSql(sql);
        return q.singleValue();
    }

    QTemporaryDir m_dir;
};

TEST_F(ZelvaroDb, createsEachDatabaseFromItsNumberedScriptsInOrder)
{
    writeSchema();
    const ToolRun r = tool({QStringLiteral("create"), file(QStringLiteral("out")), QStringLiteral("--schema"),
                        file(QStringLiteral("schema"))});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();

    EXPECT_EQ(QDir(file(QStringLiteral("out"))).entryList({QStringLiteral("*.fdb")}),
              QStringList({QStringLiteral("alfa.fdb"), QStringLiteral("patrim.fdb")}));
    // The one expected string covers several steps: the semicolon in the literal did not split the
    // statement, the doubled quote became one, the accents survived, and the trigger's IDs 1 and 2
    // gave 10 and 20. The index shows that script 100 ran. The character set name is trimmed
    // because the system column is padded with blanks.
    ASSERT_DB({
        EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT LIST(NOME || '=' || X, '|') FROM T")).toString(),
                  QStringLiteral("Ação; 1=10|it's=20"));
        EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE "
                                                               "RDB$INDEX_NAME = 'IX_T_X'"))
                      .toInt(),
                  1);
        EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 3);
        EXPECT_EQ(value(QStringLiteral("patrim"), QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE"), 1).toInt(),
                  1);
        EXPECT_EQ(value(QStringLiteral("patrim"), QStringLiteral("SELECT NOME FROM BENS"), 1).toString(),
                  QStringLiteral("cadeira"));
        EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE"))
                      .toString()
                      .trimmed(),
                  QStringLiteral("UTF8"));
    });
}

TEST_F(ZelvaroDb, loadsTheDemoDataWithCreateOrLater)
{
    writeSchema();
    const QString schema = file(QStringLiteral("schema"));
    const QString out = file(QStringLiteral("out"));
    const QString countDemo = QStringLiteral("SELECT COUNT(*) FROM T WHERE NOME = 'demo'");

    ToolRun r = tool({QStringLiteral("create"), out, QStringLiteral("--schema"), schema});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    ASSERT_DB(EXPECT_EQ(value(QStringLiteral("alfa"), countDemo).toInt(), 0));

    r = tool({QStringLiteral("demo"), out, QStringLiteral("--schema"), schema});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    ASSERT_DB(EXPECT_EQ(value(QStringLiteral("alfa"), countDemo).toInt(), 1));

    // The count stays at 1, not 2, because --replace builds the database anew instead of adding to
    // the one that already has the demo row.
    r = tool({QStringLiteral("create"), out, QStringLiteral("--replace"), QStringLiteral("--demo"), QStringLiteral("--schema"),
              schema});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    ASSERT_DB(EXPECT_EQ(value(QStringLiteral("alfa"), countDemo).toInt(), 1));
}

TEST_F(ZelvaroDb, aSecondDemoChangesNothing)
{
    writeSchema();
    // Rows with generated keys go in again; the fixed key of a later script, or of another
    // database, does not.
    write(QStringLiteral("schema/alfa/demo/020-fixo.sql"), QStringLiteral("INSERT INTO T (ID, NOME) VALUES (100, 'fixo');\n"));
    write(QStringLiteral("schema/patrim/demo/010-bens.sql"),
          QStringLiteral("SET SQL DIALECT 1;\nINSERT INTO BENS VALUES ('1.3.2020', \"mesa\");\n"));
    // Makes NOME unique, so the row 'mesa' goes in once with create --demo and is refused if
    // inserted again.
    write(QStringLiteral("schema/patrim/030-chave.sql"),
          QStringLiteral("SET SQL DIALECT 1;\nCREATE UNIQUE INDEX UX_BENS_NOME ON BENS (NOME);\n"));
    const QString schema = file(QStringLiteral("schema"));
    const QString out = file(QStringLiteral("out"));
    ASSERT_EQ(tool({QStringLiteral("create"), out, QStringLiteral("--demo"), QStringLiteral("--schema"), schema}).exitCode, 0);

    // In alfa the first demo script succeeds again, since its key is generated, and the second
    // then fails on key 100. Both must be undone together: the count stays at 4, two base rows
    // plus 'demo' and 'fixo', where a commit after each script would give 5. In patrim it stays at
    // 2.
    const ToolRun r = tool({QStringLiteral("demo"), out, QStringLiteral("--schema"), schema});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("020-fixo.sql:1: "))) << r.output.toStdString();
    ASSERT_DB({
        EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 4);
        EXPECT_EQ(value(QStringLiteral("patrim"), QStringLiteral("SELECT COUNT(*) FROM BENS"), 1).toInt(), 2);
    });
}

TEST_F(ZelvaroDb, replacesAnExistingDatabaseOnlyWhenAsked)
{
    writeSchema();
    const QStringList create{QStringLiteral("create"), file(QStringLiteral("out")), QStringLiteral("--schema"),
                             file(QStringLiteral("schema"))};
    ASSERT_EQ(tool(create).exitCode, 0);
    // The extra row marks this copy of alfa: 3 rows mean the file was left alone, 2 mean it was
    // built again from the scripts.
    write(QStringLiteral("extra.sql"), QStringLiteral("INSERT INTO T (NOME) VALUES ('extra');"));
    ToolRun r = tool({QStringLiteral("apply"), file(QStringLiteral("out/alfa.fdb")), file(QStringLiteral("extra.sql"))});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();

    r = tool(create);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("already exists"))) << r.output.toStdString();
    ASSERT_DB(EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3));

    r = tool(create + QStringList{QStringLiteral("--replace")});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    ASSERT_DB(EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2));

    // A file of that name that is no database is never deleted.
    write(QStringLiteral("out/patrim.fdb"), QStringLiteral("relatório de bens, não um banco"));
    r = tool(create + QStringList{QStringLiteral("--replace")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("not a Firebird database"))) << r.output.toStdString();
    // Reads the file back to show that its content, not just its name, outlived the refused run.
    QFile kept(file(QStringLiteral("out/patrim.fdb")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), QStringLiteral("relatório de bens, não um banco"));
}

// --replace looks at every target before it builds any: a refusal for one leaves the others as
// they were. A file the engine began and never finished (empty, or cut short) is replaced
// without the engine's own text; a database another program has open is refused.
TEST_F(ZelvaroDb, replaceChecksEveryTargetFirstAndReplacesHalfMadeFiles)
{
    writeSchema();
    // The option is also given on the first run, when there is nothing to replace yet, and must do
    // no harm there.
    const QStringList replace{QStringLiteral("create"), file(QStringLiteral("out")), QStringLiteral("--schema"),
                              file(QStringLiteral("schema")), QStringLiteral("--replace")};
    ASSERT_EQ(tool(replace).exitCode, 0);
    write(QStringLiteral("extra.sql"), QStringLiteral("INSERT INTO T (NOME) VALUES ('extra');"));
    ASSERT_EQ(tool({QStringLiteral("apply"), file(QStringLiteral("out/alfa.fdb")), file(QStringLiteral("extra.sql"))})
                  .exitCode,
              0);
    // Tells whether alfa was rebuilt: 3 while the extra row is there, 2 after a fresh build.
    const auto linhasDeAlfa = [this] { return value(QStringLiteral("alfa"), QStringLiteral("SELECT COUNT(*) FROM T")).toInt(); };

    // patrim comes after alfa: before, alfa had been replaced by the time patrim was refused.
    QFile real(file(QStringLiteral("out/patrim.fdb")));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    // Keeps the start of a real database before the file is overwritten below; the cut-short cases
    // later are made from it.
    const QByteArray inicio = real.read(8192);
    real.close();
    write(QStringLiteral("out/patrim.fdb"), QStringLiteral("não é um banco"));
    ToolRun r = tool(replace);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("not a Firebird database"))) << r.output.toStdString();
    ASSERT_DB(EXPECT_EQ(linhasDeAlfa(), 3));

    {
        // The connection lives until the end of this block and is what makes alfa count as in use.
        // patrim is removed first, so that its absence after the run proves that no target was
        // built, not even one that stood in nobody's way.
        Database aberto;
        aberto.setPath(file(QStringLiteral("out/alfa.fdb")));
        ASSERT_DB(aberto.connect());
        QFile::remove(file(QStringLiteral("out/patrim.fdb")));
        r = tool(replace);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.output.contains(QStringLiteral("in use"))) << r.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("out/patrim.fdb")))) << "nothing was built";
    }
    // Checked after the block so that the test's own connection is closed.
    ASSERT_DB(EXPECT_EQ(linhasDeAlfa(), 3));

    const struct {
        const char *caso;
        QByteArray alfa, patrim;
    } casos[] = {{"empty files", {}, {}}, {"cut short", inicio, inicio.left(4096)}};
    // The cut-short case puts the first 8192 bytes of the real patrim file under the name of alfa
    // and 4096 bytes under patrim. Both cases must end in a full rebuild with 2 rows.
    for (const auto &c : casos) {
        for (const auto &[nome, conteudo] : {std::pair{"out/alfa.fdb", c.alfa}, std::pair{"out/patrim.fdb", c.patrim}}) {
            // The file object ends with each turn of the loop, which flushes and closes it before
            // the tool looks at the file.
            QFile f(file(QLatin1String(nome)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(conteudo);
        }
        r = tool(replace);
        ASSERT_EQ(r.exitCode, 0) << c.caso << ": " << r.output.toStdString();
        EXPECT_FALSE(r.output.contains(QStringLiteral("tip page"))) << r.output.toStdString();
        ASSERT_DB(EXPECT_EQ(linhasDeAlfa(), 2) << c.caso);
    }
}

// Killed at any moment, create leaves each database complete or absent, never a half-made
// file under its name; the next run removes what the killed one left and succeeds.
TEST_F(ZelvaroDb, aCreateKilledAtAnyPointLeavesNoHalfMadeDatabase)
{
    writeSchema();
    const QString out = file(QStringLiteral("out"));
    const QStringList create{QStringLiteral("create"), out, QStringLiteral("--schema"), file(QStringLiteral("schema")),
                             QStringLiteral("--demo")};
    // Lists the files the tool is still building, which carry this ending until they are complete.
    // The folder is read afresh at each call, so the list can be polled while the tool runs.
    const auto temporarios = [&out] {
        return QDir(out).entryList({QStringLiteral("*.zelvaro-db-tmp")}, QDir::Files);
    };

    // A moment at which to kill the tool: chegou is asked again and again and returns true once
    // that moment has come.
    struct Ponto {
        const char *nome;
        std::function<bool(QProcess &)> chegou;
    };
    const auto temporarioCom = [&](qint64 bytes) {
        // The limit is copied because the returned function outlives this call and its parameter;
        // the folder and the listing function belong to the test and can be held by reference.
        return [&, bytes](QProcess &) {
            for (const QString &t : temporarios())
                if (QFileInfo(QDir(out).filePath(t)).size() >= bytes)
                    return true;
            return false;
        };
    };
    // The moments are recognised from outside, by temporary files, their size and the tool's
    // output. A limit of 0 bytes means that the file merely exists; 64 * 1024 means it has reached
    // 65536 bytes.
    const Ponto pontos[] = {
        {"at once", [](QProcess &) { return true; }},
        {"when the first file appears", temporarioCom(0)},
        {"while the first file grows", temporarioCom(64 * 1024)},
        {"after the first database", [](QProcess &p) { return p.bytesAvailable() > 0; }},
        {"late in the second database", [&](QProcess &) { return temporarios().size() >= 2; }},
    };
    // Each moment is tried twice, first with no databases in place and then over a finished set,
    // where the old files must also come through whole.
    for (const bool comAnteriores : {false, true}) {
        for (const Ponto &ponto : pontos) {
            const std::string caso = std::string(ponto.nome) + (comAnteriores ? ", replacing" : "");
            // Removes what the previous case left, so leftovers cannot trigger a moment too early.
            QDir(out).removeRecursively();
            if (comAnteriores) {
                ASSERT_EQ(tool(create).exitCode, 0) << caso;
            }

            // The killed engine's lock files stay apart from those of the other tests.
            QProcess p;
            // Starts from the current environment because setProcessEnvironment replaces all of
            // it; with the one variable alone the tool would lose its search paths.
            QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
            ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), file(QStringLiteral("lock")));
            p.setProcessEnvironment(ambiente);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(TestDatabases::toolPath(),
                    create + (comAnteriores ? QStringList{QStringLiteral("--replace")} : QStringList{}));
            ASSERT_TRUE(p.waitForStarted()) << caso;
            QElapsedTimer relogio;
            relogio.start();
            // Also stops when the tool ends by itself or after a minute, so a missed moment cannot
            // hang the test; the checks below hold for a finished run too. The wait of one
            // millisecond paces the polling and lets QProcess take in output and notice the end
            // without an event loop.
            while (!ponto.chegou(p) && p.state() == QProcess::Running && relogio.elapsed() < 60000)
                p.waitForReadyRead(1);
            p.kill();
            // The process must be gone before its files are opened, or the checks would compete
            // with it for them.
            p.waitForFinished();

            // What stands under the real names opens and holds the whole of its data.
            for (const QString &f : QDir(out).entryList({QStringLiteral("*.fdb")}, QDir::Files)) {
                const QString nome = QFileInfo(f).completeBaseName();
                // A database may be missing here, but one that is present must be complete. alfa
                // has 3 rows, two base and one demo; patrim has 1, since its schema has no demo
                // folder.
                ASSERT_DB({
                    if (nome == u"alfa")
                        EXPECT_EQ(value(nome, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3) << caso;
                    else
                        EXPECT_EQ(value(nome, QStringLiteral("SELECT COUNT(*) FROM BENS"), 1).toInt(), 1) << caso;
                });
            }

            // Needs --replace even after a first create, because the killed run may already have
            // finished one or both databases.
            const ToolRun r = tool(create + QStringList{QStringLiteral("--replace")});
            ASSERT_EQ(r.exitCode, 0) << caso << ": " << r.output.toStdString();
            EXPECT_TRUE(temporarios().isEmpty()) << caso;
            EXPECT_EQ(QDir(out).entryList({QStringLiteral("*.fdb")}, QDir::Files),
                      QStringList({QStringLiteral("alfa.fdb"), QStringLiteral("patrim.fdb")}))
                << caso;
            ASSERT_DB(EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3) << caso);
        }
    }
}

TEST_F(ZelvaroDb, createdDatabasesHaveForcedWrites)
{
    writeSchema();
    ASSERT_EQ(tool({QStringLiteral("create"), file(QStringLiteral("out")), QStringLiteral("--schema"),
                    file(QStringLiteral("schema"))})
                  .exitCode,
              0);
    for (const QString &name : {QStringLiteral("alfa"), QStringLiteral("patrim")}) {
        QProcess stat;
        // Reads the header page with fbstat, which must be on the search path; the setting is
        // stored in the file and listed among its attributes.
        stat.start(QStringLiteral("fbstat"), {QStringLiteral("-h"), file(QStringLiteral("out/%1.fdb").arg(name))});
        ASSERT_TRUE(stat.waitForFinished(60000));
        const QString header = QString::fromUtf8(stat.readAllStandardOutput());
        EXPECT_TRUE(header.contains(QStringLiteral("force write"))) << name.toStdString() << ":\n" << header.toStdString();
    }
}

TEST_F(ZelvaroDb, failingCreateNamesFileAndLineAndLeavesNoDatabase)
{
    writeSchema();
    write(QStringLiteral("schema/patrim/020-erro.sql"),
          QStringLiteral("-- comentário\n\nINSERT INTO BENS (NOME)\n  VALUES (NADA);\n"));
    const ToolRun r = tool({QStringLiteral("create"), file(QStringLiteral("out")), QStringLiteral("--schema"),
                        file(QStringLiteral("schema"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("patrim/020-erro.sql:3: "))) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QStringLiteral("NADA"))) << r.output.toStdString();
    // The faulty script belongs to patrim, yet alfa must be absent too: one failure leaves no
    // database of the whole run.
    EXPECT_EQ(QDir(file(QStringLiteral("out"))).entryList({QStringLiteral("*.fdb")}), QStringList());
}

TEST_F(ZelvaroDb, applyIsAllOrNothingUpToACommitOfTheScript)
{
    writeSchema();
    ASSERT_EQ(tool({QStringLiteral("create"), file(QStringLiteral("out")), QStringLiteral("--schema"),
                    file(QStringLiteral("schema"))})
                  .exitCode,
              0);
    // Only the fourth statement fails, on the existing key 1. Had the UPDATE been kept, no row
    // would have X > 0, so a count of 2 shows that it was undone, and the missing table NOVA shows
    // the same for the definition.
    write(QStringLiteral("falha.sql"), QStringLiteral("CREATE TABLE NOVA (A INTEGER);\n"
                                                      "INSERT INTO T (NOME) VALUES ('x');\n"
                                                      "UPDATE T SET X = -1;\n"
                                                      "INSERT INTO T (ID, NOME) VALUES (1, 'chave repetida');\n"));
    ToolRun r = tool({QStringLiteral("apply"), file(QStringLiteral("out/alfa.fdb")), file(QStringLiteral("falha.sql"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("falha.sql:4: "))) << r.output.toStdString();
    ASSERT_DB({
        EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT COUNT(*) FROM T WHERE X > 0")).toInt(), 2);
        EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                                               "WHERE RDB$RELATION_NAME = 'NOVA'"))
                      .toInt(),
                  0);
    });

    // A definition that later statements use is committed by the script itself.
    write(QStringLiteral("nova.sql"), QStringLiteral("CREATE TABLE NOVA (A INTEGER);\n"
                                                     "COMMIT;\n"
                                                     "INSERT INTO NOVA VALUES (1);\n"
                                                     "INSERT INTO NOVA VALUES (2);\n"));
    // Creating NOVA works here because the failed run left no table of that name. The sum 1 + 2 =
    // 3 shows that the statements after the script's own COMMIT were committed as well.
    r = tool({QStringLiteral("apply"), file(QStringLiteral("out/alfa.fdb")), file(QStringLiteral("nova.sql"))});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    ASSERT_DB(EXPECT_EQ(value(QStringLiteral("alfa"), QStringLiteral("SELECT SUM(A) FROM NOVA")).toInt(), 3));
}

TEST_F(ZelvaroDb, applyUsesTheDialectOfTheDatabase)
{
    writeSchema();
    ASSERT_EQ(tool({QStringLiteral("create"), file(QStringLiteral("out")), QStringLiteral("--schema"),
                    file(QStringLiteral("schema"))})
                  .exitCode,
              0);
    // The script does not set a dialect. Under dialect 3 "mesa" would be read as a column name and
    // fail, so success means the tool took dialect 1 from the file. The count is the base row plus
    // this one.
    write(QStringLiteral("mesa.sql"), QStringLiteral("INSERT INTO BENS VALUES ('2.2.2020', \"mesa\");\n"));
    const ToolRun r = tool({QStringLiteral("apply"), file(QStringLiteral("out/patrim.fdb")), file(QStringLiteral("mesa.sql"))});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    ASSERT_DB(EXPECT_EQ(value(QStringLiteral("patrim"), QStringLiteral("SELECT COUNT(*) FROM BENS"), 1).toInt(), 2));
}

TEST_F(ZelvaroDb, refusesWrongUse)
{
    writeSchema();
    // Exit code 2 is for a command line that cannot be understood, such as a missing argument or
    // an unknown option; 1 is for a well-formed command that cannot be carried out. No case
    // creates the folder out, so the last one finds no databases to load demo data into.
    const struct {
        QStringList args;
        int exitCode;
        const char *message;
    } cases[] = {
        {{}, 2, "usage"},
        {{QStringLiteral("create")}, 2, "usage"},
        {{QStringLiteral("create"), file(QStringLiteral("out")), QStringLiteral("--force")}, 2, "usage"},
        {{QStringLiteral("apply"), file(QStringLiteral("out/nada.fdb"))}, 2, "usage"},
        {{QStringLiteral("apply"), file(QStringLiteral("out/nada.fdb")), file(QStringLiteral("x.sql"))}, 1,
         "no such database file"},
        {{QStringLiteral("create"), file(QStringLiteral("out")), QStringLiteral("--schema"), file(QStringLiteral("vazio"))},
         1, "no database folders"},
        {{QStringLiteral("demo"), file(QStringLiteral("out")), QStringLiteral("--schema"), file(QStringLiteral("schema"))},
         1, "holds none"},
    };
    for (const auto &c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.output.contains(QLatin1String(c.message))) << r.output.toStdString();
    }
}

} // namespace
