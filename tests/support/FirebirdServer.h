#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A Firebird server of the test's own, the installed package's server binary run on 127.0.0.1
// at a free port, with a configuration folder in a temporary folder: firebird.conf, a security
// database whose SYSDBA has a password made for this object, a lock folder, and a data folder
// for the databases the test puts on it. Nothing of the system's Firebird installation is used
// but its programs and plugins, so a server the package may have started as a service does not
// matter. Killed and its folder removed with the object.
//
// Every wait is bounded: start() fails with a reason, it never hangs. The databases in
// dataFolder() belong to the server: opening them with the embedded engine while it runs would
// bypass its lock folder.
//
//   FirebirdServer server;
//   QString why;
//   ASSERT_TRUE(server.start(&why)) << why.toStdString();
//   Database db;
//   db.setPath(server.databasePath("zelva.fdb"));   // "127.0.0.1/port:/tmp/.../data/zelva.fdb"
//   db.setUser(server.user());
//   db.setPassword(server.password());
class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    // Prepares the configuration on the first call, then starts the server and waits until it
    // accepts connections. Starting again after stop() or kill() keeps the port, the users and
    // the databases. False with the reason in `why` when it cannot start.
    bool start(QString *why = nullptr);
    // Ends the server as a service manager would (SIGTERM), killing it when it has not ended
    // within a few seconds (its clients are cut off at once either way).
    void stop();
    // Ends the server at once (SIGKILL), as a crash or a power cut of the server would.
    void kill();
    bool running() const;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    // "127.0.0.1/port", the server part of a connection string.
    QString address() const;
    QString user() const { return QStringLiteral("SYSDBA"); }
    QString password() const { return m_password; }

    // The folder for the test's databases (a path on the server, which is this machine).
    QString dataFolder() const;
    // The connection string of file `file` of dataFolder().
    QString databasePath(const QString &file) const;
    // The environment of a client program that should log in to this server: ISC_USER and
    // ISC_PASSWORD set.
    QProcessEnvironment clientEnvironment() const;

    // The server's own messages (standard output and error), for a failure's report.
    QString log() const;

private:
    bool prepare(QString *why);
    bool createSecurityDatabase(QString *why);
    bool waitUntilListening(QString *why);
    QString configFolder() const;
    QString securityDatabase() const;
    bool writeConfig(QString *why) const;
    QProcessEnvironment serverEnvironment() const;

    QTemporaryDir m_dir;
    QString m_password;
    int m_port = 0;
    bool m_prepared = false;
    std::unique_ptr<QProcess> m_process;
};
