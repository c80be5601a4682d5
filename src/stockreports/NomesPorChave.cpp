#include "stockreports/NomesPorChave.h"

#include "data/Query.h"
#include "data/Transaction.h"

#include <QList>

#include <algorithm>

namespace {

// Firebird takes at most 1,500 items in an IN list; chunks well below it keep each statement
// small while a ledger of thousands of patients still needs only a handful of them.
constexpr int Bloco = 250;

} // namespace

QHash<qint64, QString> NomesPorChave(Transaction &tr, const QString &sql, const QSet<qint64> &chaves)
{
    QHash<qint64, QString> nomes;
    QList<qint64> lista(chaves.begin(), chaves.end());
    std::sort(lista.begin(), lista.end());
    for (qsizetype inicio = 0; inicio < lista.size(); inicio += Bloco) {
        const qsizetype n = std::min<qsizetype>(Bloco, lista.size() - inicio);
        QStringList marcas;
        for (qsizetype i = 0; i < n; ++i)
            marcas << QStringLiteral(":K%1").arg(i);
        Query q(tr);
        q.setSql(sql + QStringLiteral(" (") + marcas.join(u',') + u')');
        for (qsizetype i = 0; i < n; ++i)
            q.setParam(QStringLiteral("K%1").arg(i), lista.at(inicio + i));
        for (q.open(); !q.eof(); q.next())
            nomes.insert(q.field(0).asLargeInt(), q.field(1).asString().trimmed());
        q.close();
    }
    return nomes;
}
