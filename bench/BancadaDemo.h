#pragma once

// What the benchmarks that time the program's logic on the demo databases share: the databases
// made by the project's tool (zelvaro-db create DIR --demo, found beside this program's build
// folder or named by ZELVARO_DB_TOOL), a config.ini pointing at them, and the connection and
// central data modules on stock 1 as user 1, with a prompter that answers every box with OK.

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

// A benchmark stopped by TERM or INT (a time limit, Ctrl+C) ends at once, with 128 + the
// signal, and takes the databases it made with it. The embedded engine's client library would
// otherwise catch the signal, shut the engine down under the running statement and leave the
// process going; it leaves alone a handler that is in place before the first attachment.
namespace parada {
inline char pastas[4][1024];
inline volatile std::sig_atomic_t quantas = 0;

inline void aoSerParado(int sinal)
{
    static const char aviso[] = "stopped by a signal: the benchmark's databases are removed\n";
    [[maybe_unused]] const ssize_t escrito = ::write(STDERR_FILENO, aviso, sizeof aviso - 1);
    // Only what a signal handler may call: fork, exec, wait and _exit.
    for (int i = 0; i < quantas; ++i) {
        const pid_t filho = ::fork();
        if (filho == 0) {
            char rm[] = "rm", opcoes[] = "-rf";
            char *const argumentos[] = {rm, opcoes, pastas[i], nullptr};
            ::execv("/bin/rm", argumentos);
            ::_exit(127);
        }
        if (filho > 0)
            ::waitpid(filho, nullptr, 0);
    }
    ::_exit(128 + sinal);
}

inline void instala()
{
    static const bool instalado = [] {
        struct sigaction acao {};
        acao.sa_handler = aoSerParado;
        sigemptyset(&acao.sa_mask);
        sigaction(SIGTERM, &acao, nullptr);
        sigaction(SIGINT, &acao, nullptr);
        return true;
    }();
    (void)instalado;
}

// A folder of databases removed when the run is stopped; called before anything attaches.
inline void registra(const QString &pasta)
{
    instala();
    const QByteArray caminho = QFile::encodeName(pasta);
    if (quantas >= int(std::size(pastas)) || caminho.isEmpty() || size_t(caminho.size()) >= sizeof pastas[0])
        return;
    std::memcpy(pastas[quantas], caminho.constData(), size_t(caminho.size()) + 1);
    quantas = quantas + 1;
}
} // namespace parada

// The first column of every row of `q`, which it opens and closes.
inline QList<int> numeros(Query &q)
{
    QList<int> v;
    for (q.open(); !q.eof(); q.next())
        v << q.field(0).asInteger();
    q.close();
    return v;
}

// The active products whose package unit is in the units' register, as the entry screen takes
// them. Left uncommitted for the caller.
inline QList<int> produtosComEmbalagem(Transaction &tr)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT P.NUMERO FROM PRODUTOS P INNER JOIN MEDIDAS M ON (M.UNIDADE = P.COD_EMBALAGEM) "
                            "WHERE P.ATIVO = 'S' ORDER BY P.NUMERO"));
    return numeros(q);
}

// The active products of stock 1, freed of the barcode, controlled-drug, consignment and
// fraction rules (and of whatever `maisRegras`, a ", COLUNA = valor" list, sets besides) so
// that a document of the run never stops to ask about one. Left uncommitted for the caller.
inline QList<int> produtosLivresDoEstoque1(Transaction &tr, const QString &maisRegras = QString())
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT P.NUMERO FROM PRODUTOS P JOIN PRODSTOK S ON S.PRODUTO = P.NUMERO AND S.STOK = 1 "
                            "WHERE COALESCE(P.ATIVO, 'S') = 'S' ORDER BY P.NUMERO"));
    const QList<int> produtos = numeros(q);
    Query u(tr);
    u.setSql(QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA = '0', OBRIGATORIOBARRAS = 'N', CONTROLADO = 'N', "
                            "CONSIGNADO = 'N', FRACIONADO = 'N'")
             + maisRegras);
    u.exec();
    return produtos;
}

// One size of a batch: the program's time and the raw statements' time, each the best of the
// runs it was given, so that another program's load on the machine weighs less.
struct MedidaDoLote {
    double tela = 0, raw = 0;
    int vezes = 0;
    void junta(double t, double r)
    {
        tela = vezes == 0 ? t : std::min(tela, t);
        raw = vezes == 0 ? r : std::min(raw, r);
        ++vezes;
    }
};

// A batch measured at n and 2n: each size (`oQue` holds a %d for it), the growth from one to
// the other on each side, and the ratio at the first size, the figure the benchmarks compare
// (left to the caller when its ratio takes in more than this batch).
inline void imprimeCrescimento(const char *oQue, const char *tela, const char *bruto, const char *unidade, int n,
                               const MedidaDoLote (&m)[2], bool razao = true)
{
    for (int i = 0; i < 2; ++i) {
        char tamanho[200];
        std::snprintf(tamanho, sizeof tamanho, oQue, n << i);
        std::printf("%s: %s %.1f ms, %s %.1f ms (%.2f)\n", tamanho, tela, m[i].tela, bruto, m[i].raw, m[i].tela / m[i].raw);
    }
    std::printf("growth from %d to %d %s: %s %.2f, raw %.2f\n", n, 2 * n, unidade, tela, m[1].tela / m[0].tela,
                m[1].raw / m[0].raw);
    if (razao)
        std::printf("ratio: %.2f\n", m[0].tela / m[0].raw);
}

// Runs a benchmark's body; a database error, a data error, a rule's refusal or any other error
// is printed and the program ends with 1. `recusa` says what a refusal means for that benchmark.
template <class Corpo>
int rodaBancada(Corpo &&corpo, const char *recusa = "refused by a rule")
{
    parada::instala();
    try {
        return corpo();
    } catch (const DbError &e) {
        std::fprintf(stderr, "database error: %s\n%s\n", e.message().toUtf8().constData(), e.sql().toUtf8().constData());
    } catch (const DataError &e) {
        std::fprintf(stderr, "data error: %s\n", e.message().toUtf8().constData());
    } catch (const SilentAbort &) {
        std::fprintf(stderr, "%s\n", recusa);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}

// Nobody answers boxes in a benchmark: each is printed and taken as OK.
class PrompterDeBancada : public Prompter {
public:
    int message(Kind, const QString &text, Buttons, const QString &, Button) override
    {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        return mrOk;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// Answers Yes to the command's questions; every other box as PrompterDeBancada does.
class PrompterQueConfirma : public PrompterDeBancada {
public:
    int message(Kind k, const QString &text, Buttons b, const QString &c, Button d) override
    {
        return k == Kind::Confirmation ? mrYes : PrompterDeBancada::message(k, text, b, c, d);
    }
};

inline QString ferramentaDeBancos()
{
    const QString env = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ZELVARO_DB_TOOL"));
    if (!env.isEmpty())
        return env;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../tools/zelvaro-db"));
}

// Runs the tool's create in `pasta` (with the demo data when `demo`); false, told, on failure.
inline bool criaBancos(const QString &pasta, bool demo = true,
                       QProcess::ProcessChannelMode canais = QProcess::ForwardedErrorChannel)
{
    QStringList argumentos{QStringLiteral("create"), pasta};
    if (demo)
        argumentos << QStringLiteral("--demo");
    QProcess p;
    p.setProcessChannelMode(canais);
    p.start(ferramentaDeBancos(), argumentos);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "zelvaro-db create failed (%s): %s\n", ferramentaDeBancos().toUtf8().constData(),
                     p.errorString().toUtf8().constData());
        return false;
    }
    return true;
}

// The program's modules over fresh demo databases in a temporary folder; without `demo`, over
// empty ones that `enche` fills (given the folder) before the modules attach.
class ProgramaDeBancada {
public:
    // The finance database made beside the others is configured too.
    bool comFinanceiro = false;
    // And the assets database.
    bool comPatrim = false;

    bool inicia(bool demo = true, const std::function<void(const QString &pasta)> &enche = {})
    {
        if (!m_pasta.isValid())
            return false;
        parada::registra(m_pasta.path());
        if (!criaBancos(m_pasta.path(), demo))
            return false;
        if (enche)
            enche(m_pasta.path());
        QFile config(QDir(m_pasta.path()).filePath(QStringLiteral("config.ini")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\n")
                         .arg(QDir(m_pasta.path()).filePath(QStringLiteral("fatura.fdb")),
                              QDir(m_pasta.path()).filePath(QStringLiteral("zelva.fdb")))
                         .toUtf8());
        if (comFinanceiro)
            config.write(QStringLiteral("financeiro=%1\n")
                             .arg(QDir(m_pasta.path()).filePath(QStringLiteral("financeiro.fdb")))
                             .toUtf8());
        if (comPatrim)
            config.write(
                QStringLiteral("patrim=%1\n").arg(QDir(m_pasta.path()).filePath(QStringLiteral("patrim.fdb"))).toUtf8());
        config.close();

        Prompter::setCurrent(&m_prompter);
        m_sgbd = std::make_unique<TSGBD>(m_pasta.path());
        m_ctx.EstoqueAtual = QStringLiteral("1");
        m_ctx.UsuarioEmUso = QStringLiteral("1");
        m_ctx.pastaPrograma = m_pasta.path();
        m_ctx.sgbd = m_sgbd.get();
        ContextoSistema::definirAtual(&m_ctx);
        m_dados = std::make_unique<TDados>(*m_sgbd, m_ctx);
        m_ctx.dados = m_dados.get();
        return true;
    }

    QString pasta() const { return m_pasta.path(); }
    TSGBD &sgbd() { return *m_sgbd; }
    ContextoSistema &ctx() { return m_ctx; }
    TDados &dados() { return *m_dados; }

private:
    QTemporaryDir m_pasta;
    PrompterDeBancada m_prompter;
    std::unique_ptr<TSGBD> m_sgbd;
    ContextoSistema m_ctx;
    std::unique_ptr<TDados> m_dados;
};

// Empty stock and finance databases made from the schema in a temporary folder, with a prompter
// that answers every box, for the benchmarks that fill their own rows.
class BancosVazios {
public:
    bool cria()
    {
        if (!m_pasta.isValid())
            return false;
        parada::registra(m_pasta.path());
        if (!criaBancos(m_pasta.path(), false))
            return false;
        Prompter::setCurrent(&m_prompter);
        zelva.setPath(QDir(m_pasta.path()).filePath(QStringLiteral("zelva.fdb")));
        financeiro.setPath(QDir(m_pasta.path()).filePath(QStringLiteral("financeiro.fdb")));
        return true;
    }
    QString arquivo(const QString &nome) const { return QDir(m_pasta.path()).filePath(nome); }

private:
    QTemporaryDir m_pasta;
    PrompterDeBancada m_prompter;

public:
    // After the folder: they detach before it goes.
    Database zelva{QStringLiteral("zelva")};
    Database financeiro{QStringLiteral("financeiro")};
};
