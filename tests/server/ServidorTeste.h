#pragma once

#include "data/Database.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>

// The run of one program: exit code and everything it wrote.
struct Execucao {
    int codigo = -1;
    QString saida;
};

// Runs a program for at most `segundos`; a program that does not end is killed and reported.
inline Execucao rodaPrograma(const QString &programa, const QStringList &args, const QProcessEnvironment &env,
                        int segundos = 120)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    Execucao r;
    if (!p.waitForFinished(segundos * 1000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished(10000);
        r.saida = QStringLiteral("%1 did not finish in %2 s: %3\n").arg(programa).arg(segundos).arg(p.errorString())
                  + QString::fromUtf8(p.readAll());
        return r;
    }
    r.codigo = p.exitCode();
    r.saida = QString::fromUtf8(p.readAll());
    return r;
}

// A Firebird server of the test's own, started before each test; `criaBancos` makes the
// program's databases on it with zelvaro-db, through the server, as an installation would.
class ServidorTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString motivo;
        ASSERT_TRUE(servidor.start(&motivo)) << motivo.toStdString();
    }

    // The client's environment without a login, for the cases that give it another way.
    static QProcessEnvironment semLogin()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ISC_USER"));
        env.remove(QStringLiteral("ISC_PASSWORD"));
        return env;
    }

    Execucao ferramenta(const QStringList &args, const QProcessEnvironment &env)
    {
        return rodaPrograma(TestDatabases::toolPath(), args, env);
    }

    // The server folder of the databases, in the form the tool and config.ini take.
    QString pastaNoServidor() const { return servidor.address() + u':' + servidor.dataFolder(); }

    void criaBancos(bool demo)
    {
        QStringList args{QStringLiteral("create"), pastaNoServidor()};
        if (demo)
            args << QStringLiteral("--demo");
        const Execucao r = ferramenta(args, servidor.clientEnvironment());
        ASSERT_EQ(r.codigo, 0) << r.saida.toStdString() << servidor.log().toStdString();
        // Throw-away databases: the tests run faster without forced writes.
        for (const char *nome : {"zelva", "fatura"}) {
            auto db = conecta(QString::fromLatin1(nome));
            db->setForcedWrites(false);
            ASSERT_DB(db->connect());
            db->disconnect();
        }
    }

    // A connection to one database of the server, logged in as the server's administrator.
    std::unique_ptr<Database> conecta(const QString &nome, int dialeto = 3)
    {
        auto db = std::make_unique<Database>(nome);
        db->setPath(servidor.databasePath(nome + QStringLiteral(".fdb")));
        db->setUser(servidor.user());
        db->setPassword(servidor.password());
        db->setDialect(dialeto);
        return db;
    }

    FirebirdServer servidor;
};
