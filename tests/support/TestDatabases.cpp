/*
 * Gives each test private database files copied from shared templates, building the templates
 * first when they are missing or outdated. A request passes from database() to path(), which
 * copies the file, and from there to templateFolder(), which checks the templates once per content
 * in each process. Copies and Database objects are kept per TestDatabases object, while the
 * outcome of the template check is shared by the whole process. Failures along the way are thrown
 * as std::runtime_error.
 */
#include "support/TestDatabases.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace {

struct Connection {
    int dialect;
    int tag;
};

// As the program's connection module configures each database.
Connection connectionOf(const QString &name)
{
    static const std::map<QString, Connection> table{
        {QStringLiteral("fatura"), {3, 1}},  {QStringLiteral("zelva"), {3, 2}},   {QStringLiteral("patrim"), {1, 3}},
        {QStringLiteral("cep"), {3, 4}},     {QStringLiteral("imagens"), {3, 5}}, {QStringLiteral("financeiro"), {3, 6}},
        {QStringLiteral("contabil"), {3, 7}},
    };
    const auto it = table.find(name);
    // A name outside the table still works, with dialect 3 and tag 0.
    return it == table.end() ? Connection{3, 0} : it->second;
}

QString contentName(TestDatabases::Content content)
{
    return content == TestDatabases::Content::Demo ? QStringLiteral("demo") : QStringLiteral("empty");
}

// Looks in subfolders too. With no script found the result is an invalid date, which the caller
// must test before comparing.
QDateTime newestScript(const QString &folder)
{
    QDateTime newest;
    QDirIterator it(folder, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QDateTime modified = it.nextFileInfo().lastModified();
        if (!newest.isValid() || modified > newest)
            newest = modified;
    }
    return newest;
}

// Every database of the schema has a template no older than its scripts.
bool templatesCurrent(const QString &folder)
{
    const QDir schema(TestDatabases::schemaFolder());
    // Each subfolder of the schema stands for one database: "zelva" requires zelva.fdb among the
    // templates.
    for (const QString &name : schema.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QFileInfo file(folder + u'/' + name + QStringLiteral(".fdb"));
        if (!file.exists())
            return false;
        const QDateTime scripts = newestScript(schema.filePath(name));
        // Equal times count as current. A subfolder without scripts only needs its template to
        // exist.
        if (scripts.isValid() && scripts > file.lastModified())
            return false;
    }
    return true;
}

// Builds beside the folder and moves the files in, so a process copying a template never
// reads one half-built.
void buildTemplates(TestDatabases::Content content, const QString &folder)
{
    // Removed on leaving the function, also by an exception, so a failed build leaves no partial
    // files behind.
    QTemporaryDir building(folder + QStringLiteral(".building-XXXXXX"));
    if (!building.isValid())
        throw std::runtime_error("cannot create a folder beside " + folder.toStdString());
    QStringList args{QStringLiteral("create"), building.path()};
    if (content == TestDatabases::Content::Demo)
        args << QStringLiteral("--demo");
    QProcess tool;
    // Puts the tool's error output into the same stream, so readAll() below returns everything for
    // the failure message.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(TestDatabases::toolPath(), args);
    // Waits up to 30 minutes, given in milliseconds. It also returns false when the tool could not
    // start; errorString() then says why.
    const bool finished = tool.waitForFinished(30 * 60 * 1000);
    if (!finished || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        throw std::runtime_error(QStringLiteral("building the %1 template databases failed:\n%2")
                                     .arg(contentName(content), QString::fromUtf8(tool.readAll()) + tool.errorString())
                                     .toStdString());
    }
    QDir().mkpath(folder);
    for (const QString &name : QDir(building.path()).entryList({QStringLiteral("*.fdb")}, QDir::Files)) {
        std::error_code error;
        // Replaces an outdated template of the same name, which QFile::rename would refuse to do.
        // The building folder has the same parent as the target, so a move does not normally cross
        // file systems.
        std::filesystem::rename((building.path() + u'/' + name).toStdString(), (folder + u'/' + name).toStdString(),
                                error);
        if (error)
            throw std::runtime_error("cannot move a template into " + folder.toStdString() + ": " + error.message());
    }
}

} // namespace

TestDatabases::TestDatabases(Content content)
    : m_content(content), m_dir(QDir::tempPath() + QStringLiteral("/zelvaro-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder: " + m_dir.errorString().toStdString());
}

TestDatabases::~TestDatabases() = default;

QString TestDatabases::schemaFolder()
{
    return QStringLiteral(ZELVARO_SCHEMA_DIR);
}

QString TestDatabases::toolPath()
{
    return QStringLiteral(ZELVARO_DB_TOOL);
}

// Two locks work together: the mutex orders the threads of this process and the lock file orders
// the processes. The templates are examined only after the file lock is held, so a process that
// waited for another's build finds them current and does not build again.
QString TestDatabases::templateFolder(Content content)
{
    static std::mutex mutex;
    static bool checked[2] = {false, false};
    static std::string failure[2]; // a failed build is reported again, not retried, in this process
    const QString root = QStringLiteral(ZELVARO_TEST_TEMPLATES);
    const QString folder = root + u'/' + contentName(content);
    const int slot = content == Content::Demo ? 1 : 0;
    std::lock_guard guard(mutex);
    if (!failure[slot].empty())
        throw std::runtime_error(failure[slot]);
    if (!checked[slot]) {
        QDir().mkpath(root);
        QLockFile lock(root + u'/' + contentName(content) + QStringLiteral(".lock"));
        // A build takes longer than the default stale age: only a dead owner frees the lock.
        lock.setStaleLockTime(0);
        // Not stored in failure, unlike an error from the check or the build, so a later call
        // tries the lock again.
        if (!lock.lock())
            throw std::runtime_error("cannot lock the template folder " + root.toStdString());
        try {
            if (!templatesCurrent(folder))
                buildTemplates(content, folder);
        } catch (const std::exception &e) {
            failure[slot] = e.what();
            throw;
        }
        // Set only after success; from then on calls return the folder without touching the lock
        // file.
        checked[slot] = true;
    }
    return folder;
}

QString TestDatabases::path(const QString &name)
{
    const QString copy = m_dir.filePath(name + QStringLiteral(".fdb"));
    // An existing copy is returned as it is, so changes a test made to it last as long as the
    // object.
    if (QFileInfo::exists(copy))
        return copy;
    const QString source = templateFolder(m_content) + u'/' + name + QStringLiteral(".fdb");
    if (!QFileInfo::exists(source))
        throw std::runtime_error("no template database " + source.toStdString());
    if (!QFile::copy(source, copy))
        throw std::runtime_error("cannot copy " + source.toStdString() + " to " + copy.toStdString());
    // QFile::copy carries the template's permissions over; the owner must be able to write to the
    // copy even if the template is read-only.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

Database &TestDatabases::database(const QString &name)
{
    // The reference points into the map, so storing through it below fills the entry. If anything
    // throws before that, the entry stays null and the next call starts over. The map holds
    // pointers, so a Database already handed out keeps its address as others are added.
    std::unique_ptr<Database> &slot = m_databases[name];
    if (!slot) {
        const QString file = path(name);
        auto db = std::make_unique<Database>(name);
        db->setPath(file);
        db->setDialect(connectionOf(name).dialect);
        db->setTag(connectionOf(name).tag);
        // The templates are made as the program's databases are, with forced writes; a copy
        // that dies with the test does not need them and the tests run faster without.
        db->setForcedWrites(false);
        slot = std::move(db);
    }
    return *slot;
}

std::string describeDbError(const DbError &e)
{
    std::ostringstream out;
    // The engine's CRLF line ends become plain LF for the test output.
    out << QString(e.message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString();
    out << "\n  SQLCODE " << e.sqlCode() << ", codes";
    for (std::int64_t code : e.codes())
        out << ' ' << code;
    // Errors that carry no statement leave the SQL line out.
    if (!e.sql().isEmpty())
        out << "\n  SQL: " << e.sql().toStdString();
    return out.str();
}
