#pragma once

// Small helpers shared by the source files of the central data module's rules; not part of
// its interface.

#include "core/MomentoDoLote.h"
#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>

namespace tdados {

// The current row's value of `campo`, or null when the dataset is closed or empty (a detail
// whose master is not positioned gets no link value).
inline QVariant valorAtual(Dataset &ds, const char *campo)
{
    if (!ds.active() || ds.isEmpty())
        return {};
    return ds.fieldByName(QLatin1String(campo)).value();
}

// The key a new row is expected to get: the generator's current value plus one, read in the
// dataset's own transaction.
inline qint64 proximaChave(Dataset &ds, const char *gerador)
{
    Query q(ds.transaction());
    q.setSql(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(gerador)));
    return q.singleValue().toLongLong() + 1;
}

// Runs `sql`, whose "%1" takes a list of product parameters, over `produtos` a block at a time;
// a short block repeats its last product, so every block runs the one prepared text.
template <class PorLinha>
void porBlocos(Transaction &tr, const QString &sql, const QList<qint64> &produtos, const QVariantMap &outros,
               PorLinha porLinha)
{
    constexpr qsizetype Bloco = 20;
    QStringList nomes, marcas;
    for (qsizetype i = 0; i < Bloco; ++i) {
        nomes << QStringLiteral("P%1").arg(i);
        marcas << u':' + nomes.last();
    }
    Query q(tr);
    q.setSql(sql.arg(marcas.join(QStringLiteral(", "))));
    for (qsizetype inicio = 0; inicio < produtos.size(); inicio += Bloco) {
        for (qsizetype i = 0; i < Bloco; ++i)
            q.setParam(nomes.at(i), produtos.at(std::min(inicio + i, produtos.size() - 1)));
        for (auto it = outros.constBegin(); it != outros.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        for (q.open(); !q.eof(); q.next())
            porLinha(q);
        q.close();
    }
}

// The batch's moment while one lives (MomentoDoLote), else the clock's.
inline QDateTime agora()
{
    return MomentoDoLote::agora();
}

inline QDate hoje()
{
    return QDate::currentDate();
}

// Money as the messages show it: "1.234,56".
inline QString reais(Decimal valor)
{
    return QStringLiteral("R$ ") + valor.toBrString(2);
}

// A plan percentage as a factor: p = 10 is +10 %. Kept as a percentage of the price so that
// a percentage with four decimals loses nothing before the price is rounded.
struct Fator {
    Decimal porCento = Decimal(100);

    static Fator de(Decimal percentual) { return {Decimal(100) + percentual}; }
    Decimal aplica(Decimal preco) const { return preco * porCento / Decimal(100); }
    bool abaixoDeUm() const { return porCento < Decimal(100); }
};

// A numeric column read for a rule: null stays distinguishable from 0.
struct Numero {
    bool nulo = true;
    Decimal valor;

    static Numero de(const Field &f) { return f.isNull() ? Numero{} : Numero{false, f.asDecimal()}; }
    bool zeroOuNulo() const { return nulo || valor.isZero(); }
};

} // namespace tdados
