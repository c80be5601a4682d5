// The invariants the documents must hold after the stress, each read with SQL (reading only)
// and printed with the rows that break it.

#include "Estresse.h"

#include "data/Database.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace estresse {

namespace {

QString lista(const QList<qint64> &v)
{
    QStringList s{QStringLiteral("0")};
    for (qint64 x : v)
        s << QString::number(x);
    return s.join(u',');
}

void relata(const char *nome, int n)
{
    std::printf("invariant %-58s %s (%d rows)\n", nome, n == 0 ? "holds" : "VIOLATED", n);
}

// A query whose rows are the violations of invariant `nome`.
int consulta(Transaction &tr, const char *nome, const QString &sql)
{
    Query q(tr);
    q.setSql(sql);
    int n = 0;
    for (q.open(); !q.eof(); q.next()) {
        QStringList valores;
        for (int i = 0; i < q.fieldCount(); ++i)
            valores << q.field(i).fieldName() + u'=' + Convert::toString(q.value(i));
        if (n < 15)
            std::printf("  violated: %s: %s\n", nome, valores.join(QStringLiteral(", ")).toUtf8().constData());
        ++n;
    }
    relata(nome, n);
    return n;
}

QSet<qint64> conjunto(Transaction &tr, const QString &sql)
{
    QSet<qint64> r;
    Query q(tr);
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next())
        r.insert(q.value(0).toLongLong());
    return r;
}


// Sums of a quantity per attendance and product, "attendance/product" -> quantity.
using PorAtendimento = std::map<std::pair<qint64, qint64>, double>;

void soma(Transaction &tr, const QString &sql, PorAtendimento &r, double sinal = 1)
{
    Query q(tr);
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next())
        r[{q.value(0).toLongLong(), q.value(1).toLongLong()}] += sinal * Convert::toDouble(q.value(2));
}

} // namespace

bool textoCru(const QString &texto)
{
    // The engine's own words, in the case it writes them.
    static const QRegularExpression cru(
        QStringLiteral("At procedure|At trigger|At block|lock conflict|violation of|deadlock|update conflicts|"
                       "Statement failed|SQLCODE|SQL error code|Dynamic SQL Error|attempt to store duplicate|"
                       "Error reading data from the connection|Error writing data to the connection|"
                       "connection shutdown|exception \\d+|\\bE_[A-Z_]{4,}|isc_|validation error for column|"
                       "arithmetic exception|conversion error|Unable to complete network request|"
                       "Connection refused|no current record|Token unknown|is not defined"));
    return cru.match(texto).hasMatch();
}

QStringList negativos(Database &zelva, const Cenario &c)
{
    Transaction tr(zelva);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT PRODUTO, STOK FROM PRODSTOK WHERE SALDO < 0 AND STOK IN (%1, %2)").arg(c.farmacia).arg(c.satelite));
    QStringList r;
    for (q.open(); !q.eof(); q.next())
        r << q.value(0).toString() + u'/' + q.value(1).toString();
    q.close();
    tr.commit();
    return r;
}

QSet<qint64> saidasVazias(Database &zelva, const Cenario &c)
{
    Transaction tr(zelva);
    tr.setParams({QStringLiteral("concurrency"), QStringLiteral("read")});
    const QSet<qint64> r = conjunto(tr, QStringLiteral("SELECT S.CODSAIDA FROM SAIDA1 S WHERE S.CODSAIDA > %1 "
                                                       "AND NOT EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA) "
                                                       "AND NOT EXISTS (SELECT 1 FROM SAIDA3 K WHERE K.CODSAIDA = S.CODSAIDA)")
                                            .arg(c.saidaAntes));
    tr.commit();
    return r;
}

// The bill against the exits: `quando` is added to each check's name ("" at the end of the
// run, "before the opening sweep" when it runs before the workstations open their screens
// again, and so before the half-billed exits are closed again).
int confereConta(Database &zelva, Database &fatura, const Cenario &c, const char *quando)
{
    Transaction tz(zelva), tf(fatura);
    tz.setParams({QStringLiteral("concurrency"), QStringLiteral("read")});
    tf.setParams({QStringLiteral("concurrency"), QStringLiteral("read")});
    const QString atendimentos = lista(c.atendimentos);
    std::vector<QByteArray> nomes;
    const auto nome = [&](const char *n) {
        nomes.push_back(*quando ? QByteArray(n) + " (" + quando + ")" : QByteArray(n));
        return nomes.back().constData();
    };
    nomes.reserve(16);
    int v = 0;
    v += consulta(tf, nome("no exit line billed twice (inpatient bill)"),
                  QStringLiteral("SELECT SAIDA, COUNT(*) N, LIST(INTER3NO) LINHAS FROM INTER32 WHERE SAIDA > 0 AND CODIGOINT IN (%1) "
                                 "GROUP BY SAIDA HAVING COUNT(*) > 1")
                      .arg(atendimentos));
    v += consulta(tf, nome("no exit line billed twice (outpatient bill)"),
                  QStringLiteral("SELECT SAIDA, COUNT(*) N FROM CPS3 WHERE SAIDA > 0 AND CODIGOCPS IN (%1) "
                                 "GROUP BY SAIDA HAVING COUNT(*) > 1")
                      .arg(atendimentos));
    {
        // Printed exits of the inpatient attendances (closed on the exit screen or drained by the
        // audit screen), each line with its billing mark.
        const QSet<qint64> internados = conjunto(
            tf, QStringLiteral("SELECT CODIGOCPS FROM CPS1 WHERE CODIGOPLA = 3 AND CODIGOCPS IN (%1)")
                    .arg(atendimentos));
        const QSet<qint64> marcadas = conjunto(tf, QStringLiteral("SELECT SEQUENCIA FROM FATURASAIDA"));
        Query q(tz);
        q.setSql(QStringLiteral("SELECT L.SEQUENCIA, L.CODSAIDA, S.CODIGOINT, L.CODIGOMM FROM SAIDA2 L JOIN SAIDA1 S ON S.CODSAIDA = L.CODSAIDA "
                                "WHERE S.CODSAIDA > %1 AND S.IMPRESSO = 'S' AND S.TIPOSAIDA = '1' AND S.CODIGOINT > 0 AND L.QUANTIDADE > 0")
                     .arg(c.saidaAntes));
        int n = 0;
        for (q.open(); !q.eof(); q.next()) {
            if (!internados.contains(q.value(2).toLongLong()) || marcadas.contains(q.value(0).toLongLong()))
                continue;
            if (n < 15)
                std::printf("  violated: every printed inpatient exit line billed: line %lld of exit %lld (attendance %lld, product %lld)\n",
                            q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong());
            ++n;
        }
        relata(nome("every printed inpatient exit line billed"), n);
        v += n;
    }

    {
        // Per attendance and product, the inpatient bill holds the printed exits' lines less what
        // the closed return notes took off it. A drained attendance's bill is the audit screen's,
        // posted from its exits whether printed or not: it has a check of its own below.
        const QString internados = QStringLiteral("SELECT CODIGOCPS FROM CPS1 WHERE CODIGOPLA = 3 AND CODIGOCPS > 0 AND CODIGOCPS IN (%1) "
                                                  "AND CODIGOCPS NOT IN (%2)")
                                       .arg(atendimentos, lista(c.drenagem));
        const QSet<qint64> deInternados = conjunto(tf, internados);
        const QString contas = lista(QList<qint64>(deInternados.cbegin(), deInternados.cend()));
        PorAtendimento conta, esperado;
        soma(tf, QStringLiteral("SELECT CODIGOINT, CODIGOMM, SUM(QUANTIDADE) FROM INTER32 WHERE CODIGOINT > 0 AND CODIGOINT IN (%1) "
                                "GROUP BY CODIGOINT, CODIGOMM")
                     .arg(contas),
             conta);
        soma(tz, QStringLiteral("SELECT S.CODIGOINT, L.CODIGOMM, SUM(L.QUANTIDADE) FROM SAIDA2 L JOIN SAIDA1 S ON S.CODSAIDA = L.CODSAIDA "
                                "WHERE S.IMPRESSO = 'S' AND S.TIPOSAIDA = '1' AND S.CODIGOINT > 0 AND S.CODIGOINT IN (%1) AND L.QUANTIDADE > 0 "
                                "GROUP BY S.CODIGOINT, L.CODIGOMM")
                     .arg(contas),
             esperado);
        // The quantity each closed return line took off the bill, by its line.
        std::map<qint64, double> estornado;
        {
            Query e(tf);
            e.setSql(QStringLiteral("SELECT SEQUENCIA, QUANTIDADE FROM ESTORNODEV"));
            for (e.open(); !e.eof(); e.next())
                estornado[e.value(0).toLongLong()] = Convert::toDouble(e.value(1));
        }
        {
            Query d(tz);
            d.setSql(QStringLiteral("SELECT D.SEQUENCIA, N.CODIGOINT, D.NUMERO FROM DEV2 D JOIN DEV1 N ON N.NUMERO = D.CODDEV "
                                    "WHERE N.CODIGOINT > 0 AND N.CODIGOINT IN (%1) AND N.TIPODEV = '1'")
                         .arg(contas));
            for (d.open(); !d.eof(); d.next())
                if (const auto it = estornado.find(d.value(0).toLongLong()); it != estornado.end())
                    esperado[{d.value(1).toLongLong(), d.value(2).toLongLong()}] -= it->second;
        }
        std::map<std::pair<qint64, qint64>, std::pair<double, double>> todos;
        for (const auto &[k, q] : conta)
            todos[k].first = q;
        for (const auto &[k, q] : esperado)
            todos[k].second = q;
        // Before the opening, a closing cut between its two databases' commits (a workstation
        // killed, the server gone) leaves its exit unprinted with part of its lines billed, or a
        // return note unprinted with part of its lines taken off the bill; the opening closes
        // such an exit again. Their products are told apart there, not counted; any other
        // difference is a fault before the opening as after it.
        std::set<std::pair<qint64, qint64>> meioFechadas;
        if (*quando) {
            const QSet<qint64> marcadas = conjunto(tf, QStringLiteral("SELECT SEQUENCIA FROM FATURASAIDA"));
            Query m(tz);
            m.setSql(QStringLiteral("SELECT L.SEQUENCIA, S.CODIGOINT, L.CODIGOMM FROM SAIDA2 L JOIN SAIDA1 S ON S.CODSAIDA = L.CODSAIDA "
                                    "WHERE COALESCE(S.IMPRESSO, '') <> 'S' AND S.CODIGOINT IN (%1)")
                         .arg(contas));
            for (m.open(); !m.eof(); m.next())
                if (marcadas.contains(m.value(0).toLongLong()))
                    meioFechadas.insert({m.value(1).toLongLong(), m.value(2).toLongLong()});
            Query d(tz);
            d.setSql(QStringLiteral("SELECT D.SEQUENCIA, N.CODIGOINT, D.NUMERO FROM DEV2 D JOIN DEV1 N ON N.NUMERO = D.CODDEV "
                                    "WHERE COALESCE(N.IMPRESSO, '') <> 'S' AND N.CODIGOINT IN (%1)")
                         .arg(contas));
            for (d.open(); !d.eof(); d.next())
                if (estornado.count(d.value(0).toLongLong()))
                    meioFechadas.insert({d.value(1).toLongLong(), d.value(2).toLongLong()});
        }
        int n = 0, contadas = 0;
        for (const auto &[k, q] : todos) {
            if (std::abs(q.first - q.second) < 1e-6)
                continue;
            if (meioFechadas.count(k)) {
                std::printf("  told: bill = printed exits' lines - closed returns' lines: attendance %lld product %lld "
                            "billed %.4f, expected %.4f: a closing cut halfway, closed again by the opening\n",
                            k.first, k.second, q.first, q.second);
                ++contadas;
                continue;
            }
            if (n < 15)
                std::printf("  violated: bill = printed exits' lines - closed returns' lines: attendance %lld product %lld "
                            "billed %.4f, expected %.4f\n",
                            k.first, k.second, q.first, q.second);
            ++n;
        }
        if (*quando)
            std::printf("  products of closings cut halfway, left to the opening: %d\n", contadas);
        relata(nome("bill = printed exits' lines - closed returns' lines"), n);
        v += n;
    }
    {
        // A drained attendance is billed, per product, no more than its exits issued (printed or
        // not), and never below nothing.
        PorAtendimento conta, emitido;
        soma(tf, QStringLiteral("SELECT CODIGOINT, CODIGOMM, SUM(QUANTIDADE) FROM INTER32 WHERE CODIGOINT IN (%1) "
                                "GROUP BY CODIGOINT, CODIGOMM")
                     .arg(lista(c.drenagem)),
             conta);
        soma(tz, QStringLiteral("SELECT S.CODIGOINT, L.CODIGOMM, SUM(L.QUANTIDADE) FROM SAIDA2 L JOIN SAIDA1 S ON S.CODSAIDA = L.CODSAIDA "
                                "WHERE S.CODIGOINT IN (%1) AND L.QUANTIDADE > 0 GROUP BY S.CODIGOINT, L.CODIGOMM")
                     .arg(lista(c.drenagem)),
             emitido);
        int n = 0;
        for (const auto &[k, q] : conta) {
            const double e = emitido.count(k) ? emitido.at(k) : 0;
            if (q > -1e-6 && q <= e + 1e-6)
                continue;
            if (n < 15)
                std::printf("  violated: a drained attendance billed no more than its exits issued: attendance %lld product %lld "
                            "billed %.4f, issued %.4f\n",
                            k.first, k.second, q, e);
            ++n;
        }
        relata(nome("a drained attendance billed no more than its exits issued"), n);
        v += n;
    }
    {
        // A bill line names the exit line it came from; that line is still there.
        const QSet<qint64> linhas = conjunto(tz, QStringLiteral("SELECT SEQUENCIA FROM SAIDA2"));
        int n = 0;
        for (const char *tabela : {"INTER32", "CPS3"}) {
            const bool internado = QLatin1String(tabela) == QLatin1String("INTER32");
            Query q(tf);
            q.setSql(QStringLiteral("SELECT %1, %2, SAIDA, CODIGOMM FROM %3 WHERE SAIDA > 0 AND %2 IN (%4)")
                         .arg(internado ? QStringLiteral("INTER3NO") : QStringLiteral("INDICE"),
                              internado ? QStringLiteral("CODIGOINT") : QStringLiteral("CODIGOCPS"), QLatin1String(tabela), atendimentos));
            for (q.open(); !q.eof(); q.next()) {
                if (linhas.contains(q.value(2).toLongLong()))
                    continue;
                if (n < 15)
                    std::printf("  violated: no bill line whose exit line is gone: %s %lld (attendance %lld, product %lld) "
                                "names exit line %lld\n",
                                tabela, q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(3).toLongLong(),
                                q.value(2).toLongLong());
                ++n;
            }
        }
        relata(nome("no bill line whose exit line is gone"), n);
        v += n;
    }

    tz.commit();
    tf.commit();
    return v;
}

int confere(Database &zelva, Database &fatura, const Cenario &c, const QStringList &negativosAntes, const QStringList &caixas)
{
    Transaction tz(zelva), tf(fatura);
    tz.setParams({QStringLiteral("concurrency"), QStringLiteral("read")});
    tf.setParams({QStringLiteral("concurrency"), QStringLiteral("read")});
    const QString produtos = lista(c.produtos);
    const QString atendimentos = lista(c.atendimentos);
    const QString estoques = QStringLiteral("%1, %2").arg(c.farmacia).arg(c.satelite);
    int v = 0;

    // ---- balances
    v += consulta(tz, "balance = ledger (no drift)",
                  QStringLiteral(
                      "SELECT K.PRODUTO, K.STOK, P.SALDO, P.SALDOANTERIOR, P.ENTRADA, P.SAIDA, P.DEVOLUCAO, K.E, K.S, K.D FROM "
                      "(SELECT X.PRODUTO, X.STOK, SUM(X.E) E, SUM(X.S) S, SUM(X.D) D FROM ("
                      "SELECT NUMERO PRODUTO, CAST(MOVSTOK AS SMALLINT) STOK, QUANTIDADE * COALESCE(NULLIF(FATOR, 0), 1) E, "
                      "CAST(0 AS NUMERIC(18,4)) S, CAST(0 AS NUMERIC(18,4)) D FROM ENTRA2 "
                      "UNION ALL SELECT CODIGOMM, CAST(MOVSTOK AS SMALLINT), 0, QUANTIDADE, 0 FROM SAIDA2 "
                      "UNION ALL SELECT NUMERO, CAST(MOVSTOK AS SMALLINT), 0, 0, QUANTIDADE FROM DEV2 "
                      "UNION ALL SELECT PRODUTO, STOK, 0, 0, 0 FROM PRODSTOK) X "
                      "WHERE X.PRODUTO IN (%1) AND X.STOK IN (%2) GROUP BY X.PRODUTO, X.STOK) K "
                      "LEFT JOIN PRODSTOK P ON P.PRODUTO = K.PRODUTO AND P.STOK = K.STOK "
                      "WHERE (P.INDICE IS NULL AND (K.E <> 0 OR K.S <> 0 OR K.D <> 0)) OR P.ENTRADA <> K.E OR P.SAIDA <> K.S "
                      "OR P.DEVOLUCAO <> K.D OR P.SALDO <> P.SALDOANTERIOR + P.ENTRADA - P.SAIDA + P.DEVOLUCAO")
                      .arg(produtos, estoques));
    v += consulta(tz, "no duplicate balance rows",
                  QStringLiteral("SELECT PRODUTO, STOK, COUNT(*) N FROM PRODSTOK WHERE STOK IN (%1) GROUP BY PRODUTO, STOK "
                                 "HAVING COUNT(*) > 1")
                      .arg(estoques));
    {
        int n = 0;
        for (const QString &x : negativos(zelva, c))
            if (!negativosAntes.contains(x)) {
                std::printf("  violated: no new negative balance: product/stock %s\n", x.toUtf8().constData());
                ++n;
            }
        relata("no new negative balance", n);
        v += n;
    }

    // ---- exits and the bill
    v += consulta(tz, "a request served by at most one exit",
                  QStringLiteral("SELECT PEDIDO, COUNT(*) N, LIST(CODSAIDA) SAIDAS FROM SAIDA1 WHERE CODSAIDA > %1 "
                                 "AND COALESCE(PEDIDO, 0) > 0 AND COALESCE(PRESCRICAO, 0) = 0 GROUP BY PEDIDO HAVING COUNT(*) > 1")
                      .arg(c.saidaAntes));
    v += consulta(tz, "an exit's request names it back",
                  QStringLiteral("SELECT S.CODSAIDA, S.PEDIDO, P.NOTASAIDA FROM SAIDA1 S JOIN PV1 P ON P.NUMERO = S.PEDIDO "
                                 "WHERE S.CODSAIDA > %1 AND COALESCE(S.PRESCRICAO, 0) = 0 AND P.NOTASAIDA IS DISTINCT FROM S.CODSAIDA")
                      .arg(c.saidaAntes));
    v += consulta(tz, "no claimed request without lines",
                  QStringLiteral("SELECT P.NUMERO, P.NOTASAIDA FROM PV1 P WHERE P.NOTASAIDA > %1 "
                                 "AND NOT EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = P.NOTASAIDA) "
                                 "AND NOT EXISTS (SELECT 1 FROM SAIDA3 K WHERE K.CODSAIDA = P.NOTASAIDA)")
                      .arg(c.saidaAntes));
    v += consulta(tz, "no exit header without lines",
                  QStringLiteral("SELECT S.CODSAIDA, S.PEDIDO, S.PRESCRICAO, S.IP FROM SAIDA1 S WHERE S.CODSAIDA > %1 "
                                 "AND NOT EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA) "
                                 "AND NOT EXISTS (SELECT 1 FROM SAIDA3 K WHERE K.CODSAIDA = S.CODSAIDA)")
                      .arg(c.saidaAntes));
    v += confereConta(zelva, fatura, c, "");

    // ---- returns
    v += consulta(tz, "every closed return line has its reversal record",
                  QStringLiteral("SELECT D.SEQUENCIA, D.CODDEV FROM DEV2 D JOIN DEV1 N ON N.NUMERO = D.CODDEV WHERE N.NUMERO > %1 "
                                 "AND N.IMPRESSO = 'S' AND N.CODIGOINT > 0 AND N.TIPODEV = '1' "
                                 "AND NOT EXISTS (SELECT 1 FROM DEVESTORNO E WHERE E.SEQUENCIA = D.SEQUENCIA)")
                      .arg(c.devolucaoAntes));
    v += consulta(tz, "no reversal record names another note",
                  QStringLiteral("SELECT E.SEQUENCIA, E.CODDEV, D.CODDEV LINHA_DA_NOTA FROM DEVESTORNO E JOIN DEV2 D ON D.SEQUENCIA = E.SEQUENCIA "
                                 "WHERE E.CODDEV <> D.CODDEV"));
    {
        // What each return attendance's bill keeps: what its printed exits billed less what its
        // closed notes reversed.
        std::map<qint64, double> fica, cobrado, estornado;
        Query b(tf);
        b.setSql(QStringLiteral("SELECT CODIGOINT, SUM(QUANTIDADE) FROM INTER32 WHERE CODIGOINT IN (%1) GROUP BY CODIGOINT")
                     .arg(lista(c.devolucoes)));
        for (b.open(); !b.eof(); b.next())
            fica[b.value(0).toLongLong()] = Convert::toDouble(b.value(1));
        Query s(tz);
        s.setSql(QStringLiteral("SELECT S.CODIGOINT, SUM(L.QUANTIDADE) FROM SAIDA2 L JOIN SAIDA1 S ON S.CODSAIDA = L.CODSAIDA "
                                "WHERE S.IMPRESSO = 'S' AND S.TIPOSAIDA = '1' AND S.CODIGOINT IN (%1) GROUP BY S.CODIGOINT")
                     .arg(lista(c.devolucoes)));
        for (s.open(); !s.eof(); s.next())
            cobrado[s.value(0).toLongLong()] = Convert::toDouble(s.value(1));
        Query e(tz);
        e.setSql(QStringLiteral("SELECT N.CODIGOINT, SUM(E.QUANTIDADE) FROM DEVESTORNO E JOIN DEV1 N ON N.NUMERO = E.CODDEV "
                                "WHERE N.CODIGOINT IN (%1) GROUP BY N.CODIGOINT")
                     .arg(lista(c.devolucoes)));
        for (e.open(); !e.eof(); e.next())
            estornado[e.value(0).toLongLong()] = Convert::toDouble(e.value(1));
        int n = 0;
        for (qint64 a : c.devolucoes) {
            const double esperado = cobrado[a] - estornado[a];
            if (std::abs(fica[a] - esperado) > 1e-6) {
                std::printf("  violated: a return's bill = billed - reversed: attendance %lld keeps %.4f, billed %.4f less reversed %.4f\n",
                            a, fica[a], cobrado[a], estornado[a]);
                ++n;
            }
        }
        relata("a return's bill = billed - reversed", n);
        v += n;
    }

    // ---- transfers
    v += consulta(tz, "every transfer taken in once",
                  QStringLiteral("SELECT TRIM(EMPENHO) VINCULO, COUNT(*) N, LIST(NUMERO) ENTRADAS FROM ENTRA1 WHERE NUMERO > %1 "
                                 "AND EMPENHO STARTING WITH 'TR' GROUP BY TRIM(EMPENHO) HAVING COUNT(*) > 1")
                      .arg(c.entradaAntes));
    v += consulta(tz, "transfer entry quantities = the exit's",
                  QStringLiteral("SELECT X.V VINCULO, X.P PRODUTO, SUM(X.E) ENTRADA, SUM(X.S) SAIDA FROM ("
                                 "SELECT TRIM(E1.EMPENHO) V, E2.NUMERO P, E2.QUANTIDADE * COALESCE(NULLIF(E2.FATOR, 0), 1) E, "
                                 "CAST(0 AS NUMERIC(18,4)) S FROM ENTRA1 E1 JOIN ENTRA2 E2 ON E2.ENTRADA = E1.NUMERO "
                                 "WHERE E1.NUMERO > %1 AND E1.EMPENHO STARTING WITH 'TR' "
                                 "UNION ALL SELECT 'TR' || S1.CODSAIDA, S2.CODIGOMM, 0, S2.QUANTIDADE FROM SAIDA1 S1 "
                                 "JOIN SAIDA2 S2 ON S2.CODSAIDA = S1.CODSAIDA WHERE S1.TIPOSAIDA = '4' AND EXISTS (SELECT 1 FROM ENTRA1 N "
                                 "WHERE N.NUMERO > %1 AND TRIM(N.EMPENHO) = 'TR' || S1.CODSAIDA)) X "
                                 "GROUP BY X.V, X.P HAVING SUM(X.E) <> SUM(X.S)")
                      .arg(c.entradaAntes));

    // ---- adjustments
    v += consulta(tz, "a concluded adjustment has its documents",
                  QStringLiteral("SELECT A.NUMERO, A.CODSAIDA, A.CODDEVOLUCAO FROM AJUSTE A WHERE A.NUMERO > %1 AND A.CONCLUIDO = 'S' "
                                 "AND ((COALESCE(A.CODSAIDA, 0) > 0 AND NOT EXISTS (SELECT 1 FROM SAIDA1 S WHERE S.CODSAIDA = A.CODSAIDA "
                                 "AND S.TIPOSAIDA = '9')) OR (COALESCE(A.CODDEVOLUCAO, 0) > 0 AND NOT EXISTS (SELECT 1 FROM DEV1 D "
                                 "WHERE D.NUMERO = A.CODDEVOLUCAO AND D.TIPODEV = '9')))")
                      .arg(c.ajusteAntes));
    v += consulta(tz, "an open adjustment has no document",
                  QStringLiteral("SELECT A.NUMERO, A.CODSAIDA, A.CODDEVOLUCAO FROM AJUSTE A WHERE A.NUMERO > %1 "
                                 "AND COALESCE(A.CONCLUIDO, 'N') <> 'S' AND (COALESCE(A.CODSAIDA, 0) > 0 OR COALESCE(A.CODDEVOLUCAO, 0) > 0)")
                      .arg(c.ajusteAntes));
    v += consulta(tz, "no unnamed type-9 document",
                  QStringLiteral("SELECT 'SAIDA' DOC, S.CODSAIDA NUMERO FROM SAIDA1 S WHERE S.CODSAIDA > %1 AND S.TIPOSAIDA = '9' "
                                 "AND NOT EXISTS (SELECT 1 FROM AJUSTE A WHERE A.CODSAIDA = S.CODSAIDA) "
                                 "UNION ALL SELECT 'DEVOLUCAO', D.NUMERO FROM DEV1 D WHERE D.NUMERO > %2 AND D.TIPODEV = '9' "
                                 "AND NOT EXISTS (SELECT 1 FROM AJUSTE A WHERE A.CODDEVOLUCAO = D.NUMERO)")
                      .arg(c.saidaAntes)
                      .arg(c.devolucaoAntes));

    // ---- purchase orders
    v += consulta(tz, "a quotation's orders generated once",
                  QStringLiteral("SELECT P.NUMERO COTACAO, (SELECT COUNT(*) FROM PEDIDOITEM I WHERE I.PEDIDO = P.NUMERO) ITENS, "
                                 "(SELECT COUNT(*) FROM PC2 L JOIN PC1 H ON H.NUMERO = L.PEDIDOPC WHERE H.COTACAO = P.NUMERO) LINHAS "
                                 "FROM PEDIDO P WHERE EXISTS (SELECT 1 FROM PEDIDOITEM I WHERE I.PEDIDO = P.NUMERO AND I.CODIGOMM = %1) "
                                 "AND (SELECT COUNT(*) FROM PC2 L JOIN PC1 H ON H.NUMERO = L.PEDIDOPC WHERE H.COTACAO = P.NUMERO) "
                                 "NOT IN (0, (SELECT COUNT(*) FROM PEDIDOITEM I WHERE I.PEDIDO = P.NUMERO))")
                      .arg(c.produtos.value(0)));

    // ---- prescriptions
    v += consulta(tz, "a prescription part converted into one exit",
                  QStringLiteral("SELECT PRESCRICAO, PEDIDO PARTE, COUNT(*) N, LIST(CODSAIDA) SAIDAS FROM SAIDA1 WHERE CODSAIDA > %1 "
                                 "AND COALESCE(PRESCRICAO, 0) > 0 AND PRESCRICAO NOT IN (%2) GROUP BY PRESCRICAO, PEDIDO HAVING COUNT(*) > 1")
                      .arg(c.saidaAntes)
                      .arg(lista(c.quedas)));
    {
        std::map<qint64, qint64> prescricaoDaSaida;
        std::map<qint64, QString> comoEsta; // every exit of the run: what it is, for the report
        Query s(tz);
        s.setSql(QStringLiteral("SELECT CODSAIDA, PRESCRICAO, PEDIDO, IMPRESSO, IP, TIPOSAIDA FROM SAIDA1 WHERE CODSAIDA > %1").arg(c.saidaAntes));
        for (s.open(); !s.eof(); s.next()) {
            if (s.value(1).toLongLong() > 0)
                prescricaoDaSaida[s.value(0).toLongLong()] = s.value(1).toLongLong();
            comoEsta[s.value(0).toLongLong()] = QStringLiteral("prescription %1 part %2, printed %3, type %4, workstation %5")
                                                    .arg(s.value(1).toLongLong())
                                                    .arg(s.value(2).toLongLong())
                                                    .arg(s.value(3).toString().trimmed() == u"S" ? u"yes" : u"no",
                                                         s.value(5).toString().trimmed(), s.value(4).toString().trimmed());
        }
        Query l(tf);
        l.setSql(QStringLiteral("SELECT L.SEQUENCIA, L.A_NOTAMED, L.NUMEROREF FROM NOTAMED2 L JOIN NOTAMED N ON N.A_NOTAMED = L.A_NOTAMED "
                                "WHERE N.CODIGOCPS IN (%1) AND COALESCE(L.NUMEROREF, 0) <> 0")
                     .arg(atendimentos));
        int n = 0;
        for (l.open(); !l.eof(); l.next()) {
            const auto it = prescricaoDaSaida.find(l.value(2).toLongLong());
            if (it != prescricaoDaSaida.end() && it->second == l.value(1).toLongLong())
                continue;
            if (n < 15)
                std::printf("  violated: a prescription line names its exit: line %lld of prescription %lld names exit %lld (%s)\n",
                            l.value(0).toLongLong(), l.value(1).toLongLong(), l.value(2).toLongLong(),
                            comoEsta.count(l.value(2).toLongLong()) ? comoEsta.at(l.value(2).toLongLong()).toUtf8().constData() : "gone");
            ++n;
        }
        relata("a prescription line names the exit that issued it", n);
        v += n;
    }
    tz.commit();
    tf.commit();

    // ---- what the users saw
    {
        // The lock box names the workstation that held what was refused, or says it could not
        // ("outra estação": a workstation not found is not one named).
        int travas = 0, n = 0, nomeadas = 0, semNome = 0;
        for (const QString &t : caixas) {
            if (!t.startsWith(QStringLiteral("A ação que você está tentando está travado por outro usuário.")))
                continue;
            ++travas;
            static const QRegularExpression endereco(QStringLiteral("I\\.P\\. número:[ \\t]*([^\\r|\\n]*)"));
            const QString quem = endereco.match(t).captured(1).trimmed();
            if (quem == u"outra estação")
                ++semNome;
            else if (!quem.isEmpty())
                ++nomeadas;
            static const QRegularExpression vazio(QStringLiteral("I\\.P\\. número:\\s*(\\||$)"));
            if (!vazio.match(t).hasMatch())
                continue;
            if (n < 5)
                std::printf("  violated: no lock box without an address: \"%s\"\n", t.left(300).toUtf8().constData());
            ++n;
        }
        std::printf("  lock boxes: %d; naming a workstation: %d; could not name one (\"outra estação\"): %d; "
                    "without an address: %d\n",
                    travas, nomeadas, semNome, n);
        relata("no lock box without an address", n);
        v += n;
    }
    {
        std::map<QString, int> cruas;
        for (const QString &t : caixas)
            if (textoCru(t))
                ++cruas[t];
        int n = 0;
        for (const auto &[t, k] : cruas) {
            if (n < 15)
                std::printf("  violated: no raw engine text in a box: %dx \"%s\"\n", k, t.left(400).toUtf8().constData());
            n += k;
        }
        relata("no raw engine text in a box", n);
        v += n;
    }
    return v;
}

} // namespace estresse
