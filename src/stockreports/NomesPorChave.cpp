#include "stockreports/NomesPorChave.h"

#include "data/Query.h"
#include "data/Transaction.h"

#include <QList>

#include <algorithm>

namespace {

// Firebird takes at most 1,500 items in an IN list.
constexpr qsizetype Lista = 1000;
// A range is read when at most this many of its keys are not wanted for each one that is.
constexpr qint64 Folga = 3;
constexpr qsizetype Faixa = 20000;

void le(Query &q, const QSet<qint64> &chaves, QHash<qint64, QString> &nomes)
{
    for (q.open(); !q.eof(); q.next()) {
        const qint64 k = q.field(0).asLargeInt();
        if (chaves.contains(k))
            nomes.insert(k, q.field(1).asString().trimmed());
    }
    q.close();
}

} // namespace

QHash<qint64, QString> NomesPorChave(Transaction &tr, const QString &select, const QString &chave,
                                     const QSet<qint64> &chaves, const QString &condicao)
{
    const QString onde = select + QStringLiteral(" where ") + (condicao.isEmpty() ? QString() : condicao + QStringLiteral(" and "))
                         + chave;
    QHash<qint64, QString> nomes;
    QList<qint64> lista(chaves.begin(), chaves.end());
    std::sort(lista.begin(), lista.end());
    qsizetype inicio = 0;
    while (inicio < lista.size()) {
        // The longest run from here that is dense enough to read as a range.
        qsizetype fim = inicio;
        while (fim + 1 < lista.size() && fim + 1 - inicio < Faixa
               && lista.at(fim + 1) - lista.at(inicio) + 1 <= (fim + 2 - inicio) * (Folga + 1))
            ++fim;
        Query q(tr);
        if (fim - inicio + 1 >= 16) {
            q.setSql(onde + QStringLiteral(" between :K0 and :K1"));
            q.setParam(QStringLiteral("K0"), lista.at(inicio));
            q.setParam(QStringLiteral("K1"), lista.at(fim));
            le(q, chaves, nomes);
            inicio = fim + 1;
            continue;
        }
        const qsizetype n = std::min<qsizetype>(Lista, lista.size() - inicio);
        QStringList marcas;
        for (qsizetype i = 0; i < n; ++i)
            marcas << QStringLiteral(":K%1").arg(i);
        q.setSql(onde + QStringLiteral(" in (") + marcas.join(u',') + u')');
        for (qsizetype i = 0; i < n; ++i)
            q.setParam(QStringLiteral("K%1").arg(i), lista.at(inicio + i));
        le(q, chaves, nomes);
        inicio += n;
    }
    return nomes;
}
