#pragma once

// Small helpers shared by the source files of the central data module's rules; not part of
// its interface.

#include "core/MomentoDoLote.h"
#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Field.h"
#include "data/Query.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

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
