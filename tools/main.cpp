// zelvaro-db: builds the program's Firebird databases from the schema folder and loads the
// demo data. See usage() for the commands.

#include "DatabaseLocation.h"
#include "SchemaFolder.h"
#include "ScriptRunner.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/FbApi.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <ibase.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void print(FILE *to, const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), to);
    std::fflush(to);
}

int usage()
{
    print(stderr, QStringLiteral(
                      "usage:\n"
                      "  zelvaro-db create DIR [--replace] [--demo] [--schema SCHEMADIR] [LOGIN]\n"
                      "      creates DIR/<db>.fdb for each database folder of the schema folder and applies\n"
                      "      its NNN-*.sql scripts in order; --replace drops existing files first, --demo\n"
                      "      also loads the demo data\n"
                      "  zelvaro-db demo DIR [--schema SCHEMADIR] [LOGIN]\n"
                      "      loads the demo data into each database of DIR\n"
                      "  zelvaro-db apply DB FILE [LOGIN]\n"
                      "      applies one script to one database file\n"
                      "DIR and DB are local paths (embedded engine) or paths on a Firebird server,\n"
                      "host:/path or host/port:/path (the server's folder must exist).\n"
                      "LOGIN: --user USER --password PASSWORD, by default ISC_USER and ISC_PASSWORD."));
    return ExitUsage;
}

QString defaultSchemaFolder()
{
#ifdef ZELVARO_SCHEMA_DIR
    if (QFileInfo(QStringLiteral(ZELVARO_SCHEMA_DIR)).isDir())
        return QStringLiteral(ZELVARO_SCHEMA_DIR);
#endif
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../schema");
}

// The database login of every attachment the tool makes: it matters on a server, where the
// user becomes the owner of the databases it creates.
struct Login {
    QString user;
    QString password;
};
Login g_login;

std::unique_ptr<Database> newDatabase(const QString &name, const QString &path)
{
    auto db = std::make_unique<Database>(name);
    db->setPath(path);
    if (!g_login.user.isEmpty())
        db->setUser(g_login.user);
    if (!g_login.password.isEmpty())
        db->setPassword(g_login.password);
    return db;
}

// Whether a database is at `path`. On a server only an attachment can tell; any failure but a
// missing file (a refused login, an unreachable server, a file that is no database) is raised.
bool databaseExists(const QString &path)
{
    if (!DatabaseLocation::isServer(path))
        return QFileInfo::exists(path);
    auto db = newDatabase({}, path);
    try {
        db->connect();
    } catch (const DbError &e) {
        if (e.hasCode(isc_io_error))
            return false;
        throw ScriptFailure(path, 0, e.message());
    }
    db->disconnect();
    return true;
}

// The dialect the database was created with, read from the attachment.
int databaseDialect(Database &db)
{
    const unsigned char items[] = {isc_info_db_sql_dialect, isc_info_end};
    unsigned char buffer[32] = {};
    fb::Status st;
    db.attachment()->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
    st.check();
    for (const unsigned char *p = buffer; p < buffer + sizeof buffer && *p != isc_info_end;) {
        const unsigned char item = *p++;
        const int length = int(isc_portable_integer(p, 2));
        p += 2;
        if (item == isc_info_db_sql_dialect)
            return int(isc_portable_integer(p, short(length)));
        p += length;
    }
    return 3;
}

// Opens an existing database with the dialect it was created with.
std::unique_ptr<Database> openExisting(const QString &path)
{
    auto db = newDatabase(DatabaseLocation::baseName(path), DatabaseLocation::normalized(path));
    const int dialect = databaseDialect(*db);
    if (dialect != db->dialect()) {
        db->disconnect();
        db->setDialect(dialect);
    }
    return db;
}

// Drops a database file. A file the engine cannot read as a database is refused, never
// deleted: a wrong folder must not cost someone a file; a database in use stays and fails.
void dropFile(const QString &path)
{
    auto db = newDatabase({}, path);
    try {
        db->drop();
    } catch (const DbError &e) {
        if (e.hasCode(isc_bad_db_format) || e.hasCode(isc_io_error))
            throw ScriptFailure(path, 0, QStringLiteral("is not a Firebird database; it was left as it is"));
        throw;
    }
}

void applyAll(Database &db, const QStringList &files)
{
    ScriptRunner runner(db);
    for (const QString &file : files)
        runner.applyFile(file);
}

struct Options {
    QStringList positional;
    bool replace = false;
    bool demo = false;
    QString schema;
    QString user;
    QString password;
};

bool parse(const QStringList &args, Options &out, bool allowCreateFlags, bool allowSchema)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (allowCreateFlags && a == u"--replace") {
            out.replace = true;
        } else if (allowCreateFlags && a == u"--demo") {
            out.demo = true;
        } else if (allowSchema && a == u"--schema" && i + 1 < args.size()) {
            out.schema = args.at(++i);
        } else if (a == u"--user" && i + 1 < args.size()) {
            out.user = args.at(++i);
        } else if (a == u"--password" && i + 1 < args.size()) {
            out.password = args.at(++i);
        } else if (a.startsWith(u"--")) {
            return false;
        } else {
            out.positional << a;
        }
    }
    if (out.schema.isEmpty())
        out.schema = defaultSchemaFolder();
    if (out.user.isEmpty())
        out.user = qEnvironmentVariable("ISC_USER");
    if (out.password.isEmpty())
        out.password = qEnvironmentVariable("ISC_PASSWORD");
    g_login = {out.user, out.password};
    return true;
}

SchemaFolder openSchema(const QString &path)
{
    SchemaFolder schema(path);
    if (!schema.exists() || schema.databases().isEmpty())
        throw ScriptFailure(schema.path(), 0, QStringLiteral("no database folders in the schema folder"));
    return schema;
}

// A database is built under this name beside its target and renamed into place only when it
// is complete, so a run killed at any moment never leaves a half-made file under the real
// name; the next run removes what such a run left.
const QString TemporarySuffix = QStringLiteral(".zelvaro-db-tmp");

// What stands at a local target's path before a create.
enum class Target { Absent, Database, HalfMade, NotDatabase, InUse };

// Whether another process holds the file open as the embedded engine does (an exclusive lock
// on the whole file while a database is attached).
bool inUse(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

// Read from the file itself, never by attaching it: the engine's answer for a damaged file is
// its own raw text, and attaching a file someone else uses would wait for or disturb them.
Target localTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Target::Absent;
    if (!info.isFile())
        return Target::NotDatabase;
    if (info.size() == 0)
        return Target::HalfMade;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Target::NotDatabase;
    const QByteArray head = f.read(20);
    f.close();
    // The header page: page type 1, then (after the page's 16-byte header) the page size and
    // the on-disk structure's version, flagged as Firebird's.
    const auto word = [&head](int at) { return unsigned(uchar(head[at])) | unsigned(uchar(head[at + 1])) << 8; };
    if (head.size() < 20 || head[0] != 1)
        return Target::NotDatabase;
    const unsigned pageSize = word(16);
    const unsigned ods = word(18);
    if ((ods & 0x8000u) == 0 || pageSize < 1024 || pageSize > 32768 || (pageSize & (pageSize - 1)) != 0)
        return Target::NotDatabase;
    if (inUse(path))
        return Target::InUse;
    try {
        auto db = newDatabase({}, path);
        db->connect();
        db->disconnect();
        return Target::Database;
    } catch (const DbError &) {
        return Target::HalfMade;
    }
}

// Temporary files of earlier runs that were killed; one still held open belongs to a run
// going on now and stays.
void removeLeftovers(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        const QString temporary = DatabaseLocation::inFolder(folder, name + QStringLiteral(".fdb") + TemporarySuffix);
        if (QFileInfo::exists(temporary) && !inUse(temporary)) {
            if (!QFile::remove(temporary))
                throw ScriptFailure(temporary, 0, QStringLiteral("cannot remove this file left by an interrupted run"));
        }
    }
}

// Makes the renames of a folder survive a power failure.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Every target is looked at before anything is built: a refusal leaves the folder as it was.
void checkTargets(const QString &folder, const QStringList &names, bool replace)
{
    const bool local = !DatabaseLocation::isServer(folder);
    QStringList existing, notDatabase, busy;
    for (const QString &name : names) {
        const QString path = DatabaseLocation::inFolder(folder, name + QStringLiteral(".fdb"));
        if (!local) {
            // On a server only an attachment can tell; a file that is no database fails here.
            if (databaseExists(path))
                existing << path;
            continue;
        }
        switch (localTarget(path)) {
        case Target::Absent: break;
        case Target::Database:
        case Target::HalfMade: existing << path; break;
        case Target::NotDatabase: notDatabase << path; break;
        case Target::InUse: busy << path; break;
        }
    }
    const QString separator = QStringLiteral(", ");
    if (!notDatabase.isEmpty())
        throw ScriptFailure(notDatabase.join(separator), 0,
                            QStringLiteral("is not a Firebird database; it was left as it is"));
    if (!busy.isEmpty())
        throw ScriptFailure(busy.join(separator), 0,
                            QStringLiteral("is in use by another program; close it and run again"));
    if (!replace && !existing.isEmpty())
        throw ScriptFailure(existing.join(separator), 0, QStringLiteral("already exists (--replace drops it first)"));
}

int create(const Options &options)
{
    const SchemaFolder schema = openSchema(options.schema);
    const QString folder = DatabaseLocation::normalized(options.positional.at(0));
    const bool local = !DatabaseLocation::isServer(folder);
    if (local && !QDir().mkpath(folder))
        throw ScriptFailure(folder, 0, QStringLiteral("cannot create the folder"));

    const QStringList names = schema.databases();
    if (local)
        removeLeftovers(folder, names);
    checkTargets(folder, names, options.replace);

    // All or nothing: a failure drops every database this run built. Locally each is built
    // under its temporary name and all are renamed into place at the end; on a server, where
    // the tool cannot rename files, each is built where it goes.
    struct Built {
        std::unique_ptr<Database> db;
        QString target;
    };
    std::vector<Built> built;
    try {
        for (const QString &name : names) {
            const QString target = DatabaseLocation::inFolder(folder, name + QStringLiteral(".fdb"));
            const QString path = local ? target + TemporarySuffix : target;
            auto db = newDatabase(name, path);
            db->setDialect(SchemaFolder::dialectOf(name));
            // Built without forced writes (a file cut short by a power failure here is made
            // again), switched on below before anyone uses it.
            db->setForcedWrites(false);
            if (!local && databaseExists(path))
                dropFile(path);
            try {
                db->create();
            } catch (const DbError &e) {
                throw ScriptFailure(path, 0, e.message());
            }
            built.push_back({std::move(db), target});
            Database &made = *built.back().db;
            const QStringList scripts = schema.scripts(name);
            applyAll(made, scripts);
            QString done = QStringLiteral("%1: %2 scripts").arg(target).arg(scripts.size());
            if (options.demo) {
                const QStringList demo = schema.demoScripts(name);
                applyAll(made, demo);
                done += QStringLiteral(", %1 demo scripts").arg(demo.size());
            }
            made.disconnect();
            auto finished = newDatabase(name, path);
            finished->setDialect(SchemaFolder::dialectOf(name));
            finished->setForcedWrites(true);
            finished->connect();
            finished->disconnect();
            print(stdout, done);
        }
        if (local) {
            for (const Built &b : built) {
                if (::rename(QFile::encodeName(b.db->path()).constData(), QFile::encodeName(b.target).constData()) != 0)
                    throw ScriptFailure(b.target, 0,
                                        QStringLiteral("cannot be put in place: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            }
            syncFolder(folder);
        }
    } catch (...) {
        if (!built.empty())
            print(stderr, QStringLiteral("zelvaro-db: dropping the databases created by this run"));
        for (Built &b : built) {
            if (local && !QFileInfo::exists(b.db->path()))
                continue; // already in place
            try {
                b.db->drop();
            } catch (const DbError &) {
                QFile::remove(b.db->path());
            }
        }
        throw;
    }
    return 0;
}

int demo(const Options &options)
{
    const SchemaFolder schema = openSchema(options.schema);
    const QString folder = DatabaseLocation::normalized(options.positional.at(0));
    // All or nothing: every database's demo data goes in one transaction of its own, and they
    // are committed only when every script of every database went in (a second run fails on
    // the rows the first one left and changes nothing).
    struct Loading {
        std::unique_ptr<Database> db;
        std::unique_ptr<Transaction> tr;
        QString path;
        qsizetype scripts = 0;
    };
    std::vector<Loading> loading;
    for (const QString &name : schema.databases()) {
        const QString path = DatabaseLocation::inFolder(folder, name + QStringLiteral(".fdb"));
        if (!databaseExists(path))
            continue;
        Loading l;
        l.path = path;
        try {
            l.db = openExisting(path);
        } catch (const DbError &e) {
            throw ScriptFailure(path, 0, e.message());
        }
        l.tr = std::make_unique<Transaction>(*l.db);
        l.tr->setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
        const QStringList scripts = schema.demoScripts(name);
        ScriptRunner runner(*l.db);
        for (const QString &script : scripts)
            runner.applyFile(script, *l.tr);
        l.scripts = scripts.size();
        loading.push_back(std::move(l));
    }
    if (loading.empty())
        throw ScriptFailure(folder, 0, QStringLiteral("holds none of the schema's databases"));
    for (Loading &l : loading) {
        try {
            l.tr->commit();
        } catch (const DbError &e) {
            throw ScriptFailure(l.path, 0, e.message());
        }
        print(stdout, QStringLiteral("%1: %2 demo scripts").arg(l.path).arg(l.scripts));
    }
    return 0;
}

int apply(const Options &options)
{
    const QString path = options.positional.at(0);
    if (!databaseExists(path))
        throw ScriptFailure(path, 0, QStringLiteral("no such database file"));
    std::unique_ptr<Database> db;
    try {
        db = openExisting(path);
    } catch (const DbError &e) {
        throw ScriptFailure(path, 0, e.message());
    }
    // The whole script or nothing of it (up to a COMMIT it holds).
    Transaction tr(*db);
    tr.setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
    ScriptRunner(*db).applyFile(options.positional.at(1), tr);
    try {
        if (tr.active())
            tr.commit();
    } catch (const DbError &e) {
        throw ScriptFailure(options.positional.at(1), 0, e.message());
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();

    Options options;
    try {
        if (command == u"create") {
            if (!parse(args, options, true, true) || options.positional.size() != 1)
                return usage();
            return create(options);
        }
        if (command == u"demo") {
            if (!parse(args, options, false, true) || options.positional.size() != 1)
                return usage();
            return demo(options);
        }
        if (command == u"apply") {
            if (!parse(args, options, false, false) || options.positional.size() != 2)
                return usage();
            return apply(options);
        }
    } catch (const ScriptFailure &e) {
        print(stderr, QStringLiteral("zelvaro-db: ") + e.describe());
        return ExitFailure;
    } catch (const DbError &e) {
        print(stderr, QStringLiteral("zelvaro-db: ") + QString(e.message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return ExitFailure;
    } catch (const DataError &e) {
        print(stderr, QStringLiteral("zelvaro-db: ") + e.message());
        return ExitFailure;
    }
    return usage();
}
