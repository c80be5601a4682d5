/*
 * Runs a private Firebird server process out of a temporary folder. start() prepares the folders
 * and the security database once, then picks a port, writes firebird.conf, launches the server and
 * polls the port until a connection succeeds. The port, the password and the folder outlive the
 * process, so start() after stop() or kill() serves the same databases under the same connection
 * strings. Failures come back as false, with the reason in an optional string.
 */
#include "support/FirebirdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Applies twice, each time counted afresh: to the launch of the process and to the wait for its
// port.
constexpr int StartSeconds = 20;
// A server ending on SIGTERM may wait for its cached security-database attachment to time out
// (about 10 s); its clients are cut off at once, so a short grace is enough.
constexpr int StopSeconds = 3;
constexpr int ToolSeconds = 60;
constexpr int PortAttempts = 3;

// The Debian package puts the server in /usr/sbin, which an ordinary user's PATH may lack.
QString findProgram(const QString &name, const QStringList &extraFolders)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, extraFolders);
    return found;
}

QString serverProgram()
{
    return findProgram(QStringLiteral("firebird"),
                       {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                        QStringLiteral("/opt/firebird/bin")});
}

QString isqlProgram()
{
    return findProgram(QStringLiteral("isql-fb"), {QStringLiteral("/usr/bin"), QStringLiteral("/opt/firebird/bin")});
}

// A port nobody listens on now; the server takes it a moment later, and start() tries another
// when something else got there first.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname() then reads back. On any
    // failure the function returns 0, which start() reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// A completed TCP connection is the whole test: nothing is sent and the socket is closed at once.
bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

void fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// An absent file gives an empty string, so log() can be called before the first start.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

FirebirdServer::FirebirdServer()
{
    // Letters and digits only: it goes into a SQL literal and into connection parameters.
    static const char letters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // The bound leaves out the terminating zero that sizeof counts, so it cannot end up in the
    // password.
    for (int i = 0; i < 16; ++i)
        m_password += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
}

FirebirdServer::~FirebirdServer()
{
    // The databases go with the folder, so there is nothing to end cleanly.
    kill();
}

QString FirebirdServer::configFolder() const
{
    return m_dir.filePath(QStringLiteral("firebird"));
}

QString FirebirdServer::dataFolder() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

QString FirebirdServer::address() const
{
    return QStringLiteral("%1/%2").arg(host()).arg(m_port);
}

QString FirebirdServer::databasePath(const QString &file) const
{
    return address() + u':' + QDir(dataFolder()).filePath(file);
}

QProcessEnvironment FirebirdServer::clientEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), user());
    env.insert(QStringLiteral("ISC_PASSWORD"), password());
    return env;
}

// The server and the tool that makes its security database read this folder instead of the
// installation's configuration; the engine's plugins and messages still come from the
// installation.
QProcessEnvironment FirebirdServer::serverEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), configFolder());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), configFolder() + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), configFolder() + QStringLiteral("/tmp"));
    // Login data from the surrounding environment is dropped, so isql runs with just the user
    // named on its command line.
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    return env;
}

QString FirebirdServer::securityDatabase() const
{
    return QDir(configFolder()).filePath(QStringLiteral("security3.fdb"));
}

bool FirebirdServer::writeConfig(QString *why) const
{
    QString conf = QStringLiteral("SecurityDatabase = %1\n"
                                  "ServerMode = Super\n"
                                  "RemoteBindAddress = 127.0.0.1\n")
                       .arg(securityDatabase());
    // No port has been chosen yet while the security database is being made, so the line is left
    // out then; start() writes the file again with the port in it.
    if (m_port != 0)
        conf += QStringLiteral("RemoteServicePort = %1\n").arg(m_port);
    if (!writeFile(QDir(configFolder()).filePath(QStringLiteral("firebird.conf")), conf.toUtf8())) {
        fail(why, QStringLiteral("cannot write firebird.conf in ") + configFolder());
        return false;
    }
    return true;
}

bool FirebirdServer::prepare(QString *why)
{
    if (m_prepared)
        return true;
    // QTemporaryDir makes its folder when this object is constructed, but a failure there can
    // first be reported here.
    if (!m_dir.isValid()) {
        fail(why, QStringLiteral("cannot make a temporary folder: ") + m_dir.errorString());
        return false;
    }
    // mkpath() also makes the parent "firebird" folder, which holds firebird.conf and the security
    // database, and it succeeds when a folder already exists.
    for (const char *sub : {"firebird/lock", "firebird/tmp", "data"}) {
        if (!QDir().mkpath(m_dir.filePath(QString::fromLatin1(sub)))) {
            fail(why, QStringLiteral("cannot make ") + m_dir.filePath(QString::fromLatin1(sub)));
            return false;
        }
    }
    if (serverProgram().isEmpty()) {
        fail(why, QStringLiteral("the Firebird server program is not installed (package firebird3.0-server)"));
        return false;
    }
    if (!createSecurityDatabase(why))
        return false;
    // Set last, so a failure above makes the next start() go through the preparation again.
    m_prepared = true;
    return true;
}

bool FirebirdServer::createSecurityDatabase(QString *why)
{
    const QString isql = isqlProgram();
    if (isql.isEmpty()) {
        fail(why, QStringLiteral("isql-fb is not installed (package firebird3.0-utils)"));
        return false;
    }
    const QString security = securityDatabase();
    // The configuration names the new file as the security database, so the embedded isql that
    // creates it also keeps SYSDBA's password in it.
    if (!writeConfig(why))
        return false;
    QProcess p;
    p.setProcessEnvironment(serverEnvironment());
    // Error output joins standard output, so the readAll() below puts both into the reason.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // With -b isql stops at the first failing statement and ends with an error code, which the
    // check below relies on.
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), user()});
    if (!p.waitForStarted(ToolSeconds * 1000)) {
        fail(why, QStringLiteral("cannot run isql-fb: ") + p.errorString());
        return false;
    }
    // The three values go in through a single arg() call, so a percent sign inside one of them is
    // not taken for a placeholder.
    p.write(QStringLiteral("CREATE DATABASE '%1';\n"
                           "CREATE USER %2 PASSWORD '%3' USING PLUGIN Srp;\n"
                           "COMMIT;\n"
                           "QUIT;\n")
                .arg(security, user(), m_password)
                .toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(ToolSeconds * 1000)) {
        p.kill();
        p.waitForFinished(StopSeconds * 1000);
        fail(why, QStringLiteral("isql-fb did not finish making the security database"));
        return false;
    }
    // The file must exist as well, since the exit code alone does not prove that the database was
    // made at this path.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo::exists(security)) {
        fail(why, QStringLiteral("isql-fb could not make the security database: ") + QString::fromUtf8(p.readAll()));
        return false;
    }
    return true;
}

bool FirebirdServer::start(QString *why)
{
    if (running())
        return true;
    if (!prepare(why))
        return false;
    // A first start looks for a free port; a restart keeps the one the connection strings name.
    const bool restart = m_port != 0;
    QString lastWhy;
    // A restart gets one attempt, because another port would break the connection strings already
    // handed out.
    for (int attempt = 0; attempt < (restart ? 1 : PortAttempts); ++attempt) {
        if (!restart)
            m_port = freePort();
        if (m_port == 0) {
            fail(why, QStringLiteral("no free port on 127.0.0.1"));
            return false;
        }
        // The server learns its port from firebird.conf, so the file has to be written before each
        // launch.
        if (!writeConfig(why))
            return false;
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(serverEnvironment());
        m_process->setWorkingDirectory(m_dir.path());
        // Append keeps the messages of earlier attempts and runs, so log() also shows what came
        // before a restart.
        m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
        m_process->setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
        m_process->start(serverProgram(), {});
        if (!m_process->waitForStarted(StartSeconds * 1000)) {
            fail(why, QStringLiteral("cannot run %1: %2").arg(serverProgram(), m_process->errorString()));
            m_process.reset();
            return false;
        }
        // Only this failure leads to another attempt, with its reason kept in lastWhy; the
        // failures above return at once, as a different port would not cure them.
        if (waitUntilListening(&lastWhy))
            return true;
        // A server that is up but silent has to go before the next one uses the same folders.
        kill();
    }
    fail(why, lastWhy);
    return false;
}

bool FirebirdServer::waitUntilListening(QString *why)
{
    QDeadlineTimer deadline(StartSeconds * 1000);
    while (!deadline.hasExpired()) {
        // No event loop runs here, so QProcess would not notice the end of the process by itself;
        // waitForFinished(0) makes it look without blocking. That call returns false for a process
        // already known to have ended, hence the check of state() as well.
        if (m_process->state() != QProcess::Running || m_process->waitForFinished(0)) {
            fail(why, QStringLiteral("the Firebird server ended at start (port %1):\n%2").arg(m_port).arg(log()));
            return false;
        }
        if (accepts(m_port)) {
            // Something else may hold the port: the server then ends at once, failing to bind.
            QThread::msleep(50);
            // If the process has ended during the pause, the loop goes round and the check at its
            // top reports it with the log.
            if (m_process->state() == QProcess::Running && !m_process->waitForFinished(0))
                return true;
        }
        QThread::msleep(25);
    }
    fail(why, QStringLiteral("the Firebird server did not listen on port %1 within %2 s:\n%3")
                  .arg(m_port)
                  .arg(StartSeconds)
                  .arg(log()));
    return false;
}

bool FirebirdServer::running() const
{
    return m_process && m_process->state() == QProcess::Running;
}

void FirebirdServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(StopSeconds * 1000)) {
            m_process->kill();
            // The second wait gives the killed process time to disappear and release its port and
            // files before stop() returns.
            m_process->waitForFinished(StopSeconds * 1000);
        }
    }
    m_process.reset();
}

void FirebirdServer::kill()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // The destructor comes through here too: waiting at this point lets the process end before
        // m_dir removes the folder under it.
        m_process->waitForFinished(StopSeconds * 1000);
    }
    m_process.reset();
}

QString FirebirdServer::log() const
{
    return readFile(m_dir.filePath(QStringLiteral("server.log")));
}
