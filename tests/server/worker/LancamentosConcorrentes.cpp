// One workstation posting stock movements as fast as it can, for the tests that run several of
// them at once against one stock database: entries, exits and returns, quantity changes, lines
// moved to another product or stock, and deletes, in transactions that wait for locks and in
// ones that do not, retrying a lock conflict as the program's user would.
//
//   lancamentos_concorrentes DATABASE WORKER OPERATIONS FIRST_PRODUCT PRODUCTS
//
// The database login comes from ISC_USER and ISC_PASSWORD. A stock that allows negative
// balances, one that refuses them, a cost centre and the products FIRST_PRODUCT .. +PRODUCTS-1
// must exist; the first of each kind is used. Prints "lancamentos N conflitos C recusados R" and exits 0, or names the unexpected
// error and exits 2.

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int MaxTentativas = 2000;

struct Linha {
    enum Tabela { Entrada, Saida, Devolucao } tabela;
    int sequencia;
};

class Posto {
public:
    Posto(Database &db, int worker, int primeiro, int produtos)
        : m_db(db), m_rng(quint32(worker) * 7919u + 17u), m_primeiro(primeiro), m_produtos(produtos)
    {
        Transaction tr(db);
        Query q(tr);
        q.setSql(QStringLiteral("SELECT (SELECT MIN(ESTOQUE) FROM ESTOQUE WHERE SALDONEGATIVO = 'S'), "
                                "(SELECT MIN(ESTOQUE) FROM ESTOQUE WHERE SALDONEGATIVO = 'N'), "
                                "(SELECT MIN(CCUSTO) FROM CCUSTO) FROM RDB$DATABASE"));
        q.open();
        m_estoques[0] = q.field(0).asInteger();
        m_estoques[1] = q.field(1).asInteger();
        m_ccusto = q.field(2).asInteger();
        q.close();
        tr.commit();
    }

    void lanca(int operacoes)
    {
        for (int i = 0; i < operacoes; ++i) {
            const int sorte = int(m_rng.bounded(100));
            const int produto = m_primeiro + int(m_rng.bounded(m_produtos));
            const int stok = m_estoques[m_rng.bounded(2)];
            const int qtde = 1 + int(m_rng.bounded(4));
            // Read committed without waiting (the program), waiting (statements run by the
            // database tool and other clients), and a waiting snapshot (isql's default).
            static const QStringList tipos[] = {
                {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")},
                {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait")},
                {QStringLiteral("concurrency"), QStringLiteral("wait")},
            };
            const QStringList &tipo = tipos[i % 3];
            if (sorte < 30)
                tenta(tipo, [&](Transaction &tr) { documento(tr, Linha::Entrada, produto, stok, qtde); });
            else if (sorte < 60)
                tenta(tipo, [&](Transaction &tr) { documento(tr, Linha::Saida, produto, stok, qtde); });
            else if (sorte < 70)
                tenta(tipo, [&](Transaction &tr) { documento(tr, Linha::Devolucao, produto, stok, qtde); });
            else if (!m_linhas.empty()) {
                const size_t qual = m_rng.bounded(quint32(m_linhas.size()));
                const Linha linha = m_linhas[qual];
                if (sorte < 80)
                    tenta(tipo, [&](Transaction &tr) { altera(tr, linha, QStringLiteral("QUANTIDADE = :Q"), qtde, 0); });
                else if (sorte < 90)
                    tenta(tipo, [&](Transaction &tr) { altera(tr, linha, QStringLiteral("%1 = :P, MOVSTOK = :S"), produto, stok); });
                else if (tenta(tipo, [&](Transaction &tr) { apaga(tr, linha); }))
                    m_linhas.erase(m_linhas.begin() + qsizetype(qual));
            }
        }
    }

    int lancamentos = 0;
    int conflitos = 0;
    int recusados = 0;

private:
    // Runs one change in a transaction of its own, again after each lock conflict; a stock that
    // refuses a negative balance ends the change. True when it was committed.
    bool tenta(const QStringList &tipo, const std::function<void(Transaction &)> &mudanca)
    {
        for (int tentativa = 0; tentativa < MaxTentativas; ++tentativa) {
            Transaction tr(m_db);
            tr.setParams(tipo);
            try {
                m_pendentes.clear();
                mudanca(tr);
                tr.commit();
                m_linhas.insert(m_linhas.end(), m_pendentes.begin(), m_pendentes.end());
                ++lancamentos;
                return true;
            } catch (const DbError &e) {
                tr.rollback();
                // Two first postings of a product in a stock at once both find no balance row
                // and both insert it: the later insert meets the earlier one's row. Nothing was
                // written, and trying again finds the row.
                const bool linhaDeSaldoConcorrente = e.category() == DbError::Category::UniqueViolation
                                                     && e.message().contains(QStringLiteral("UK_PRODSTOK_PRODUTO_STOK"));
                if (e.isLockConflict() || linhaDeSaldoConcorrente) {
                    ++conflitos;
                    QThread::usleep(200 + m_rng.bounded(800));
                    continue;
                }
                if (e.code() == 335544517 && e.message().contains(QStringLiteral("Saldo insuficiente"))) {
                    ++recusados;
                    return false;
                }
                throw;
            }
        }
        throw DataError(QStringLiteral("still locked after %1 attempts").arg(MaxTentativas));
    }

    void documento(Transaction &tr, Linha::Tabela tabela, int produto, int stok, int qtde)
    {
        static const char *cabecalhos[] = {
            "INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
            "VALUES (0, CURRENT_DATE, CURRENT_TIMESTAMP, :S, :CC, '1', 1, 1) RETURNING NUMERO",
            "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
            "VALUES (0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, :S, '1') RETURNING CODSAIDA",
            "INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1) "
            "VALUES (0, :CC, CURRENT_DATE, CURRENT_TIMESTAMP, :S, 1, 1) RETURNING NUMERO",
        };
        static const char *linhas[] = {
            "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE) "
            "VALUES (0, :C, :P, :Q, 2, 'L1') RETURNING SEQUENCIA",
            "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE) "
            "VALUES (0, :C, :P, :Q, 'L1') RETURNING SEQUENCIA",
            "INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE) "
            "VALUES (0, :C, :P, :Q, 'L1') RETURNING SEQUENCIA",
        };
        Query h(tr);
        h.setSql(QString::fromLatin1(cabecalhos[tabela]));
        h.setParam(QStringLiteral("S"), stok);
        h.setParam(QStringLiteral("CC"), m_ccusto);
        h.exec();
        Query l(tr);
        l.setSql(QString::fromLatin1(linhas[tabela]));
        l.setParam(QStringLiteral("C"), h.field(0).asInteger());
        l.setParam(QStringLiteral("P"), produto);
        l.setParam(QStringLiteral("Q"), qtde);
        l.exec();
        m_pendentes.push_back({tabela, l.field(0).asInteger()});
    }

    static QString tabelaDe(const Linha &linha)
    {
        static const char *nomes[] = {"ENTRA2", "SAIDA2", "DEV2"};
        return QString::fromLatin1(nomes[linha.tabela]);
    }

    // `atribuicao` names the product column %1 of the line's table.
    void altera(Transaction &tr, const Linha &linha, const QString &atribuicao, int valor, int stok)
    {
        const QString produto = linha.tabela == Linha::Saida ? QStringLiteral("CODIGOMM") : QStringLiteral("NUMERO");
        Query q(tr);
        q.setSql(QStringLiteral("UPDATE %1 SET %2 WHERE SEQUENCIA = :SEQ")
                     .arg(tabelaDe(linha), atribuicao.contains(u'%') ? atribuicao.arg(produto) : atribuicao));
        if (atribuicao.contains(u'%')) {
            q.setParam(QStringLiteral("P"), valor);
            q.setParam(QStringLiteral("S"), QString::number(stok));
        } else {
            q.setParam(QStringLiteral("Q"), valor);
        }
        q.setParam(QStringLiteral("SEQ"), linha.sequencia);
        q.exec();
    }

    void apaga(Transaction &tr, const Linha &linha)
    {
        Query q(tr);
        q.setSql(QStringLiteral("DELETE FROM %1 WHERE SEQUENCIA = :SEQ").arg(tabelaDe(linha)));
        q.setParam(QStringLiteral("SEQ"), linha.sequencia);
        q.exec();
    }

    Database &m_db;
    QRandomGenerator m_rng;
    int m_primeiro;
    int m_produtos;
    int m_estoques[2] = {};
    int m_ccusto = 0;
    std::vector<Linha> m_linhas;
    std::vector<Linha> m_pendentes;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: lancamentos_concorrentes DATABASE WORKER OPERATIONS FIRST_PRODUCT PRODUCTS\n");
        return 2;
    }
    Database db(QStringLiteral("zelva"));
    db.setPath(args.at(1));
    if (qEnvironmentVariableIsSet("ISC_USER"))
        db.setUser(qEnvironmentVariable("ISC_USER"));
    if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
    Posto posto(db, args.at(2).toInt(), args.at(4).toInt(), args.at(5).toInt());
    try {
        posto.lanca(args.at(3).toInt());
    } catch (const DbError &e) {
        std::fprintf(stderr, "unexpected error: %s\n  codes:", e.message().toUtf8().constData());
        for (std::int64_t c : e.codes())
            std::fprintf(stderr, " %lld", static_cast<long long>(c));
        std::fprintf(stderr, "\n  SQL: %s\n", e.sql().toUtf8().constData());
        return 2;
    } catch (const DataError &e) {
        std::fprintf(stderr, "unexpected error: %s\n", e.message().toUtf8().constData());
        return 2;
    }
    std::printf("lancamentos %d conflitos %d recusados %d\n", posto.lancamentos, posto.conflitos, posto.recusados);
    return 0;
}
