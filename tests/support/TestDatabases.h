#pragma once

#include "data/Database.h"
#include "data/DbError.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// Gives a test its own copies of the template databases, in a temporary folder removed with
// the object. A file is copied the first time the test asks for it, and each accessor returns
// a Database configured on the copy as the program's connection is (dialect 1 for patrim,
// 3 for the others; not yet connected). Declare it before any Transaction or dataset that
// uses its databases, so they go first.
//
// The templates are built once per ctest run by the "templates" fixture tests (the tool
// zelvaro-db from the schema folder); a test binary run on its own builds them when they are
// missing or older than the schema, under a lock so parallel processes build them once.
//
//   TestDatabases dbs(TestDatabases::Content::Demo);
//   Transaction tr(dbs.zelva());
//   Query q(tr);
class TestDatabases {
public:
    enum class Content {
        Empty, // schema only
        Demo,  // schema and demo data
    };

    explicit TestDatabases(Content content = Content::Empty);
    ~TestDatabases();
    TestDatabases(const TestDatabases &) = delete;
    TestDatabases &operator=(const TestDatabases &) = delete;

    Database &zelva() { return database(QStringLiteral("zelva")); }
    Database &fatura() { return database(QStringLiteral("fatura")); }
    Database &financeiro() { return database(QStringLiteral("financeiro")); }
    Database &patrim() { return database(QStringLiteral("patrim")); }
    Database &imagens() { return database(QStringLiteral("imagens")); }
    Database &cep() { return database(QStringLiteral("cep")); }
    Database &contabil() { return database(QStringLiteral("contabil")); }
    Database &database(const QString &name);

    // The test's copy of database `name` (copied now when not yet), e.g. for a config.ini.
    QString path(const QString &name);
    // The temporary folder that holds the copies; tests may put files of their own there.
    QString folder() const { return m_dir.path(); }

    // The folder of the templates of that content, built when needed.
    static QString templateFolder(Content content);
    // The project's schema folder and the zelvaro-db program of this build.
    static QString schemaFolder();
    static QString toolPath();

private:
    Content m_content;
    QTemporaryDir m_dir; // declared before the databases, so they detach before it goes
    std::map<QString, std::unique_ptr<Database>> m_databases;
};

// The text a failed database call leaves in a test's output: the engine's message, the
// error codes and the statement.
std::string describeDbError(const DbError &e);

// Runs a statement (or a { block }) and turns a DbError or DataError out of it into a failure that
// shows the engine's message and the SQL:
//
//   ASSERT_DB(q.exec());
//   EXPECT_DB(dbs.zelva().executeImmediate(sql));
#define ZELVARO_DB_CHECK_(fail, ...)                                                                         \
    do {                                                                                                     \
        try {                                                                                                \
            __VA_ARGS__;                                                                                     \
        } catch (const DbError &zelvaroDbError_) {                                                           \
            fail() << #__VA_ARGS__ << "\nraised a database error:\n" << describeDbError(zelvaroDbError_);   \
        } catch (const DataError &zelvaroDataError_) {                                                       \
            fail() << #__VA_ARGS__ << "\nraised a data error: " << zelvaroDataError_.message().toStdString(); \
        }                                                                                                    \
    } while (false)
#define ASSERT_DB(...) ZELVARO_DB_CHECK_(FAIL, __VA_ARGS__)
#define EXPECT_DB(...) ZELVARO_DB_CHECK_(ADD_FAILURE, __VA_ARGS__)
