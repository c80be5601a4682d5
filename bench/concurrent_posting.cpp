// Several processes post stock movements on one database at once, as several workstations, the
// database tools and the billing system do: exits, entries and returns, quantity changes (some
// negative), deletes, lines moved to another product or stock, factor changes and exit+entry
// pairs, most of them on one product of a stock that forbids negative balances. Transactions
// are of the kinds that reach the database: read committed no wait (the program), read
// committed wait with and without record versions (other clients), and snapshot wait (isql's
// default and a statement run without parameters).
// A lock conflict rolls the transaction back and tries the same posting again, in half of the
// postings after posting the failed statement again in the same transaction a few times.
//
// Afterwards every PRODSTOK row must equal the sum of its lines, and the stock that forbids
// negative balances must not be negative; any difference is a balance error and the program
// ends with exit code 1.
//
//   concurrent_posting [DATABASE] [--postings N] [--processes N]
//
// Without DATABASE it creates one in a temporary folder with zelvaro-db (found beside this
// program's build folder, or named by ZELVARO_DB_TOOL). A local DATABASE is shared by the
// processes through the embedded engine in SuperClassic mode, which this program sets up for
// itself and its workers (unless FIREBIRD is set): the program's own default, Super, lets one
// process at a time open a file. A server path ("host:path") is passed on as it is. It runs the same number of postings
// with one process and with N (8) processes and prints postings per second, conflicts
// retried, refusals, balance errors and "ratio:" = throughput with N processes / with one.
//
// Then the same through a Firebird server, as a hospital's workstations post: it starts a server
// of its own on 127.0.0.1 (package firebird3.0-server, see tests/support/FirebirdServer.h), makes
// the databases on it with zelvaro-db, and runs 1 client and N (16) client processes, each
// posting a fixed number of lines, on 50 products of the stock that forbids negative balances:
// exit and entry lines, changes, moves and deletes, in waiting and no-wait transactions. It
// prints the same figures, the balance errors of that database and "server ratio:" = throughput
// with N clients / with one.
//
//   concurrent_posting [DATABASE] [--postings N] [--processes N] [--server-clients N]
//                      [--server-lines N]

#include "BancadaDemo.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/FirebirdServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr std::int64_t NoCurrentRecord = 335544348;
constexpr std::int64_t UserException = 335544517;

// What the database holds for the workload: three stocks (the middle one forbids negative
// balances) and the products, the first of them the busy one; or, spread, every product as
// busy as the others and the new lines all in the stock that forbids negative balances.
struct Cenario {
    QList<int> estoques;
    QList<int> produtos;
    bool espalhado = false;

    QString texto() const
    {
        QStringList partes;
        for (int e : estoques)
            partes << QString::number(e);
        QStringList prods;
        for (int p : produtos)
            prods << QString::number(p);
        return partes.join(u',') + u'/' + prods.join(u',') + (espalhado ? QStringLiteral("/s") : QString());
    }
    static Cenario ler(const QString &texto)
    {
        Cenario c;
        const QStringList partes = texto.split(u'/');
        for (const QString &e : partes.value(0).split(u',', Qt::SkipEmptyParts))
            c.estoques << e.toInt();
        for (const QString &p : partes.value(1).split(u',', Qt::SkipEmptyParts))
            c.produtos << p.toInt();
        c.espalhado = partes.value(2) == u"s";
        return c;
    }
    int estoqueSemNegativo() const { return estoques.at(1); }
};

struct Contagem {
    qint64 lancamentos = 0; // committed transactions
    qint64 conflitos = 0;   // lock and update conflicts, retried
    qint64 recusas = 0;     // refused by the balance rule (no negative balance)
    qint64 semRegistro = 0; // "no current record for fetch operation"
    qint64 desistencias = 0; // postings given up after 10000 conflicts
    qint64 erros = 0;       // anything else

    void somar(const Contagem &o)
    {
        lancamentos += o.lancamentos;
        conflitos += o.conflitos;
        recusas += o.recusas;
        semRegistro += o.semRegistro;
        desistencias += o.desistencias;
        erros += o.erros;
    }
};

// On a server the login comes from ISC_USER and ISC_PASSWORD, as for zelvaro-db.
void aplicaLogin(Database &db)
{
    if (qEnvironmentVariableIsSet("ISC_USER"))
        db.setUser(qEnvironmentVariable("ISC_USER"));
    if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
}

bool criaBanco(const QString &pasta)
{
    return criaBancos(pasta, false, QProcess::ForwardedChannels);
}

int inserirDevolvendo(Transaction &tr, const QString &sql, const QString &coluna)
{
    Query q(tr);
    q.setSql(sql);
    q.exec();
    return q.fieldByName(coluna).asInteger();
}

// Stocks, products, a cost centre and opening entries; committed.
Cenario preparaCenario(const QString &banco, int produtos = 4, bool espalhado = false)
{
    Database db(QStringLiteral("zelva"));
    db.setPath(banco);
    aplicaLogin(db);
    Transaction tr(db);
    Cenario c;
    c.espalhado = espalhado;
    const char *nomes[] = {"BANCADA ALMOXARIFADO", "BANCADA FARMÁCIA", "BANCADA SATÉLITE"};
    const char *negativo[] = {"S", "N", "S"};
    for (int i = 0; i < 3; ++i) {
        c.estoques << inserirDevolvendo(tr,
                                        QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, CCUSTO) "
                                                       "VALUES (0, '%1', '%2', 1) RETURNING ESTOQUE")
                                            .arg(QString::fromUtf8(nomes[i]), QLatin1String(negativo[i])),
                                        QStringLiteral("ESTOQUE"));
    }
    Query cc(tr);
    cc.setSql(QStringLiteral("UPDATE OR INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (1, 'BANCADA') MATCHING (CCUSTO)"));
    cc.exec();
    for (int i = 0; i < produtos; ++i) {
        c.produtos << inserirDevolvendo(
            tr, QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'PRODUTO DE BANCADA %1') RETURNING NUMERO").arg(i + 1),
            QStringLiteral("NUMERO"));
    }
    const int entrada = inserirDevolvendo(
        tr, QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                           "VALUES (0, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, '%1', 1, '1', 1, 1) RETURNING NUMERO")
                .arg(c.estoques.at(0)),
        QStringLiteral("NUMERO"));
    Query linha(tr);
    linha.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, MOVSTOK) "
                                "VALUES (0, :E, :P, :Q, 1, :S)"));
    for (int estoque : c.estoques) {
        for (int produto : c.produtos) {
            linha.setParam(QStringLiteral("E"), entrada);
            linha.setParam(QStringLiteral("P"), produto);
            linha.setParam(QStringLiteral("Q"), produto == c.produtos.at(0) && !espalhado ? 3000 : 500);
            linha.setParam(QStringLiteral("S"), QString::number(estoque));
            linha.exec();
        }
    }
    tr.commit();
    return c;
}

// One worker: a process of its own, its own attachment and documents.
class Trabalhador {
public:
    Trabalhador(const QString &banco, const Cenario &cenario, quint32 semente)
        : m_cenario(cenario), m_rng(semente)
    {
        m_db.setPath(banco);
        aplicaLogin(m_db);
    }

    Contagem executa(int quantos)
    {
        criaDocumentos();
        for (int i = 0; i < quantos; ++i)
            lanca();
        return m_contagem;
    }

private:
    enum class Tipo { NoWait, Wait, WaitNoRecVersion, Snapshot };

    int sorteia(int de, int ate) { return int(m_rng.bounded(de, ate + 1)); }
    int estoqueQualquer() { return m_cenario.estoques.at(sorteia(0, 2)); }
    // Most traffic on the busy product of the stock that forbids negative balances.
    int estoqueMovimentado()
    {
        return m_cenario.espalhado || sorteia(1, 10) <= 7 ? m_cenario.estoqueSemNegativo() : estoqueQualquer();
    }
    int produtoQualquer() { return m_cenario.produtos.at(sorteia(0, int(m_cenario.produtos.size()) - 1)); }
    int produtoMovimentado()
    {
        if (m_cenario.espalhado)
            return produtoQualquer();
        return sorteia(1, 10) <= 7 ? m_cenario.produtos.at(0) : m_cenario.produtos.at(sorteia(1, 3));
    }

    void parametrosDe(Transaction &tr, Tipo tipo)
    {
        switch (tipo) {
        case Tipo::NoWait:
            tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
            break;
        case Tipo::Wait:
            tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait")});
            break;
        case Tipo::WaitNoRecVersion:
            tr.setParams({QStringLiteral("read_committed"), QStringLiteral("no_rec_version"), QStringLiteral("wait")});
            break;
        case Tipo::Snapshot:
            tr.setParams({QStringLiteral("concurrency"), QStringLiteral("wait")});
            break;
        }
    }

    void criaDocumentos()
    {
        Transaction tr(m_db);
        for (int estoque : m_cenario.estoques) {
            m_entradas << inserirDevolvendo(
                tr, QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                                   "VALUES (0, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, '%1', 1, '1', 1, 1) RETURNING NUMERO")
                        .arg(estoque),
                QStringLiteral("NUMERO"));
            m_saidas << inserirDevolvendo(
                tr, QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                                   "VALUES (0, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 1, 1, '%1', '1') RETURNING CODSAIDA")
                        .arg(estoque),
                QStringLiteral("CODSAIDA"));
            m_devolucoes << inserirDevolvendo(
                tr, QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1) "
                                   "VALUES (0, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, '%1', 1, 1) RETURNING NUMERO")
                        .arg(estoque),
                QStringLiteral("NUMERO"));
        }
        tr.commit();
    }

    // One statement. In some postings a conflict is met as a user meets it on a screen: the
    // failed statement is undone, the transaction stays, and the same statement is posted again
    // in it a few times before the whole transaction is given up.
    void executa(Transaction &tr, const QString &sql, const QVariantList &valores)
    {
        for (int vez = 0;; ++vez) {
            try {
                Query q(tr);
                q.setSql(sql);
                for (int i = 0; i < valores.size(); ++i)
                    q.setParam(QStringLiteral("P%1").arg(i), valores.at(i));
                q.exec();
                return;
            } catch (const DbError &e) {
                if (!m_repeteNaMesma || vez >= 5 || !e.isLockConflict())
                    throw;
                ++m_contagem.conflitos;
                std::this_thread::sleep_for(std::chrono::microseconds(sorteia(100, 2000)));
            }
        }
    }

    // One posting; its statements are chosen before the first try, so every retry repeats the
    // same change.
    void lanca()
    {
        const int operacao = sorteia(1, 100);
        const int sorteio = sorteia(1, 6);
        const Tipo tipo = sorteio <= 3 ? Tipo::NoWait : sorteio == 4 ? Tipo::Wait : sorteio == 5 ? Tipo::WaitNoRecVersion : Tipo::Snapshot;
        const int estoqueIdx = sorteia(0, 2);
        const int estoque = estoqueMovimentado();
        const int indice = m_cenario.estoques.indexOf(estoque);
        const int produto = produtoMovimentado();
        const int quantidade = sorteia(1, 5);
        const int novaQuantidade = sorteia(-3, 10);
        const int fator = sorteia(1, 3);
        const double onde = m_rng.generateDouble();
        const int outroProduto = produtoQualquer();
        const int outroEstoque = m_cenario.estoques.at(estoqueIdx);
        // Spread, only exit and entry lines are posted, so only they are changed.
        const int tabelaIdx = (operacao > 84 && operacao <= 90) ? 1 : sorteia(0, m_cenario.espalhado ? 1 : 2);
        static const QString tabelas[] = {QStringLiteral("SAIDA2"), QStringLiteral("ENTRA2"), QStringLiteral("DEV2")};
        static const QString geradores[] = {QStringLiteral("GEN_SAIDA2"), QStringLiteral("GEN_ENTRA2"), QStringLiteral("GEN_DEV2")};
        static const QString produtoDe[] = {QStringLiteral("CODIGOMM"), QStringLiteral("NUMERO"), QStringLiteral("NUMERO")};

        m_repeteNaMesma = sorteia(0, 1) == 1;
        for (int tentativa = 0; tentativa < 10000; ++tentativa) {
            Transaction tr(m_db);
            parametrosDe(tr, tipo);
            try {
                if (operacao <= 25) {
                    executa(tr, QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) "
                                               "VALUES (0, :P0, :P1, :P2, :P3)"),
                            {m_saidas.at(indice), produto, quantidade, QString::number(estoque)});
                } else if (operacao <= 35 || (m_cenario.espalhado && operacao <= 45)) {
                    executa(tr, QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, MOVSTOK) "
                                               "VALUES (0, :P0, :P1, :P2, :P3, 1, :P4)"),
                            {m_entradas.at(indice), produto, quantidade, fator, QString::number(estoque)});
                } else if (operacao <= 45) {
                    executa(tr, QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK) "
                                               "VALUES (0, :P0, :P1, :P2, :P3)"),
                            {m_devolucoes.at(indice), produto, quantidade, QString::number(estoque)});
                } else if (operacao <= 90) {
                    Query q(tr);
                    q.setSql(QStringLiteral("SELECT FIRST 1 SEQUENCIA FROM %1 WHERE SEQUENCIA >= "
                                            "CAST(GEN_ID(%2, 0) * CAST(:R AS DOUBLE PRECISION) AS BIGINT) ORDER BY SEQUENCIA")
                                 .arg(tabelas[tabelaIdx], geradores[tabelaIdx]));
                    q.setParam(QStringLiteral("R"), onde);
                    q.open();
                    const qint64 linha = q.eof() ? 0 : q.field(0).asLargeInt();
                    q.close();
                    if (linha == 0)
                        return; // no line there yet: nothing to change
                    const QString &tabela = tabelas[tabelaIdx];
                    if (operacao <= 60) {
                        executa(tr, QStringLiteral("UPDATE %1 SET QUANTIDADE = :P0 WHERE SEQUENCIA = :P1").arg(tabela),
                                {novaQuantidade, linha});
                    } else if (operacao <= 68) {
                        executa(tr, QStringLiteral("DELETE FROM %1 WHERE SEQUENCIA = :P0").arg(tabela), {linha});
                    } else if (operacao <= 76) {
                        executa(tr, QStringLiteral("UPDATE %1 SET MOVSTOK = :P0 WHERE SEQUENCIA = :P1").arg(tabela),
                                {QString::number(outroEstoque), linha});
                    } else if (operacao <= 84) {
                        executa(tr, QStringLiteral("UPDATE %1 SET %2 = :P0 WHERE SEQUENCIA = :P1").arg(tabela, produtoDe[tabelaIdx]),
                                {outroProduto, linha});
                    } else {
                        executa(tr, QStringLiteral("UPDATE ENTRA2 SET FATOR = :P0 WHERE SEQUENCIA = :P1"), {fator, linha});
                    }
                } else {
                    // A transfer: exit from one stock and entry into another, in one transaction.
                    const int destino = m_cenario.estoques.at((indice + 1) % 3);
                    executa(tr, QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) "
                                               "VALUES (0, :P0, :P1, :P2, :P3)"),
                            {m_saidas.at(indice), produto, quantidade, QString::number(estoque)});
                    executa(tr, QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, MOVSTOK) "
                                               "VALUES (0, :P0, :P1, :P2, 1, 1, :P3)"),
                            {m_entradas.at(m_cenario.estoques.indexOf(destino)), produto, quantidade, QString::number(destino)});
                }
                tr.commit();
                ++m_contagem.lancamentos;
                return;
            } catch (const DbError &e) {
                tr.rollback();
                // Counted apart from the lock conflicts it is handled as.
                if (e.hasCode(NoCurrentRecord)) {
                    ++m_contagem.semRegistro;
                    std::fprintf(stderr, "no current record: %s\n", e.message().toUtf8().constData());
                    continue;
                }
                if (e.isLockConflict()) {
                    ++m_contagem.conflitos;
                    // A user tries again after a moment, not at once.
                    std::this_thread::sleep_for(std::chrono::microseconds(sorteia(100, 200 << std::min(tentativa, 6))));
                    continue;
                }
                if (e.code() == UserException) {
                    ++m_contagem.recusas;
                    return;
                }
                ++m_contagem.erros;
                QStringList codigos;
                for (std::int64_t c : e.codes())
                    codigos << QString::number(c);
                std::fprintf(stderr, "error: %s (%s)\n%s\n", e.message().toUtf8().constData(),
                             codigos.join(u' ').toUtf8().constData(), e.sql().toUtf8().constData());
                return;
            }
        }
        ++m_contagem.desistencias;
        std::fprintf(stderr, "gave up a posting after 10000 conflicts\n");
    }

    Database m_db;
    Cenario m_cenario;
    QRandomGenerator m_rng;
    QList<int> m_entradas, m_saidas, m_devolucoes; // one document of each kind per stock
    Contagem m_contagem;
    bool m_repeteNaMesma = false;
};

// Rows whose totals differ from their lines, and negative balances of the stock that forbids
// them; each is printed.
int conferirSaldos(const QString &banco, const Cenario &cenario)
{
    Database db(QStringLiteral("zelva"));
    db.setPath(banco);
    aplicaLogin(db);
    Transaction tr(db);
    tr.setParams({QStringLiteral("concurrency"), QStringLiteral("read")});
    Query q(tr);
    q.setSql(QStringLiteral(
        "SELECT K.PRODUTO, K.STOK, P.ENTRADA, K.E, P.SAIDA, K.S, P.DEVOLUCAO, K.D, P.SALDO, P.SALDOANTERIOR "
        "FROM (SELECT X.PRODUTO, X.STOK, SUM(X.E) E, SUM(X.S) S, SUM(X.D) D FROM ("
        "  SELECT NUMERO PRODUTO, CAST(MOVSTOK AS SMALLINT) STOK, QUANTIDADE * COALESCE(NULLIF(FATOR, 0), 1) E, "
        "         CAST(0 AS NUMERIC(18,4)) S, CAST(0 AS NUMERIC(18,4)) D FROM ENTRA2 "
        "  UNION ALL SELECT CODIGOMM, CAST(MOVSTOK AS SMALLINT), 0, QUANTIDADE, 0 FROM SAIDA2 "
        "  UNION ALL SELECT NUMERO, CAST(MOVSTOK AS SMALLINT), 0, 0, QUANTIDADE FROM DEV2 "
        "  UNION ALL SELECT PRODUTO, STOK, 0, 0, 0 FROM PRODSTOK) X "
        "  WHERE X.STOK IS NOT NULL GROUP BY X.PRODUTO, X.STOK) K "
        "LEFT JOIN PRODSTOK P ON P.PRODUTO = K.PRODUTO AND P.STOK = K.STOK "
        "WHERE (P.INDICE IS NULL AND (K.E <> 0 OR K.S <> 0 OR K.D <> 0)) "
        "   OR P.ENTRADA <> K.E OR P.SAIDA <> K.S OR P.DEVOLUCAO <> K.D "
        "   OR P.SALDO <> P.SALDOANTERIOR + P.ENTRADA - P.SAIDA + P.DEVOLUCAO"));
    int erros = 0;
    for (q.open(); !q.eof(); q.next()) {
        ++erros;
        std::fprintf(stderr,
                     "balance error: product %d stock %d: entries %s (lines %s), exits %s (lines %s), "
                     "returns %s (lines %s), balance %s\n",
                     q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asString().toUtf8().constData(),
                     q.field(3).asString().toUtf8().constData(), q.field(4).asString().toUtf8().constData(),
                     q.field(5).asString().toUtf8().constData(), q.field(6).asString().toUtf8().constData(),
                     q.field(7).asString().toUtf8().constData(), q.field(8).asString().toUtf8().constData());
    }
    q.close();
    Query negativo(tr);
    negativo.setSql(QStringLiteral("SELECT PRODUTO, SALDO FROM PRODSTOK WHERE STOK = :S AND SALDO < 0"));
    negativo.setParam(QStringLiteral("S"), cenario.estoqueSemNegativo());
    for (negativo.open(); !negativo.eof(); negativo.next()) {
        ++erros;
        std::fprintf(stderr, "balance error: product %d is negative (%s) in stock %d, which forbids it\n",
                     negativo.field(0).asInteger(), negativo.field(1).asString().toUtf8().constData(),
                     cenario.estoqueSemNegativo());
    }
    tr.commit();
    return erros;
}

struct Rodada {
    Contagem contagem;
    double segundos = 0;
    bool falhou = false;
};

// Runs `processos` copies of this program as workers on the database, each making
// `lancamentos` postings, and waits for them all.
Rodada executaTrabalhadores(const QString &banco, const Cenario &cenario, int processos, int lancamentos)
{
    Rodada rodada;
    std::vector<std::unique_ptr<QProcess>> filhos;
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < processos; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->setReadChannel(QProcess::StandardOutput);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), banco, cenario.texto(), QString::number(lancamentos),
                  QString::number(QRandomGenerator::global()->generate())});
        filhos.push_back(std::move(p));
    }
    for (auto &p : filhos) {
        const bool terminou = p->waitForFinished(60 * 60 * 1000);
        std::fputs(p->readAllStandardError().constData(), stderr);
        const QList<QByteArray> campos = p->readAllStandardOutput().trimmed().split(' ');
        if (!terminou || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0 || campos.size() != 7) {
            std::fprintf(stderr, "a worker failed (%s)\n", p->errorString().toUtf8().constData());
            rodada.falhou = true;
            continue;
        }
        Contagem c;
        c.lancamentos = campos.at(1).toLongLong();
        c.conflitos = campos.at(2).toLongLong();
        c.recusas = campos.at(3).toLongLong();
        c.semRegistro = campos.at(4).toLongLong();
        c.desistencias = campos.at(5).toLongLong();
        c.erros = campos.at(6).toLongLong();
        rodada.contagem.somar(c);
    }
    rodada.segundos = double(relogio.nsecsElapsed()) / 1e9;
    return rodada;
}

int trabalhador(const QStringList &args)
{
    // --worker DATABASE SCENARIO POSTINGS SEED
    Trabalhador t(args.at(2), Cenario::ler(args.at(3)), quint32(args.at(5).toUInt()));
    const Contagem c = t.executa(args.at(4).toInt());
    std::printf("worker %lld %lld %lld %lld %lld %lld\n", c.lancamentos, c.conflitos, c.recusas, c.semRegistro,
                c.desistencias, c.erros);
    return 0;
}

void relata(const char *nome, const Rodada &r, int processos)
{
    std::printf("%s: %d process(es), %lld postings in %.2f s = %.0f postings/s; conflicts retried %lld, "
                "refused (balance) %lld, no current record %lld, given up %lld, other errors %lld\n",
                nome, processos, r.contagem.lancamentos, r.segundos, double(r.contagem.lancamentos) / r.segundos,
                r.contagem.conflitos, r.contagem.recusas, r.contagem.semRegistro, r.contagem.desistencias,
                r.contagem.erros);
}

// The server run; false when it could not run or found balance errors.
bool executaNoServidor(int clientes, int linhasPorCliente)
{
    constexpr int ProdutosNoServidor = 50;
    FirebirdServer servidor;
    QString motivo;
    if (!servidor.start(&motivo)) {
        std::fprintf(stderr, "cannot start a Firebird server: %s\n", motivo.toUtf8().constData());
        return false;
    }
    // The workers and zelvaro-db log in the same way.
    qputenv("ISC_USER", servidor.user().toUtf8());
    qputenv("ISC_PASSWORD", servidor.password().toUtf8());
    if (!criaBanco(servidor.address() + u':' + servidor.dataFolder()))
        return false;
    const QString banco = servidor.databasePath(QStringLiteral("zelva.fdb"));
    const Cenario cenario = preparaCenario(banco, ProdutosNoServidor, true);

    const Rodada um = executaTrabalhadores(banco, cenario, 1, linhasPorCliente);
    relata("server, one client", um, 1);
    const Rodada varios = executaTrabalhadores(banco, cenario, clientes, linhasPorCliente);
    relata("server, several clients", varios, clientes);

    const int errosDeSaldo = conferirSaldos(banco, cenario);
    const qint64 outros = um.contagem.erros + varios.contagem.erros + um.contagem.semRegistro + varios.contagem.semRegistro;
    std::printf("server balance errors: %d\n", errosDeSaldo);
    const double vazao1 = double(um.contagem.lancamentos) / um.segundos;
    const double vazaoN = double(varios.contagem.lancamentos) / varios.segundos;
    std::printf("server ratio: %.2f\n", vazaoN / vazao1);
    return errosDeSaldo == 0 && outros == 0 && !um.falhou && !varios.falhou;
}

int executa(const QStringList &args)
{
    QString banco;
    int total = 4000;
    int processos = 8;
    int clientes = 16;
    int linhasPorCliente = 400;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == u"--postings" && i + 1 < args.size())
            total = args.at(++i).toInt();
        else if (args.at(i) == u"--processes" && i + 1 < args.size())
            processos = args.at(++i).toInt();
        else if (args.at(i) == u"--server-clients" && i + 1 < args.size())
            clientes = args.at(++i).toInt();
        else if (args.at(i) == u"--server-lines" && i + 1 < args.size())
            linhasPorCliente = args.at(++i).toInt();
        else
            banco = args.at(i);
    }
    QTemporaryDir pasta;
    if (banco.isEmpty()) {
        if (!pasta.isValid() || !criaBanco(pasta.path()))
            return 1;
        banco = QDir(pasta.path()).filePath(QStringLiteral("zelva.fdb"));
    }
    const Cenario cenario = preparaCenario(banco);

    const Rodada um = executaTrabalhadores(banco, cenario, 1, total);
    relata("one process", um, 1);
    const Rodada varios = executaTrabalhadores(banco, cenario, processos, total / processos);
    relata("several processes", varios, processos);

    const int errosDeSaldo = conferirSaldos(banco, cenario);
    const qint64 outros = um.contagem.erros + varios.contagem.erros + um.contagem.semRegistro + varios.contagem.semRegistro;
    std::printf("balance errors: %d\n", errosDeSaldo);
    const double vazao1 = double(um.contagem.lancamentos) / um.segundos;
    const double vazaoN = double(varios.contagem.lancamentos) / varios.segundos;
    std::printf("ratio: %.2f\n", vazaoN / vazao1);
    std::fflush(stdout);
    const bool embutidoOk = errosDeSaldo == 0 && outros == 0 && !um.falhou && !varios.falhou;
    const bool servidorOk = executaNoServidor(clientes, linhasPorCliente);
    return embutidoOk && servidorOk ? 0 : 1;
}

} // namespace

// An engine configuration that lets several processes share a database file, with a lock
// folder of its own; the workers inherit the variables.
bool preparaMotorCompartilhado(QTemporaryDir &pasta)
{
    if (qEnvironmentVariableIsSet("FIREBIRD"))
        return true;
    if (!pasta.isValid() || !QDir(pasta.path()).mkpath(QStringLiteral("lock")))
        return false;
    QFile conf(QDir(pasta.path()).filePath(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    conf.write("ServerMode = SuperClassic\nDeadlockTimeout = 2\n");
    conf.close();
    qputenv("FIREBIRD", pasta.path().toLocal8Bit());
    qputenv("FIREBIRD_LOCK", QDir(pasta.path()).filePath(QStringLiteral("lock")).toLocal8Bit());
    return true;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTemporaryDir motor;
    if (!(args.size() > 1 && args.at(1) == u"--worker") && !preparaMotorCompartilhado(motor)) {
        std::fprintf(stderr, "cannot write the engine configuration\n");
        return 1;
    }
    return rodaBancada([&args] {
        if (args.size() == 6 && args.at(1) == u"--worker")
            return trabalhador(args);
        return executa(args);
    });
}
