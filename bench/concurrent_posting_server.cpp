// Workstations posting stock on one database through a Firebird server, as a hospital's network
// does: client processes post entry and exit lines on the same 50 products of a stock that
// forbids negative balances, change quantities, move lines to another product or stock and
// delete them, in transactions that wait for locks and in ones that do not, retrying a lock
// conflict as the program's user does. Each client posts a fixed number of lines; the run is
// made with 1 client and with 16, each on fresh databases.
//
// Afterwards every PRODSTOK row must equal the sum of its lines and the stock that forbids
// negative balances must not be negative; otherwise the program ends with exit code 1.
//
//   concurrent_posting_server [--lines N] [--clients N]
//
// It starts a Firebird server of its own on 127.0.0.1 (package firebird3.0-server, see
// tests/support/FirebirdServer.h) and makes the databases on it with zelvaro-db (found beside
// this program's build folder, or named by ZELVARO_DB_TOOL). Prints postings per second with 1
// client and with N, the conflicts retried, the balance errors and "server ratio:" =
// throughput with N clients / with 1.

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/FirebirdServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The executable plays two roles. Started normally, it launches a server and calls roda twice;
// roda has preparaBancos fill a database, starts this same program once per client with --client,
// then adds up the one-line report each child prints. In a child, Cliente draws postings at random
// and passes each to tenta as a function, which runs it, commits it and on a conflict runs it
// again from the start. The processes share only the database, so all contention happens there.
// The balance check comes after the children have ended, because it compares stored balances with
// the lines they left.
constexpr int Produtos = 50;
// Opening quantity of each product in stock 1: 50 products of 20 units make 1000 units. Exits draw
// 1 to 5 units, so a product can run out after a few of them and refusals do occur.
constexpr int SaldoInicial = 20;
// Attempts allowed for one posting, not for the whole client.
constexpr int MaxTentativas = 5000;
// Time allowed for all the clients of one run together, counted once they have been started.
constexpr int LimiteSegundos = 1800;

// Stock 1 forbids negative balances and carries the traffic; stock 2 accepts them and receives
// the lines moved to another stock.
constexpr int EstoqueSemNegativo = 1;
constexpr int OutroEstoque = 2;

// Totals of one client, or in Resultado the sum over the clients of a run. Only committed postings
// count in lancamentos; one posting may add several conflicts before it commits or is refused.
struct Contagem {
    qint64 lancamentos = 0;
    qint64 conflitos = 0;
    qint64 recusas = 0;
};

// ---------------------------------------------------------------- one client

struct Linha {
    // True for an exit line, kept in SAIDA2, false for an entry line, kept in ENTRA2. The sequence
    // number alone does not tell which table holds the line.
    bool saida;
    int sequencia;
};

// One workstation: it remembers the lines it has committed and later alters or deletes only those.
// No two clients therefore write the same line, though they do work on the same products.
class Cliente {
public:
    // The generator is seeded from the client number, so each client draws its own sequence:
    // client 1 starts from 104732, client 2 from 209461. The number of conflicts still affects
    // what follows, as the retry pauses draw from the same generator.
    Cliente(Database &db, int numero, int primeiro)
        : m_rng(quint32(numero) * 104729u + 3u), m_primeiro(primeiro)
    {
        // The program's read committed without waiting, and the waiting transactions of the
        // database tools and other clients (read committed and snapshot). Like the program's
        // screens, the client keeps its transactions and prepared statements for the run.
        const QStringList tipos[] = {
            {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")},
            {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait")},
            {QStringLiteral("concurrency"), QStringLiteral("wait")},
        };
        for (const QStringList &tipo : tipos) {
            // Held by pointer so that the address stays the same when the vector grows; that
            // address is part of the key in m_consultas.
            m_transacoes.push_back(std::make_unique<Transaction>(db));
            m_transacoes.back()->setParams(tipo);
        }
    }

    void executa(int linhas)
    {
        // Runs until the given number of postings has been committed. A refused posting does not
        // advance the count, so another is drawn in its place.
        while (m_contagem.lancamentos < linhas) {
            const int sorte = int(m_rng.bounded(100));
            // Assumes that the product codes are consecutive from m_primeiro: with 1 as the first,
            // the draw gives 1 to 50.
            const int produto = m_primeiro + int(m_rng.bounded(Produtos));
            const int qtde = 1 + int(m_rng.bounded(5));
            // The three kinds of transaction take turns by committed postings: counts 0, 1 and 2
            // use the first, second and third, and 3 the first again. After a refusal the count is
            // unchanged, so the next draw uses the same kind.
            Transaction &tipo = *m_transacoes[size_t(m_contagem.lancamentos % 3)];
            // Of 100 draws, 0-39 post an entry, 40-79 an exit, 80-86 change a quantity, 87-90 the
            // product, 91-93 the stock and 94-99 delete. While the client has no line to alter,
            // any draw becomes an entry.
            if (sorte < 40 || m_linhas.empty()) {
                tenta(tipo, [&](Transaction &tr) { documento(tr, false, produto, qtde); });
            } else if (sorte < 80) {
                tenta(tipo, [&](Transaction &tr) { documento(tr, true, produto, qtde); });
            } else {
                const size_t qual = m_rng.bounded(quint32(m_linhas.size()));
                const Linha linha = m_linhas[qual];
                if (sorte < 87) {
                    tenta(tipo, [&](Transaction &tr) {
                        altera(tr, linha, QStringLiteral("UPDATE %1 SET QUANTIDADE = :V WHERE SEQUENCIA = :SEQ"), qtde);
                    });
                } else if (sorte < 91) {
                    tenta(tipo, [&](Transaction &tr) {
                        altera(tr, linha, QStringLiteral("UPDATE %1 SET %2 = :V WHERE SEQUENCIA = :SEQ"), produto);
                    });
                } else if (sorte < 94) {
                    // The target stock is drawn inside the function, so a retry after a conflict
                    // draws again and may choose the other stock.
                    tenta(tipo, [&](Transaction &tr) {
                        altera(tr, linha, QStringLiteral("UPDATE %1 SET MOVSTOK = :V WHERE SEQUENCIA = :SEQ"),
                                m_rng.bounded(2) ? OutroEstoque : EstoqueSemNegativo);
                    });
                } else if (tenta(tipo, [&](Transaction &tr) {
                               altera(tr, linha, QStringLiteral("DELETE FROM %1 WHERE SEQUENCIA = :SEQ"), 0);
                           })) {
                    // Forgotten only once the delete is committed. A refused delete leaves the
                    // line in the database, so it stays in the list too. The index still holds
                    // because altera leaves m_pendente empty and tenta then adds nothing to the
                    // list.
                    m_linhas.erase(m_linhas.begin() + qsizetype(qual));
                }
            }
        }
    }

    const Contagem &contagem() const { return m_contagem; }

private:
    // Runs the change and commits it, repeating both on a conflict. Returns true once committed
    // and false when the balance rule refuses the change; any other database error goes up to the
    // caller. The change may run many times, so it must not alter the client's own state beyond
    // m_pendente and the generator.
    bool tenta(Transaction &tr, const std::function<void(Transaction &)> &mudanca)
    {
        for (int tentativa = 0; tentativa < MaxTentativas; ++tentativa) {
            try {
                // An earlier attempt may have set this before its commit failed. That line was
                // rolled back and must not reach m_linhas.
                m_pendente.reset();
                mudanca(tr);
                tr.commit();
                if (m_pendente)
                    m_linhas.push_back(*m_pendente);
                ++m_contagem.lancamentos;
                return true;
            } catch (const DbError &e) {
                // The whole transaction is given up, not just the failed statement. This releases
                // its locks for the other clients, and a snapshot transaction has to begin anew to
                // see what they have committed meanwhile.
                tr.rollback();
                // Two first postings of a product in a stock at once both insert its balance
                // row; the later one finds the row on the next attempt.
                const bool linhaDeSaldo = e.category() == DbError::Category::UniqueViolation
                                          && e.message().contains(QStringLiteral("UK_PRODSTOK_PRODUTO_STOK"));
                if (e.isLockConflict() || linhaDeSaldo) {
                    ++m_contagem.conflitos;
                    // Waits 100 to 499 microseconds. The random part keeps clients that collided
                    // from all coming back at the same moment.
                    QThread::usleep(100 + m_rng.bounded(400));
                    continue;
                }
                // A refusal for lack of balance is an expected outcome, so it is counted and not
                // retried. Both the code and the text must match; another error with the same code
                // is thrown on.
                if (e.code() == 335544517 && e.message().contains(QStringLiteral("Saldo insuficiente"))) {
                    ++m_contagem.recusas;
                    return false;
                }
                throw;
            }
        }
        throw DataError(QStringLiteral("still locked after %1 attempts").arg(MaxTentativas));
    }

    // The statement of that text on that transaction, prepared on first use.
    Query &consulta(Transaction &tr, const QString &sql)
    {
        // The transaction is part of the key because a Query belongs to the one it was made with.
        // References into a std::map survive later insertions, which documento relies on: it still
        // reads its header statement after asking for the line statement. There are 12 different
        // texts, so at most 36 statements over the three transactions.
        std::unique_ptr<Query> &q = m_consultas[{&tr, sql}];
        if (!q) {
            q = std::make_unique<Query>(tr);
            q->setSql(sql);
        }
        return *q;
    }

    // Posts a document of one line: first the header, then the line that carries the header's key.
    // Both are in the same transaction, so a failed line takes its header with it and a retry
    // inserts both again.
    void documento(Transaction &tr, bool saida, int produto, int qtde)
    {
        Query &h = consulta(tr, saida ? QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                        "TIPOSAIDA) VALUES (0, 7, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, :S, '1') "
                                        "RETURNING CODSAIDA")
                       : QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, "
                                        "A_CODIGO1) VALUES (0, CURRENT_DATE, CURRENT_TIMESTAMP, :S, 7, '1', 1, 1) "
                                        "RETURNING NUMERO"));
        h.setParam(QStringLiteral("S"), EstoqueSemNegativo);
        h.exec();
        Query &l = consulta(tr, saida ? QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE) "
                                        "VALUES (0, :C, :P, :Q, 'L1') RETURNING SEQUENCIA")
                       : QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE) "
                                        "VALUES (0, :C, :P, :Q, 2, 'L1') RETURNING SEQUENCIA"));
        // The key comes from the RETURNING clause of the header just inserted, so h must have been
        // executed first and must not be executed again before this.
        l.setParam(QStringLiteral("C"), h.field(0).asInteger());
        // Column names mislead here: NUMERO is the document's key in ENTRA1 but the product in
        // ENTRA2, where ENTRADA refers to the document.
        l.setParam(QStringLiteral("P"), produto);
        l.setParam(QStringLiteral("Q"), qtde);
        l.exec();
        // Not yet in m_linhas, since the commit may still fail; tenta moves it there afterwards.
        m_pendente = Linha{saida, l.field(0).asInteger()};
    }

    // `sql` names the line's table as %1 and its product column as %2.
    void altera(Transaction &tr, const Linha &linha, const QString &sql, int valor)
    {
        // The names are filled in before the lookup, so each table gets its own prepared
        // statement. For an exit line, "UPDATE %1 SET %2 = :V" becomes "UPDATE SAIDA2 SET CODIGOMM
        // = :V". The second name is passed only to a text that has a place for it.
        Query &q = consulta(tr, sql.contains(QLatin1String("%2"))
                                    ? sql.arg(linha.saida ? QStringLiteral("SAIDA2") : QStringLiteral("ENTRA2"),
                                              linha.saida ? QStringLiteral("CODIGOMM") : QStringLiteral("NUMERO"))
                                    : sql.arg(linha.saida ? QStringLiteral("SAIDA2") : QStringLiteral("ENTRA2")));
        // The DELETE has no :V, so its valor is ignored. A stock number is bound as text, 2 as
        // "2", and other values as integers.
        if (sql.contains(QLatin1String(":V")))
            q.setParam(QStringLiteral("V"), sql.contains(QLatin1String("MOVSTOK")) ? QVariant(QString::number(valor))
                                                                                   : QVariant(valor));
        q.setParam(QStringLiteral("SEQ"), linha.sequencia);
        q.exec();
    }

    QRandomGenerator m_rng;
    int m_primeiro;
    std::vector<Linha> m_linhas;
    // Line inserted by the current attempt, empty for changes and deletes.
    std::optional<Linha> m_pendente;
    Contagem m_contagem;
    // Before the statements, which go first.
    std::vector<std::unique_ptr<Transaction>> m_transacoes;
    std::map<std::pair<Transaction *, QString>, std::unique_ptr<Query>> m_consultas;
};

// Runs one client in a child process. Exit code 0 goes with a report on standard output; 2 means
// that the client stopped early, with the reason on standard error.
int cliente(const QStringList &args)
{
    // --client DATABASE NUMBER LINES FIRST_PRODUCT
    Database db(QStringLiteral("zelva"));
    db.setPath(args.at(0));
    db.setUser(qEnvironmentVariable("ISC_USER"));
    db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
    Cliente c(db, args.at(1).toInt(), args.at(3).toInt());
    try {
        c.executa(args.at(2).toInt());
    } catch (const DbError &e) {
        std::fprintf(stderr, "client %s: unexpected error: %s\n", qPrintable(args.at(1)), e.message().toUtf8().constData());
        return 2;
    } catch (const DataError &e) {
        std::fprintf(stderr, "client %s: %s\n", qPrintable(args.at(1)), e.message().toUtf8().constData());
        return 2;
    }
    // roda reads this line with its regular expression formato, so the wording and order here must
    // change together with it.
    std::printf("postings %lld conflicts %lld refusals %lld\n", static_cast<long long>(c.contagem().lancamentos),
                static_cast<long long>(c.contagem().conflitos), static_cast<long long>(c.contagem().recusas));
    return 0;
}

// ---------------------------------------------------------------- the runs

QString ferramenta()
{
    // A value that is set but empty counts as absent. The default is relative to the program's
    // folder, not the current directory: from build/bench it leads to build/tools/zelvaro-db.
    const QString env = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ZELVARO_DB_TOOL"));
    if (!env.isEmpty())
        return env;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../tools/zelvaro-db"));
}

std::unique_ptr<Database> conecta(const FirebirdServer &servidor, const QString &caminho)
{
    auto db = std::make_unique<Database>(QStringLiteral("zelva"));
    db->setPath(caminho);
    db->setUser(servidor.user());
    db->setPassword(servidor.password());
    return db;
}

// Fresh databases in a folder of the server, with the two stocks, a cost centre and the
// products with their opening balance; returns the first product's code, 0 on failure.
int preparaBancos(const FirebirdServer &servidor, const QString &pasta, QString &zelva)
{
    QDir().mkpath(QDir(servidor.dataFolder()).filePath(pasta));
    QProcess p;
    p.setProcessEnvironment(servidor.clientEnvironment());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The tool's normal output is dropped so that it does not mix with the results, while its
    // errors still reach the console.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(ferramenta(), {QStringLiteral("create"), servidor.address() + u':' + QDir(servidor.dataFolder()).filePath(pasta)});
    // Allows ten minutes. waitForFinished also returns false when the tool could not be started,
    // so a wrong path ends here as well.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "zelvaro-db create failed (%s): %s\n", qPrintable(ferramenta()), qPrintable(p.errorString()));
        return 0;
    }
    zelva = servidor.databasePath(pasta + QStringLiteral("/zelva.fdb"));
    auto db = conecta(servidor, zelva);
    // Declared after the connection and before its statements, so that on leaving the function the
    // statements go first, then the transaction, then the connection.
    Transaction tr(*db);
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (:E, :N, :S)"));
    q.setParam(QStringLiteral("E"), EstoqueSemNegativo);
    q.setParam(QStringLiteral("N"), QStringLiteral("FARMÁCIA CENTRAL"));
    q.setParam(QStringLiteral("S"), QStringLiteral("N"));
    q.exec();
    // The same statement is executed again with new values; all three are set, since the second
    // stock differs in each.
    q.setParam(QStringLiteral("E"), OutroEstoque);
    q.setParam(QStringLiteral("N"), QStringLiteral("ALMOXARIFADO"));
    q.setParam(QStringLiteral("S"), QStringLiteral("S"));
    q.exec();
    Query cc(tr);
    // Cost centre 7 is the one that the document headers here and in Cliente::documento refer to.
    cc.setSql(QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (7, 'UTI ADULTO')"));
    cc.exec();
    Query h(tr);
    h.setSql(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                            "VALUES (0, CURRENT_DATE, CURRENT_TIMESTAMP, :S, 7, '1', 1, 1) RETURNING NUMERO"));
    h.setParam(QStringLiteral("S"), EstoqueSemNegativo);
    h.exec();
    // A single entry document holds the opening lines of all the products.
    const int entrada = h.field(0).asInteger();
    Query prod(tr);
    prod.setSql(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, :N) RETURNING NUMERO"));
    Query linha(tr);
    linha.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE) "
                                "VALUES (0, :E, :P, :Q, 2, 'L1')"));
    int primeiro = 0;
    for (int i = 0; i < Produtos; ++i) {
        prod.setParam(QStringLiteral("N"), QStringLiteral("PRODUTO DE BANCADA %1").arg(i + 1));
        prod.exec();
        const int numero = prod.field(0).asInteger();
        // Only the first code is kept and passed to the clients, which work out the others by
        // adding 0 to 49.
        if (i == 0)
            primeiro = numero;
        linha.setParam(QStringLiteral("E"), entrada);
        linha.setParam(QStringLiteral("P"), numero);
        linha.setParam(QStringLiteral("Q"), SaldoInicial);
        linha.exec();
    }
    // The clients use connections of their own and can see these rows only once they are
    // committed.
    tr.commit();
    return primeiro;
}

// Rows of PRODSTOK that differ from their lines, plus negative balances of stock 1 and lines
// without a balance row.
qint64 errosDeSaldo(Database &db)
{
    Transaction tr(db);
    Query q(tr);
    // The conditions on a balance row are joined by OR, so a row wrong in several ways counts
    // once, while lines without a balance row count one by one. COALESCE makes the sum 0 where
    // there are no lines. A factor that is null or 0 counts as 1, so 20 units with factor 0 add
    // 20. RDB$DATABASE has exactly one row, which gives a single result.
    q.setSql(QStringLiteral(
        "SELECT "
        "(SELECT COUNT(*) FROM PRODSTOK P WHERE "
        "   P.ENTRADA <> (SELECT COALESCE(SUM(E.QUANTIDADE * COALESCE(NULLIF(E.FATOR, 0), 1)), 0) FROM ENTRA2 E "
        "                 WHERE E.NUMERO = P.PRODUTO AND E.MOVSTOK = P.STOK) "
        "OR P.SAIDA <> (SELECT COALESCE(SUM(S.QUANTIDADE), 0) FROM SAIDA2 S "
        "               WHERE S.CODIGOMM = P.PRODUTO AND S.MOVSTOK = P.STOK) "
        "OR P.DEVOLUCAO <> (SELECT COALESCE(SUM(D.QUANTIDADE), 0) FROM DEV2 D "
        "                   WHERE D.NUMERO = P.PRODUTO AND D.MOVSTOK = P.STOK) "
        "OR (P.STOK = :SN AND P.SALDO < 0)) + "
        "(SELECT COUNT(*) FROM ENTRA2 E WHERE NOT EXISTS (SELECT 1 FROM PRODSTOK P "
        "   WHERE P.PRODUTO = E.NUMERO AND P.STOK = E.MOVSTOK)) + "
        "(SELECT COUNT(*) FROM SAIDA2 S WHERE NOT EXISTS (SELECT 1 FROM PRODSTOK P "
        "   WHERE P.PRODUTO = S.CODIGOMM AND P.STOK = S.MOVSTOK)) "
        "FROM RDB$DATABASE"));
    q.setParam(QStringLiteral("SN"), EstoqueSemNegativo);
    return q.singleValue().toLongLong();
}

// Outcome of one run. ok starts false, so a run abandoned during preparation counts as failed;
// segundos is then still 0 and must not be used as a divisor.
struct Resultado {
    bool ok = false;
    double segundos = 0;
    Contagem contagem;
    qint64 errosSaldo = 0;
};

Resultado roda(const FirebirdServer &servidor, int clientes, int linhas)
{
    Resultado r;
    QString zelva;
    const int primeiro = preparaBancos(servidor, QStringLiteral("run%1").arg(clientes), zelva);
    if (primeiro == 0)
        return r;
    std::vector<std::unique_ptr<QProcess>> filhos;
    QElapsedTimer relogio;
    // Started after the preparation, so making the database is not timed, but starting the client
    // processes and their connecting is.
    relogio.start();
    for (int i = 0; i < clientes; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(servidor.clientEnvironment());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // These five arguments are what main tests for; adding one here means changing the count
        // there and the indexes in cliente.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--client"), zelva, QString::number(i + 1), QString::number(linhas),
                  QString::number(primeiro)});
        filhos.push_back(std::move(p));
    }
    // One deadline for all: if the first client takes 100 s, about 1700 s remain for the others.
    const QDeadlineTimer prazo(LimiteSegundos * 1000);
    r.ok = true;
    static const QRegularExpression formato(QStringLiteral("postings (\\d+) conflicts (\\d+) refusals (\\d+)"));
    for (auto &p : filhos) {
        // The wait is at least 1 ms, so even past the deadline each remaining client is asked once
        // whether it has ended.
        if (!p->waitForFinished(int(std::max<qint64>(prazo.remainingTime(), 1)))) {
            std::fprintf(stderr, "a client did not finish within %d s\n", LimiteSegundos);
            // All are told to stop before any is waited for, so that none goes on posting while
            // another is being waited for.
            for (auto &q : filhos)
                q->kill();
            for (auto &q : filhos)
                q->waitForFinished(10000);
            r.ok = false;
            return r;
        }
        const QRegularExpressionMatch m = formato.match(QString::fromUtf8(p->readAllStandardOutput()));
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0 || !m.hasMatch()) {
            // The loop goes on after a failed client, so that the others have also ended before
            // their balances are read.
            r.ok = false;
            continue;
        }
        r.contagem.lancamentos += m.captured(1).toLongLong();
        r.contagem.conflitos += m.captured(2).toLongLong();
        r.contagem.recusas += m.captured(3).toLongLong();
    }
    // Covers the time until the last client has ended, so one slow client lowers the throughput of
    // the whole run.
    r.segundos = double(relogio.nsecsElapsed()) / 1e9;
    auto db = conecta(servidor, zelva);
    r.errosSaldo = errosDeSaldo(*db);
    return r;
}

void imprime(int clientes, const Resultado &r)
{
    // The rate is for all clients together: 8000 postings in 40 s print as 200.0 postings/s.
    std::printf("server %2d client(s): %lld postings in %.2f s: %.1f postings/s; conflicts retried %lld; "
                "refused %lld; balance errors %lld\n",
                clientes, static_cast<long long>(r.contagem.lancamentos), r.segundos,
                double(r.contagem.lancamentos) / r.segundos, static_cast<long long>(r.contagem.conflitos),
                static_cast<long long>(r.contagem.recusas), static_cast<long long>(r.errosSaldo));
    // Shows the first run's figures before the longer second one, even when the output goes to a
    // pipe or a file.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    // Checked before the options, so that a child never starts a server of its own.
    if (args.value(0) == u"--client" && args.size() == 5)
        return cliente(args.mid(1));

    int linhas = 500;
    int clientes = 16;
    // Options are read in pairs of name and value, and an unknown name is skipped with its value.
    // toInt gives 0 for text that is not a number, so "--lines abc" ends in the usage message
    // below, as does an odd number of arguments.
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == u"--lines")
            linhas = args.at(i + 1).toInt();
        else if (args.at(i) == u"--clients")
            clientes = args.at(i + 1).toInt();
    }
    if (linhas <= 0 || clientes <= 0 || args.size() % 2 != 0) {
        std::fprintf(stderr, "usage: concurrent_posting_server [--lines N] [--clients N]\n");
        return 2;
    }

    FirebirdServer servidor;
    QString motivo;
    if (!servidor.start(&motivo)) {
        std::fprintf(stderr, "cannot start the Firebird server: %s\n", qPrintable(motivo));
        return 1;
    }
    std::printf("server: 127.0.0.1/%d, %d products of a stock without negative balances, %d lines per client\n",
                servidor.port(), Produtos, linhas);
    try {
        const Resultado um = roda(servidor, 1, linhas);
        if (um.ok)
            imprime(1, um);
        // Made even if the first run failed, so that its figures are still printed.
        const Resultado varios = roda(servidor, clientes, linhas);
        if (varios.ok)
            imprime(clientes, varios);
        // Must come before the division below, as a failed run may have a time of 0.
        if (!um.ok || !varios.ok) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        const double vazao1 = double(um.contagem.lancamentos) / um.segundos;
        const double vazaoN = double(varios.contagem.lancamentos) / varios.segundos;
        // For example, 500 postings in 5 s with one client and 8000 in 20 s with 16 are 100 and
        // 400 per second, a ratio of 4.00.
        std::printf("server ratio: %.2f\n", vazaoN / vazao1);
        // Tested last, so the measurements are printed even when the balances are wrong.
        if (um.errosSaldo != 0 || varios.errosSaldo != 0) {
            std::fprintf(stderr, "balance errors: PRODSTOK differs from its lines\n");
            return 1;
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
