// The test fixture that hands out copies of the template databases.

#include "support/TestDatabases.h"

#include "data/Query.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Sorted by name, so two folders can be compared as lists whatever order the file system gives.
QStringList databaseFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.fdb")}, QDir::Files, QDir::Name);
}

// Asks the engine for the dialect stored in the attached database, which may differ from the one
// set on the Database object.
int dialectOf(Database &db)
{
    Query q(db);
    q.setSql(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE"));
    return q.singleValue().toInt();
}

TEST(TestDatabases, copiesOnlyTheFilesATestAsksFor)
{
    TestDatabases dbs;
    // The folder starts empty and fills on demand: connecting to zelva brings in one file, and
    // merely asking for the path of fatura brings in the second.
    EXPECT_EQ(databaseFiles(dbs.folder()), QStringList());
    ASSERT_DB(dbs.zelva().connect());
    EXPECT_EQ(databaseFiles(dbs.folder()), QStringList{QStringLiteral("zelva.fdb")});
    EXPECT_EQ(dbs.path(QStringLiteral("fatura")), dbs.folder() + QStringLiteral("/fatura.fdb"));
    EXPECT_EQ(databaseFiles(dbs.folder()), (QStringList{QStringLiteral("fatura.fdb"), QStringLiteral("zelva.fdb")}));
    EXPECT_EQ(dbs.zelva().path(), dbs.path(QStringLiteral("zelva")));
    EXPECT_THROW(dbs.path(QStringLiteral("inexistente")), std::runtime_error);
}

TEST(TestDatabases, neverSharesAFile)
{
    QString firstFolder;
    {
        TestDatabases first;
        TestDatabases second(TestDatabases::Content::Demo);
        firstFolder = first.folder();
        EXPECT_NE(first.path(QStringLiteral("zelva")), second.path(QStringLiteral("zelva")));
        // The same table is created in each copy. If two fixtures shared a file, the second CREATE
        // would fail because the table exists. The third fixture is made after the others were
        // changed, so it also shows that the changes did not reach the template.
        const QString create = QStringLiteral("CREATE TABLE FIXTURE_PROBE (A INTEGER)");
        ASSERT_DB(first.zelva().executeImmediate(create));
        ASSERT_DB(second.zelva().executeImmediate(create));

        TestDatabases third;
        ASSERT_DB(third.zelva().executeImmediate(create));
    }
    // The fixtures went out of scope with the block, and the folder must have gone with them.
    EXPECT_FALSE(QFileInfo::exists(firstFolder));
}

TEST(TestDatabases, configuresEachDatabaseAsTheProgramConnects)
{
    TestDatabases dbs;
    const struct {
        const char *name;
        Database &(TestDatabases::*accessor)();
        int dialect;
        int tag;
    } cases[] = {
        {"fatura", &TestDatabases::fatura, 3, 1},   {"zelva", &TestDatabases::zelva, 3, 2},
        {"patrim", &TestDatabases::patrim, 1, 3},   {"cep", &TestDatabases::cep, 3, 4},
        {"imagens", &TestDatabases::imagens, 3, 5}, {"financeiro", &TestDatabases::financeiro, 3, 6},
        {"contabil", &TestDatabases::contabil, 3, 7},
    };
    // Only the databases the schema defines have templates.
    const QStringList inSchema =
        QDir(TestDatabases::schemaFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without this an empty or wrong schema folder would make the loop skip every case and the
    // test pass with nothing checked.
    ASSERT_TRUE(inSchema.contains(QStringLiteral("zelva")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!inSchema.contains(QLatin1String(c.name)))
            continue;
        // The accessor is called through a member pointer, so one loop covers them all. Name, tag
        // and dialect are read from the object; dialectOf then confirms that the file itself was
        // made with that dialect.
        Database &db = (dbs.*c.accessor)();
        EXPECT_EQ(db.name(), QLatin1String(c.name));
        EXPECT_EQ(db.tag(), c.tag);
        EXPECT_EQ(db.dialect(), c.dialect);
        ASSERT_DB(EXPECT_EQ(dialectOf(db), c.dialect));
    }
}

TEST(TestDatabases, demoAndEmptyTemplatesAreSeparate)
{
    const QString empty = TestDatabases::templateFolder(TestDatabases::Content::Empty);
    const QString demo = TestDatabases::templateFolder(TestDatabases::Content::Demo);
    EXPECT_NE(empty, demo);
    // Both templates must offer the same databases; the next check keeps two empty folders from
    // passing as equal.
    EXPECT_EQ(databaseFiles(empty), databaseFiles(demo));
    EXPECT_FALSE(databaseFiles(demo).isEmpty());
}

TEST(TestDatabases, dbAssertionShowsTheEngineMessageAndTheStatement)
{
    TestDatabases dbs;
    // The macro demands exactly one nonfatal failure containing the given text, so the bad
    // statement is run once for each part of the message: the statement itself, then the engine's
    // complaint.
    EXPECT_NONFATAL_FAILURE(EXPECT_DB(dbs.zelva().executeImmediate(QStringLiteral("SELEC 1 FROM NADA"))),
                            "SQL: SELEC 1 FROM NADA");
    EXPECT_NONFATAL_FAILURE(EXPECT_DB(dbs.zelva().executeImmediate(QStringLiteral("SELEC 1 FROM NADA"))),
                            "Token unknown");
}

} // namespace
