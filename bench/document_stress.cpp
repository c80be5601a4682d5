// Workstations of a hospital posting documents at once on a Firebird server of its own on
// 127.0.0.1, some of them killed at random moments and started again, and then the documents
// and balances checked as the database must hold them.
//
//   document_stress [--workstations N] [--seconds T] [--kills K] [--server-kill]
//                   [--baseline-seconds S]
//
// Each workstation is a process of its own with its own attachments to the stock and main
// databases. For T seconds it posts, at random: entries; ward requests, served into exits
// through the request's claim (ReservaPedido) and DISPENSASAIDA, half of them requests another
// workstation may be serving at the same moment, a few abandoned after the claim as a user who
// cancels; the exits of an attendance posted to its bill with the mark the exit closing writes
// (FATURASAIDA); return notes taken off the bill by the return screen's closing
// (TCad_Devolve::EstornaConta); transfer requests served into transfer exits and taken in by
// the receiving stock, some by two workstations at once; counted adjustments posted as an exit
// and a return with the products' totals rebuilt from the ledger, as entries also rebuild
// theirs. Every posting done prints one line to the parent, which counts them.
//
// A workstation starts as the program does: it closes what it left half made (the sweep of
// ReservaPedido::limpaAbandonadas, the return closings completed from the main database's marks)
// and finishes the closings it had begun. With --kills K the parent kills K workstations with
// SIGKILL at random moments and starts each again at once; with --server-kill it also kills
// the server halfway and starts it again (the workstations that lose their connection end and
// are started again, as users would).
//
// When the time is up every workstation starts once more, as on the next morning, and only
// its start-up runs. Then every invariant is checked as SQL and each violation printed with its rows:
// balance = lines, no duplicate balance rows, no negative balance, every request served by at
// most one exit and the links exit <-> request symmetric, no claimed request without lines, no
// exit or return header without lines, the bill = exits - returns per attendance and product,
// every transfer taken in once. The exit status is 0 only when every invariant holds.
//
// It first runs one workstation for S seconds (20 by default, at most T) as the baseline and
// prints "ratio:" = postings per second with N workstations / with one.

#include "BancadaDemo.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "estoque/EmpenhoTransferencia.h"
#include "estoque/RecalculoEstoque.h"
#include "estoque/ReservaPedido.h"
#include "requests/TCad_Devolve.h"
#include "support/FirebirdServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <sys/types.h>

namespace {

constexpr int Produtos = 12;
constexpr int ExitoConexao = 3; // a worker that lost its connection

// The boxes of the shared steps (a claim refused, a line not on the bill) are part of the run.
class PrompterCalado : public PrompterDeBancada {
public:
    int message(Kind, const QString &, Buttons, const QString &, Button) override { return mrOk; }
};

void aplicaLogin(Database &db)
{
    if (qEnvironmentVariableIsSet("ISC_USER"))
        db.setUser(qEnvironmentVariable("ISC_USER"));
    if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
}

QVariant um(Transaction &tr, const QString &sql, const QVariantMap &p = {})
{
    Query q(tr);
    q.setSql(sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.setParam(it.key(), it.value());
    return q.singleValue();
}

int executa(Transaction &tr, const QString &sql, const QVariantMap &p = {})
{
    Query q(tr);
    q.setSql(sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    return int(q.rowsAffected());
}

// The stock refusing to go below zero: an adjustment counted against a balance other
// workstations have lowered since is refused whole, as the screen refuses it.
bool SaldoNegativo(const DbError &e)
{
    return e.message().contains(QStringLiteral("E_SALDO_INSUFICIENTE"));
}

// What the workload runs on, made by the parent and read back by each worker.
struct Cenario {
    int estoque = 0; // serves the requests and refuses negative balances
    int destino = 0; // takes the transfers in
    int ccusto = 0;  // the wards' cost centre
    int ccustoDestino = 0;
    QList<int> produtos;
    QList<qint64> atendimentos; // one inpatient attendance per workstation

    QString texto() const
    {
        QStringList p, a;
        for (int x : produtos)
            p << QString::number(x);
        for (qint64 x : atendimentos)
            a << QString::number(x);
        return QStringLiteral("%1;%2;%3;%4;%5;%6")
            .arg(estoque).arg(destino).arg(ccusto).arg(ccustoDestino).arg(p.join(u',')).arg(a.join(u','));
    }
    static Cenario de(const QString &t)
    {
        const QStringList v = t.split(u';');
        Cenario c;
        c.estoque = v.value(0).toInt();
        c.destino = v.value(1).toInt();
        c.ccusto = v.value(2).toInt();
        c.ccustoDestino = v.value(3).toInt();
        for (const QString &x : v.value(4).split(u',', Qt::SkipEmptyParts))
            c.produtos << x.toInt();
        for (const QString &x : v.value(5).split(u',', Qt::SkipEmptyParts))
            c.atendimentos << x.toLongLong();
        return c;
    }
};

Cenario preparaCenario(Database &zelva, Database &fatura, int estacoes)
{
    Cenario c;
    Transaction tz(zelva);
    executa(tz, QStringLiteral("UPDATE OR INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (901, 'ALA DE ESTRESSE') MATCHING (CCUSTO)"));
    executa(tz, QStringLiteral("UPDATE OR INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (902, 'SATÉLITE DE ESTRESSE') MATCHING (CCUSTO)"));
    c.ccusto = 901;
    c.ccustoDestino = 902;
    c.estoque = um(tz, QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, CCUSTO, COMPRA) "
                                      "VALUES (0, 'FARMÁCIA DE ESTRESSE', 'N', 900, 'S') RETURNING ESTOQUE"))
                    .toInt();
    c.destino = um(tz, QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, CCUSTO, COMPRA) "
                                      "VALUES (0, 'SATÉLITE DE ESTRESSE', 'N', 902, 'N') RETURNING ESTOQUE"))
                    .toInt();
    for (int i = 0; i < Produtos; ++i)
        c.produtos << um(tz, QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, ATIVO, PODEPACIENTE) "
                                            "VALUES (0, 'PRODUTO DE ESTRESSE %1', 'S', 'S') RETURNING NUMERO")
                                 .arg(i + 1))
                          .toInt();
    const qint64 entrada = um(tz, QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, "
                                                 "A_CODIGO1) VALUES (0, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, :S, 900, '1', 1, 1) "
                                                 "RETURNING NUMERO"),
                              {{QStringLiteral("S"), QString::number(c.estoque)}})
                               .toLongLong();
    for (int p : c.produtos)
        executa(tz, QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, MOVSTOK) "
                                   "VALUES (0, :E, :P, 200, 1, :S)"),
                {{QStringLiteral("E"), entrada}, {QStringLiteral("P"), p}, {QStringLiteral("S"), QString::number(c.estoque)}});
    tz.commit();
    Transaction tf(fatura);
    for (int i = 0; i < estacoes; ++i)
        c.atendimentos << um(tf, QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT) "
                                                "VALUES (0, 1, 3, CURRENT_DATE) RETURNING CODIGOCPS"))
                              .toLongLong();
    tf.commit();
    return c;
}

// ------------------------------------------------------------------------------------ worker

class Estacao {
public:
    Estacao(int id, const Cenario &c, const QString &zelva, const QString &fatura, qint64 fim)
        : m_id(id), m_c(c), m_fim(fim), m_rng(quint32(id * 7919 + QDateTime::currentMSecsSinceEpoch()))
    {
        m_zelva.setPath(zelva);
        m_fatura.setPath(fatura);
        aplicaLogin(m_zelva);
        aplicaLogin(m_fatura);
        m_ip = QStringLiteral("estacao-%1").arg(id);
        m_atendimento = c.atendimentos.value(id % c.atendimentos.size());
    }

    void roda()
    {
        inicia();
        while (QDateTime::currentMSecsSinceEpoch() < m_fim) {
            const int r = int(m_rng.bounded(100));
            try {
                if (r < 12)
                    entrada();
                else if (r < 17)
                    ajusta();
                else if (r < 55)
                    serve(novoPedido(false), true);
                else if (r < 70)
                    serve(pedidoDeOutro(), true);
                else if (r < 85)
                    devolve();
                else
                    transfere();
            } catch (const SilentAbort &) {
                // A refusal of a shared step (the request taken elsewhere) ends the posting.
            } catch (const DbError &e) {
                if (e.category() == DbError::Category::Connection)
                    throw;
                if (!e.isLockConflict() && !VinculoRepetido(e) && !SaldoNegativo(e))
                    std::fprintf(stderr, "workstation %d: %s\n", m_id, e.message().toUtf8().constData());
            }
        }
    }

private:
    Transaction &novaTransacao(std::unique_ptr<Transaction> &t, Database &db)
    {
        t = std::make_unique<Transaction>(db);
        return *t;
    }

    void conta()
    {
        std::fputs("P\n", stdout);
        std::fflush(stdout);
    }

    // What the program does when it starts: the screens' sweep, the return closings completed
    // from the main database's marks, and the closings this workstation had begun.
    void inicia()
    {
        ReservaPedido::limpaAbandonadas(m_zelva, &m_fatura);
        Transaction tz(m_zelva), tf(m_fatura);
        TCad_Devolve::ConcluiEstornos(tz, tf, 0);
        std::vector<qint64> saidas;
        {
            Query q(tz);
            q.setSql(QStringLiteral("SELECT S.CODSAIDA FROM SAIDA1 S WHERE S.IP = :IP AND S.IMPRESSO IS NULL\n"
                                    "AND EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA)"));
            q.setParam(QStringLiteral("IP"), m_ip);
            for (q.open(); !q.eof(); q.next())
                saidas.push_back(q.value(0).toLongLong());
        }
        for (qint64 s : saidas)
            fechaSaida(tz, tf, s);
        std::vector<qint64> notas;
        {
            Query q(tz);
            q.setSql(QStringLiteral("SELECT D.NUMERO FROM DEV1 D WHERE D.CODIGO = :U AND D.IMPRESSO IS NULL\n"
                                    "AND EXISTS (SELECT 1 FROM DEV2 L WHERE L.CODDEV = D.NUMERO)"));
            q.setParam(QStringLiteral("U"), 100 + m_id);
            for (q.open(); !q.eof(); q.next())
                notas.push_back(q.value(0).toLongLong());
        }
        for (qint64 n : notas)
            fechaNota(tz, tf, n);
        tz.commit();
        tf.commit();
    }

    void entrada()
    {
        Transaction tz(m_zelva);
        const qint64 e = um(tz, QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, "
                                               "A_CODIGO1) VALUES (0, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, :S, 900, '1', :U, :U) "
                                               "RETURNING NUMERO"),
                            {{QStringLiteral("S"), QString::number(m_c.estoque)}, {QStringLiteral("U"), 100 + m_id}})
                             .toLongLong();
        for (int i = 0; i < 3; ++i)
            executa(tz, QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, MOVSTOK) "
                                       "VALUES (0, :E, :P, :Q, 1, :S)"),
                    {{QStringLiteral("E"), e}, {QStringLiteral("P"), produto()}, {QStringLiteral("Q"), 5 + int(m_rng.bounded(20))},
                     {QStringLiteral("S"), QString::number(m_c.estoque)}});
        tz.commit();
        conta();
        // The entry screen's posting then rebuilds the totals of every product the entry
        // touched from the ledger, while the other workstations go on posting.
        Transaction tr(m_zelva);
        Query q(tr);
        q.setSql(QStringLiteral("SELECT DISTINCT NUMERO FROM ENTRA2 WHERE ENTRADA = :E"));
        q.setParam(QStringLiteral("E"), e);
        std::vector<qint64> produtos;
        for (q.open(); !q.eof(); q.next())
            produtos.push_back(q.value(0).toLongLong());
        q.close();
        for (qint64 p : produtos)
            RecalculoEstoque::RecalculaProdStok(tr, p, m_c.estoque, true);
        tr.commit();
    }

    // A counted adjustment processed as the inventory screen does, in one unit: three products
    // counted near their balance, an exit (type 9) of what is short and a return (type 9) of
    // what is over, and the products' totals rebuilt from the ledger in one call.
    void ajusta()
    {
        Transaction tz(m_zelva);
        std::set<int> escolhidos;
        while (escolhidos.size() < 3)
            escolhidos.insert(produto());
        struct Diferenca {
            int produto;
            int quantidade;
        };
        std::vector<Diferenca> falta, sobra;
        QStringList lista;
        for (int p : escolhidos) {
            const int saldo = um(tz, QStringLiteral("SELECT CAST(SALDO AS INTEGER) FROM PRODSTOK WHERE PRODUTO = :P AND STOK = :S"),
                                 {{QStringLiteral("P"), p}, {QStringLiteral("S"), m_c.estoque}})
                                  .toInt();
            const int contado = std::max(0, saldo + int(m_rng.bounded(7)) - 3);
            if (contado < saldo)
                falta.push_back({p, saldo - contado});
            else if (contado > saldo)
                sobra.push_back({p, contado - saldo});
            lista << QString::number(p);
        }
        const QString stok = QString::number(m_c.estoque);
        if (!falta.empty()) {
            const qint64 cod = um(tz, QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, DATA1, CODIGO, A_CODIGO1, "
                                                     "TRATAMENTO, CODIGOINT, TIPOSAIDA, STOK, IP) VALUES (0, 900, CURRENT_DATE, "
                                                     "CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, :U, :U, 0, 0, '9', :S, :IP) RETURNING CODSAIDA"),
                                  {{QStringLiteral("U"), 100 + m_id}, {QStringLiteral("S"), stok}, {QStringLiteral("IP"), m_ip}})
                                   .toLongLong();
            for (const Diferenca &d : falta)
                executa(tz, QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, CODIGO, MOVSTOK, "
                                           "FATOR, CCUSTO, DATA, DATA1) VALUES (0, :C, :P, :Q, 0, :U, :S, 1, 900, CURRENT_DATE, "
                                           "CURRENT_TIMESTAMP)"),
                        {{QStringLiteral("C"), cod}, {QStringLiteral("P"), d.produto}, {QStringLiteral("Q"), d.quantidade},
                         {QStringLiteral("U"), 100 + m_id}, {QStringLiteral("S"), stok}});
            executa(tz, QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = 'S' WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}});
        }
        if (!sobra.empty()) {
            const qint64 nota = um(tz, QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, DATA1, "
                                                      "TIPODEV, IMPRESSO) VALUES (0, 900, CURRENT_DATE, CURRENT_TIMESTAMP, :S, :U, :U, "
                                                      "CURRENT_TIMESTAMP, '9', 'S') RETURNING NUMERO"),
                                   {{QStringLiteral("U"), 100 + m_id}, {QStringLiteral("S"), stok}})
                                    .toLongLong();
            for (const Diferenca &d : sobra)
                executa(tz, QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR) "
                                           "VALUES (0, :C, :P, :Q, :S, 1)"),
                        {{QStringLiteral("C"), nota}, {QStringLiteral("P"), d.produto}, {QStringLiteral("Q"), d.quantidade},
                         {QStringLiteral("S"), stok}});
        }
        RecalculoEstoque::RecalculaProdStokLista(tz, m_c.estoque,
                                                 QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE NUMERO IN (%1)").arg(lista.join(u',')));
        tz.commit();
        conta();
    }

    int produto() { return m_c.produtos.at(int(m_rng.bounded(m_c.produtos.size()))); }

    qint64 novoPedido(bool transferencia)
    {
        Transaction tz(m_zelva);
        const qint64 n = um(tz, QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, "
                                               "TRATAMENTO, ESTOQUE, TIPOSOLPROD, URGENCIA, IMPRESSO, NOTASAIDA) VALUES "
                                               "(0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, :U, :U, :A, 1, :E, :T, 'N', 'S', 0) "
                                               "RETURNING NUMERO"),
                            {{QStringLiteral("CC"), transferencia ? m_c.ccustoDestino : m_c.ccusto},
                             {QStringLiteral("U"), 100 + m_id},
                             {QStringLiteral("A"), transferencia ? 0 : m_atendimento},
                             {QStringLiteral("E"), m_c.estoque},
                             {QStringLiteral("T"), transferencia ? QStringLiteral("4") : QStringLiteral("1")}})
                             .toLongLong();
        const int itens = 1 + int(m_rng.bounded(3));
        for (int i = 0; i < itens; ++i)
            executa(tz, QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR) VALUES (0, :N, :P, :Q, 1)"),
                    {{QStringLiteral("N"), n}, {QStringLiteral("P"), produto()}, {QStringLiteral("Q"), 1 + int(m_rng.bounded(4))}});
        tz.commit();
        return n;
    }

    // An open request of any workstation, as the request list shows it to all of them.
    qint64 pedidoDeOutro()
    {
        Transaction tz(m_zelva);
        const QVariant v = um(tz, QStringLiteral("SELECT FIRST 1 SKIP %1 NUMERO FROM PV1 WHERE COALESCE(NOTASAIDA, 0) = 0 "
                                                 "AND IMPRESSO = 'S' AND ESTOQUE = :E ORDER BY NUMERO DESC")
                                      .arg(m_rng.bounded(4)),
                              {{QStringLiteral("E"), m_c.estoque}});
        tz.commit();
        return v.isNull() ? novoPedido(false) : v.toLongLong();
    }

    // The exit screen's serving of a request: header and claim in one unit, then the lines by
    // the database; an exit left without lines gives the request back.
    qint64 serve(qint64 pedido, bool fecha)
    {
        ReservaPedido::confereLivre(m_zelva, pedido);
        Transaction tz(m_zelva);
        Query p(tz);
        p.setSql(QStringLiteral("SELECT CCUSTO, CODIGOINT, TIPOSOLPROD FROM PV1 WHERE NUMERO = :N"));
        p.setParam(QStringLiteral("N"), pedido);
        p.open();
        if (p.eof())
            return 0;
        const QVariant ccusto = p.value(0), atendimento = p.value(1);
        const QString tipo = p.value(2).toString().trimmed() == u"4" ? QStringLiteral("4") : QStringLiteral("1");
        p.close();
        const qint64 cod = um(tz, QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, "
                                                 "CODIGOINT, TRATAMENTO, STOK, TIPOSAIDA, IP, DATA1) VALUES (0, :P, :CC, "
                                                 "CURRENT_DATE, CURRENT_TIMESTAMP, :U, :U, :A, 1, :S, :T, :IP, CURRENT_TIMESTAMP) "
                                                 "RETURNING CODSAIDA"),
                              {{QStringLiteral("P"), pedido}, {QStringLiteral("CC"), ccusto}, {QStringLiteral("U"), 100 + m_id},
                               {QStringLiteral("A"), atendimento}, {QStringLiteral("S"), QString::number(m_c.estoque)},
                               {QStringLiteral("T"), tipo}, {QStringLiteral("IP"), m_ip}})
                               .toLongLong();
        ReservaPedido::reserva(tz, pedido, cod);
        tz.commitRetaining();
        // A user who cancels after the claim.
        if (m_rng.bounded(20) != 0) {
            try {
                executa(tz, QStringLiteral("EXECUTE PROCEDURE DISPENSASAIDA(:C, :S)"),
                        {{QStringLiteral("C"), cod}, {QStringLiteral("S"), m_c.estoque}});
                tz.commitRetaining();
            } catch (const DbError &e) {
                // As the exit screen does when filling fails: the request goes back.
                if (e.category() == DbError::Category::Connection)
                    throw;
                tz.rollbackRetaining();
                ReservaPedido::desfazSaidaVazia(tz, cod);
                tz.commit();
                throw;
            }
        }
        if (ReservaPedido::desfazSaidaVazia(tz, cod)) {
            tz.commit();
            return 0;
        }
        tz.commit();
        conta();
        if (fecha) {
            Transaction tz2(m_zelva), tf(m_fatura);
            fechaSaida(tz2, tf, cod);
            tz2.commit();
            tf.commit();
        }
        return cod;
    }

    // The exit closing's posting to the bill: each line with its mark in the main database,
    // committed there first, then the exit marked closed.
    void fechaSaida(Transaction &tz, Transaction &tf, qint64 cod)
    {
        Query h(tz);
        h.setSql(QStringLiteral("SELECT CODIGOINT, TIPOSAIDA FROM SAIDA1 WHERE CODSAIDA = :C"));
        h.setParam(QStringLiteral("C"), cod);
        h.open();
        if (h.eof())
            return;
        const qint64 atendimento = h.value(0).isNull() ? 0 : h.value(0).toLongLong();
        const bool transferencia = h.value(1).toString().trimmed() == u"4";
        h.close();
        if (atendimento > 0 && !transferencia) {
            struct L {
                qint64 seq, produto;
                QVariant q;
            };
            std::vector<L> linhas;
            Query l(tz);
            l.setSql(QStringLiteral("SELECT SEQUENCIA, CODIGOMM, QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :C ORDER BY SEQUENCIA"));
            l.setParam(QStringLiteral("C"), cod);
            for (l.open(); !l.eof(); l.next())
                linhas.push_back({l.value(0).toLongLong(), l.value(1).toLongLong(), l.value(2)});
            l.close();
            for (const L &x : linhas) {
                if (um(tf, QStringLiteral("SELECT COUNT(*) FROM FATURASAIDA WHERE SEQUENCIA = :S"), {{QStringLiteral("S"), x.seq}})
                        .toInt()
                    > 0)
                    continue;
                executa(tf, QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, TRATAMENTO, A_DATA, A_HORA, CODIGOMM, "
                                           "QUANTIDADE, VALOR, SAIDA) VALUES (0, :A, 1, CURRENT_DATE, CURRENT_TIMESTAMP, :P, :Q, 1, :S)"),
                        {{QStringLiteral("A"), atendimento}, {QStringLiteral("P"), x.produto}, {QStringLiteral("Q"), x.q},
                         {QStringLiteral("S"), x.seq}});
                executa(tf, QStringLiteral("INSERT INTO FATURASAIDA (SEQUENCIA, TABELA) VALUES (:S, 'INTER32')"),
                        {{QStringLiteral("S"), x.seq}});
                tf.commitRetaining();
            }
        }
        executa(tz, QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = 'S' WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}});
        tz.commitRetaining();
    }

    // A return of one unit of a product billed to this workstation's attendance and not all
    // returned yet, closed by the return screen's closing.
    void devolve()
    {
        Transaction tz(m_zelva), tf(m_fatura);
        const QVariant produto = um(
            tz, QStringLiteral("SELECT FIRST 1 X.P FROM (\n"
                               "  SELECT L.CODIGOMM P, SUM(L.QUANTIDADE) Q FROM SAIDA2 L JOIN SAIDA1 S ON S.CODSAIDA = L.CODSAIDA\n"
                               "  WHERE S.CODIGOINT = :A AND S.IMPRESSO = 'S' AND S.TIPOSAIDA <> '4' GROUP BY L.CODIGOMM) X\n"
                               "WHERE X.Q - COALESCE((SELECT SUM(D.QUANTIDADE) FROM DEV2 D JOIN DEV1 N ON N.NUMERO = D.CODDEV\n"
                               "  WHERE N.CODIGOINT = :A AND D.NUMERO = X.P), 0) >= 1"),
            {{QStringLiteral("A"), m_atendimento}});
        if (produto.isNull())
            return;
        const qint64 nota = um(tz, QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, "
                                                  "TRATAMENTO, TIPODEV, STOK, DATA1) VALUES (0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, "
                                                  ":U, :U, :A, 1, '1', :S, CURRENT_TIMESTAMP) RETURNING NUMERO"),
                               {{QStringLiteral("CC"), m_c.ccusto}, {QStringLiteral("U"), 100 + m_id},
                                {QStringLiteral("A"), m_atendimento}, {QStringLiteral("S"), QString::number(m_c.estoque)}})
                                .toLongLong();
        tz.commitRetaining();
        executa(tz, QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR, USER1) "
                                   "VALUES (0, :N, :P, 1, :S, 1, :U)"),
                {{QStringLiteral("N"), nota}, {QStringLiteral("P"), produto}, {QStringLiteral("S"), QString::number(m_c.estoque)},
                 {QStringLiteral("U"), 100 + m_id}});
        tz.commitRetaining();
        fechaNota(tz, tf, nota);
        tz.commit();
        tf.commit();
        conta();
    }

    void fechaNota(Transaction &tz, Transaction &tf, qint64 nota)
    {
        TCad_Devolve::EstornoDaNota e;
        e.nota = nota;
        e.atendimento = m_atendimento;
        e.tratamento = 1;
        e.plano = 3;
        e.usuario = 100 + m_id;
        TCad_Devolve::EstornaConta(tz, tf, e);
        executa(tz, QStringLiteral("UPDATE DEV1 SET IMPRESSO = 'S' WHERE NUMERO = :N"), {{QStringLiteral("N"), nota}});
        tz.commitRetaining();
    }

    // A transfer request served into a transfer exit and taken in by the receiving stock; now
    // and then a transfer another workstation sent is taken in instead, as two users of the
    // receiving stock may both do.
    void transfere()
    {
        qint64 saida = serve(novoPedido(true), true);
        if (m_rng.bounded(3) == 0) {
            Transaction tz(m_zelva);
            const QVariant v = um(tz, QStringLiteral("SELECT FIRST 1 SKIP %1 S.CODSAIDA FROM SAIDA1 S WHERE S.TIPOSAIDA = '4' "
                                                     "AND NOT EXISTS (SELECT 1 FROM ENTRA1 E WHERE TRIM(E.EMPENHO) = 'TR' || S.CODSAIDA) "
                                                     "AND EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA) "
                                                     "ORDER BY S.CODSAIDA DESC")
                                          .arg(m_rng.bounded(3)));
            tz.commit();
            if (!v.isNull())
                saida = v.toLongLong();
        }
        if (saida <= 0)
            return;
        const QString link = EmpenhoTransferencia(saida);
        Transaction tz(m_zelva);
        if (um(tz, QStringLiteral("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = :L"), {{QStringLiteral("L"), link}}).toInt() > 0)
            return;
        const qint64 e = um(tz, QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, "
                                               "A_CODIGO1, EMPENHO) VALUES (0, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, :S, :CC, '3', "
                                               ":U, :U, :L) RETURNING NUMERO"),
                            {{QStringLiteral("S"), QString::number(m_c.destino)}, {QStringLiteral("CC"), m_c.ccustoDestino},
                             {QStringLiteral("U"), 100 + m_id}, {QStringLiteral("L"), link}})
                             .toLongLong();
        executa(tz, QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, MOVSTOK)\n"
                                   "SELECT 0, CAST(:E AS INTEGER), CODIGOMM, SUM(QUANTIDADE), 1, CAST(:S AS VARCHAR(2)) FROM SAIDA2 WHERE CODSAIDA = :C GROUP BY CODIGOMM"),
                {{QStringLiteral("E"), e}, {QStringLiteral("S"), QString::number(m_c.destino)}, {QStringLiteral("C"), saida}});
        tz.commit();
        conta();
    }

    int m_id;
    Cenario m_c;
    qint64 m_fim;
    QRandomGenerator m_rng;
    QString m_ip;
    qint64 m_atendimento = 0;
    Database m_zelva{QStringLiteral("zelva")};
    Database m_fatura{QStringLiteral("fatura")};
};

int trabalhador(const QStringList &a)
{
    PrompterCalado prompter;
    Prompter::setCurrent(&prompter);
    const int id = a.value(2).toInt();
    Estacao e(id, Cenario::de(a.value(3)), a.value(4), a.value(5), a.value(6).toLongLong());
    try {
        e.roda();
    } catch (const DbError &erro) {
        std::fprintf(stderr, "workstation %d ends: %s\n", id, erro.message().toUtf8().constData());
        return ExitoConexao;
    } catch (const std::exception &erro) {
        std::fprintf(stderr, "workstation %d ends: %s\n", id, erro.what());
        return ExitoConexao;
    }
    return 0;
}

// ------------------------------------------------------------------------------------ parent

struct Rodada {
    qint64 lancamentos = 0;
    double segundos = 0;
    int mortes = 0;
    int reinicios = 0;
};

class Conjunto {
public:
    Conjunto(const Cenario &c, const QString &zelva, const QString &fatura) : m_c(c), m_zelva(zelva), m_fatura(fatura) {}

    Rodada roda(int estacoes, int segundos, int mortes, FirebirdServer *matarServidor)
    {
        Rodada r;
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
        m_fim = inicio + qint64(segundos) * 1000;
        for (int i = 0; i < estacoes; ++i)
            inicia(i);
        QRandomGenerator rng{quint32(inicio)};
        std::vector<qint64> momentos;
        for (int k = 0; k < mortes; ++k)
            momentos.push_back(inicio + qint64(rng.bounded(quint32(segundos * 900))) + 200);
        std::sort(momentos.begin(), momentos.end());
        bool servidorMorto = matarServidor == nullptr;
        size_t proxima = 0;
        while (true) {
            QCoreApplication::processEvents();
            const qint64 agora = QDateTime::currentMSecsSinceEpoch();
            lePostagens();
            if (proxima < momentos.size() && agora >= momentos[proxima]) {
                const int alvo = int(rng.bounded(quint32(estacoes)));
                if (m_processos[alvo] && m_processos[alvo]->state() == QProcess::Running) {
                    ::kill(pid_t(m_processos[alvo]->processId()), SIGKILL);
                    m_processos[alvo]->waitForFinished(5000);
                    ++r.mortes;
                }
                ++proxima;
            }
            if (!servidorMorto && agora >= inicio + qint64(segundos) * 500) {
                matarServidor->kill();
                QString motivo;
                if (!matarServidor->start(&motivo))
                    std::fprintf(stderr, "the server did not start again: %s\n", motivo.toUtf8().constData());
                servidorMorto = true;
            }
            bool algum = false;
            for (int i = 0; i < estacoes; ++i) {
                QProcess *p = m_processos[i].get();
                if (p->state() != QProcess::NotRunning) {
                    algum = true;
                    continue;
                }
                lePostagens();
                const bool morta = p->exitStatus() == QProcess::CrashExit || p->exitCode() == ExitoConexao;
                // A workstation killed or cut off starts again, as its user would start the
                // program, even after the time is up: its start-up closes what it left.
                if (morta) {
                    inicia(i);
                    ++r.reinicios;
                    algum = true;
                }
            }
            if (!algum)
                break;
            QThread::msleep(20);
        }
        lePostagens();
        r.lancamentos = m_postagens;
        r.segundos = double(QDateTime::currentMSecsSinceEpoch() - inicio) / 1000.0;
        r.segundos = std::min(r.segundos, double(segundos) + 1);
        m_postagens = 0;
        m_processos.clear();
        return r;
    }

private:
    void inicia(int i)
    {
        if (int(m_processos.size()) <= i)
            m_processos.resize(size_t(i) + 1);
        if (m_processos[i])
            lePostagem(*m_processos[i]);
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), QString::number(i), m_c.texto(), m_zelva, m_fatura, QString::number(m_fim)});
        p->waitForStarted(10000);
        m_processos[i] = std::move(p);
    }
    void lePostagem(QProcess &p)
    {
        p.waitForReadyRead(0);
        const QByteArray b = p.readAllStandardOutput();
        m_postagens += b.count('\n');
    }
    void lePostagens()
    {
        for (auto &p : m_processos)
            if (p)
                lePostagem(*p);
    }

    Cenario m_c;
    QString m_zelva, m_fatura;
    qint64 m_fim = 0;
    qint64 m_postagens = 0;
    std::vector<std::unique_ptr<QProcess>> m_processos;
};

// One invariant: a query whose rows are its violations.
int confere(Transaction &tr, const char *nome, const QString &sql)
{
    Query q(tr);
    q.setSql(sql);
    int n = 0;
    for (q.open(); !q.eof(); q.next()) {
        QStringList valores;
        for (int i = 0; i < q.fieldCount(); ++i)
            valores << q.field(i).fieldName() + u'=' + Convert::toString(q.value(i));
        if (n < 20)
            std::printf("  violated: %s: %s\n", nome, valores.join(QStringLiteral(", ")).toUtf8().constData());
        ++n;
    }
    std::printf("invariant %-45s %s (%d rows)\n", nome, n == 0 ? "holds" : "VIOLATED", n);
    return n;
}

int confereTudo(Database &zelva, Database &fatura)
{
    Transaction tz(zelva), tf(fatura);
    tz.setParams({QStringLiteral("concurrency"), QStringLiteral("read")});
    tf.setParams({QStringLiteral("concurrency"), QStringLiteral("read")});
    int violacoes = 0;
    violacoes += confere(tz, "balance = lines",
                         QStringLiteral(
                             "SELECT K.PRODUTO, K.STOK, P.SALDO, P.ENTRADA PE, P.SAIDA PS, P.DEVOLUCAO PD, K.E, K.S, K.D FROM (SELECT X.PRODUTO, X.STOK, SUM(X.E) E, SUM(X.S) S, "
                             "SUM(X.D) D FROM (SELECT NUMERO PRODUTO, CAST(MOVSTOK AS SMALLINT) STOK, QUANTIDADE * "
                             "COALESCE(NULLIF(FATOR, 0), 1) E, CAST(0 AS NUMERIC(18,4)) S, CAST(0 AS NUMERIC(18,4)) D FROM ENTRA2 "
                             "UNION ALL SELECT CODIGOMM, CAST(MOVSTOK AS SMALLINT), 0, QUANTIDADE, 0 FROM SAIDA2 "
                             "UNION ALL SELECT NUMERO, CAST(MOVSTOK AS SMALLINT), 0, 0, QUANTIDADE FROM DEV2 "
                             "UNION ALL SELECT PRODUTO, STOK, 0, 0, 0 FROM PRODSTOK) X WHERE X.STOK IS NOT NULL "
                             "GROUP BY X.PRODUTO, X.STOK) K LEFT JOIN PRODSTOK P ON P.PRODUTO = K.PRODUTO AND P.STOK = K.STOK "
                             "WHERE (P.INDICE IS NULL AND (K.E <> 0 OR K.S <> 0 OR K.D <> 0)) OR P.ENTRADA <> K.E "
                             "OR P.SAIDA <> K.S OR P.DEVOLUCAO <> K.D "
                             "OR P.SALDO <> P.SALDOANTERIOR + P.ENTRADA - P.SAIDA + P.DEVOLUCAO"));
    violacoes += confere(tz, "no duplicate balance rows",
                         QStringLiteral("SELECT PRODUTO, STOK, COUNT(*) N FROM PRODSTOK GROUP BY PRODUTO, STOK HAVING COUNT(*) > 1"));
    violacoes += confere(tz, "no negative balance", QStringLiteral("SELECT PRODUTO, STOK, SALDO FROM PRODSTOK WHERE SALDO < 0"));
    violacoes += confere(tz, "a request served by at most one exit",
                         QStringLiteral("SELECT PEDIDO, COUNT(*) N, LIST(CODSAIDA) SAIDAS FROM SAIDA1 WHERE COALESCE(PEDIDO, 0) > 0 "
                                        "AND COALESCE(PRESCRICAO, 0) = 0 GROUP BY PEDIDO HAVING COUNT(*) > 1"));
    violacoes += confere(tz, "an exit's request names it back",
                         QStringLiteral("SELECT S.CODSAIDA, S.PEDIDO, P.NOTASAIDA FROM SAIDA1 S JOIN PV1 P ON P.NUMERO = S.PEDIDO "
                                        "WHERE COALESCE(S.PRESCRICAO, 0) = 0 AND P.NOTASAIDA IS DISTINCT FROM S.CODSAIDA"));
    violacoes += confere(tz, "a request's exit names it back",
                         QStringLiteral("SELECT P.NUMERO, P.NOTASAIDA, S.PEDIDO FROM PV1 P LEFT JOIN SAIDA1 S ON S.CODSAIDA = P.NOTASAIDA "
                                        "WHERE P.NOTASAIDA > 0 AND S.PEDIDO IS DISTINCT FROM P.NUMERO"));
    violacoes += confere(tz, "no claimed request without lines",
                         QStringLiteral("SELECT P.NUMERO, P.NOTASAIDA FROM PV1 P WHERE P.NOTASAIDA > 0 "
                                        "AND NOT EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = P.NOTASAIDA) "
                                        "AND NOT EXISTS (SELECT 1 FROM SAIDA3 K WHERE K.CODSAIDA = P.NOTASAIDA)"));
    violacoes += confere(tz, "no exit header without lines",
                         QStringLiteral("SELECT S.CODSAIDA, S.PEDIDO, S.IP FROM SAIDA1 S "
                                        "WHERE NOT EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA) "
                                        "AND NOT EXISTS (SELECT 1 FROM SAIDA3 K WHERE K.CODSAIDA = S.CODSAIDA)"));
    violacoes += confere(tz, "no return header without lines",
                         QStringLiteral("SELECT D.NUMERO, D.CODIGO FROM DEV1 D WHERE NOT EXISTS (SELECT 1 FROM DEV2 L WHERE L.CODDEV = D.NUMERO)"));
    violacoes += confere(tz, "every transfer taken in once",
                         QStringLiteral("SELECT TRIM(EMPENHO) VINCULO, COUNT(*) N FROM ENTRA1 WHERE EMPENHO STARTING WITH 'TR' "
                                        "GROUP BY TRIM(EMPENHO) HAVING COUNT(*) > 1"));

    // The bill against the stock's documents, per attendance and product.
    std::map<std::pair<qint64, qint64>, double> esperado, cobrado;
    {
        Query q(tz);
        q.setSql(QStringLiteral(
            "SELECT A, P, SUM(Q) FROM (SELECT S.CODIGOINT A, L.CODIGOMM P, L.QUANTIDADE Q FROM SAIDA2 L "
            "JOIN SAIDA1 S ON S.CODSAIDA = L.CODSAIDA WHERE S.CODIGOINT > 0 AND S.TIPOSAIDA <> '4' "
            "UNION ALL SELECT D.CODIGOINT, L.NUMERO, -L.QUANTIDADE FROM DEV2 L JOIN DEV1 D ON D.NUMERO = L.CODDEV "
            "WHERE D.CODIGOINT > 0) GROUP BY A, P"));
        for (q.open(); !q.eof(); q.next())
            esperado[{q.value(0).toLongLong(), q.value(1).toLongLong()}] = Convert::toDouble(q.value(2));
    }
    {
        Query q(tf);
        q.setSql(QStringLiteral("SELECT CODIGOINT, CODIGOMM, SUM(QUANTIDADE) FROM INTER32 GROUP BY CODIGOINT, CODIGOMM"));
        for (q.open(); !q.eof(); q.next())
            cobrado[{q.value(0).toLongLong(), q.value(1).toLongLong()}] = Convert::toDouble(q.value(2));
    }
    std::set<std::pair<qint64, qint64>> chaves;
    for (const auto &[k, v] : esperado)
        chaves.insert(k);
    for (const auto &[k, v] : cobrado)
        chaves.insert(k);
    int conta = 0;
    for (const auto &k : chaves) {
        const double e = esperado.count(k) ? esperado[k] : 0, c = cobrado.count(k) ? cobrado[k] : 0;
        if (std::abs(e - c) > 1e-6) {
            if (conta < 20)
                std::printf("  violated: bill = exits - returns: attendance %lld product %lld: exits - returns %.4f, billed %.4f\n",
                            k.first, k.second, e, c);
            ++conta;
        }
    }
    std::printf("invariant %-45s %s (%d rows)\n", "bill = exits - returns", conta == 0 ? "holds" : "VIOLATED", conta);
    violacoes += conta;
    tz.commit();
    tf.commit();
    return violacoes;
}

int principal(const QStringList &args)
{
    int estacoes = 16, segundos = 180, mortes = 0, base = 20;
    bool matarServidor = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const auto valor = [&] { return i + 1 < args.size() ? args.at(++i).toInt() : 0; };
        if (a == u"--workstations")
            estacoes = valor();
        else if (a == u"--seconds")
            segundos = valor();
        else if (a == u"--kills")
            mortes = valor();
        else if (a == u"--baseline-seconds")
            base = valor();
        else if (a == u"--server-kill")
            matarServidor = true;
    }
    base = std::min(base, segundos);
    PrompterCalado prompter;
    Prompter::setCurrent(&prompter);
    FirebirdServer servidor;
    QString motivo;
    if (!servidor.start(&motivo)) {
        std::fprintf(stderr, "cannot start a Firebird server: %s\n", motivo.toUtf8().constData());
        return 1;
    }
    qputenv("ISC_USER", servidor.user().toUtf8());
    qputenv("ISC_PASSWORD", servidor.password().toUtf8());
    if (!criaBancos(servidor.address() + u':' + servidor.dataFolder(), false, QProcess::ForwardedChannels))
        return 1;
    const QString caminhoZelva = servidor.databasePath(QStringLiteral("zelva.fdb"));
    const QString caminhoFatura = servidor.databasePath(QStringLiteral("fatura.fdb"));
    Cenario cenario;
    {
        Database zelva(QStringLiteral("zelva")), fatura(QStringLiteral("fatura"));
        zelva.setPath(caminhoZelva);
        fatura.setPath(caminhoFatura);
        aplicaLogin(zelva);
        aplicaLogin(fatura);
        cenario = preparaCenario(zelva, fatura, std::max(estacoes, 1));
    }

    Conjunto conjunto(cenario, caminhoZelva, caminhoFatura);
    const Rodada um = conjunto.roda(1, base, 0, nullptr);
    std::printf("one workstation: %lld postings in %.1f s = %.1f postings/s\n", um.lancamentos, um.segundos,
                double(um.lancamentos) / um.segundos);
    const Rodada varias = conjunto.roda(estacoes, segundos, mortes, matarServidor ? &servidor : nullptr);
    // What a workstation left half made while it ran (a note whose line was refused, a user who
    // went away) is closed the next time its program starts: each starts once more.
    conjunto.roda(estacoes, 0, 0, nullptr);
    std::printf("%d workstations: %lld postings in %.1f s = %.1f postings/s; %d killed, %d started again%s\n", estacoes,
                varias.lancamentos, varias.segundos, double(varias.lancamentos) / varias.segundos, varias.mortes,
                varias.reinicios, matarServidor ? ", server killed once" : "");

    int violacoes = 0;
    {
        Database zelva(QStringLiteral("zelva")), fatura(QStringLiteral("fatura"));
        zelva.setPath(caminhoZelva);
        fatura.setPath(caminhoFatura);
        aplicaLogin(zelva);
        aplicaLogin(fatura);
        violacoes = confereTudo(zelva, fatura);
    }
    const double r1 = double(um.lancamentos) / std::max(um.segundos, 0.001);
    const double rn = double(varias.lancamentos) / std::max(varias.segundos, 0.001);
    std::printf("ratio: %.2f\n", r1 > 0 ? rn / r1 : 0.0);
    std::printf("%s\n", violacoes == 0 ? "every invariant holds" : "INVARIANTS VIOLATED");
    return violacoes == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1) == u"--worker")
        return trabalhador(args);
    return rodaBancada([&] { return principal(args); });
}
