// The end of a run of the real program: the system's request to end (SIGTERM, as a closing
// session sends it) ends the process with exit code 0 and lets go of its embedded databases, so
// the next copy opens them; a copy started while another holds the files is told so.

#include "shell/JanelaPrincipalTeste.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TraduzErroBanco.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

// The program's folder for a run: a link to this build's program beside a config.ini over
// the test's copies of the demo databases (the program reads config.ini beside itself).
struct PastaPrograma {
    PastaPrograma() : dbs(TestDatabases::Content::Demo)
    {
        programa = QDir(dbs.folder()).filePath(QStringLiteral("zelvaro"));
        if (::link(ZELVARO_PROGRAMA, QFile::encodeName(programa).constData()) != 0)
            QFile::copy(QStringLiteral(ZELVARO_PROGRAMA), programa);
        QFile config(QDir(dbs.folder()).filePath(QStringLiteral("config.ini")));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\n[SQLDialect]\nzelva=3\n"
                                    "[main]\ncnpj=15473628000181\nseminternet=SIM\n")
                         .arg(dbs.path(QStringLiteral("fatura")), dbs.path(QStringLiteral("zelva")))
                         .toUtf8());
    }

    // Whether process `pid` has database `nome` open.
    bool abertoPor(qint64 pid, const QString &nome)
    {
        const QString alvo = QFileInfo(dbs.path(nome)).canonicalFilePath();
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == alvo)
                return true;
        return false;
    }

    // Starts the program on stock 1 without a display and waits until it holds both databases
    // (its login window is up by then).
    bool inicia(QProcess &p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(programa, {QStringLiteral("1")});
        if (!p.waitForStarted(10000))
            return false;
        return espera([&] { return abertoPor(p.processId(), QStringLiteral("zelva"))
                                   && abertoPor(p.processId(), QStringLiteral("fatura")); },
                      30000);
    }

    TestDatabases dbs;
    QString programa;
};

// Ends a program the test left running, so no copy outlives the test.
struct ProcessoDoTeste : QProcess {
    ~ProcessoDoTeste() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(5000);
        }
    }
};

TEST(EncerramentoPrograma, SigtermEndsTheProgramWithExitZeroAndReleasesItsDatabases)
{
    PastaPrograma pasta;
    ProcessoDoTeste programa;
    ASSERT_TRUE(pasta.inicia(programa)) << "the program never opened its databases";

    ::kill(pid_t(programa.processId()), SIGTERM);
    ASSERT_TRUE(programa.waitForFinished(20000)) << "the program went on running after SIGTERM";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);

    // The next copy of the program, and anyone else, opens the files again.
    for (const char *nome : {"zelva", "fatura"})
        EXPECT_DB(pasta.dbs.database(QLatin1String(nome)).connect());
}

// A second copy on the same files: the user reads that another copy of the program holds
// them, not the question about a missing file and config.ini, and the run ends without the
// main window's question.
TEST(EncerramentoPrograma, ACopyStartedWhileAnotherHoldsTheFilesSaysSo)
{
    PastaPrograma pasta;
    ProcessoDoTeste primeira;
    ASSERT_TRUE(pasta.inicia(primeira));

    ScriptedPrompter prompter;
    ContextoSistema ctx;
    int encerramentos = 0;
    ctx.Encerrar = [&encerramentos] { ++encerramentos; };
    ContextoSistema::definirAtual(&ctx);
    TSGBD sgbd(pasta.dbs.folder());
    ctx.sgbd = &sgbd;
    for (Database *db : {&sgbd.Zelva(), &sgbd.Fatura()}) {
        prompter.shown.clear();
        sgbd.ErroFinal = false;
        encerramentos = 0;
        try {
            db->connect();
            ADD_FAILURE() << db->path().toStdString() << " opened while the other copy holds it";
        } catch (const DbError &e) {
            TraduzErroBanco(sgbd, e);
        }
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown.at(0).kind, Prompter::Kind::Error);
        EXPECT_EQ(prompter.shown.at(0).text,
                  QStringLiteral("Outra cópia do programa está usando os arquivos do banco de dados neste computador.\r"
                                 "Feche a outra cópia e abra o programa novamente.\r\r"
                                 "O sistema não pode ser iniciado\r"
                                 "Entre em contato com o T.I. (CPD)"));
        EXPECT_TRUE(sgbd.ErroFinal);
        EXPECT_EQ(encerramentos, 1);
    }
    ContextoSistema::definirAtual(nullptr);
}

} // namespace
