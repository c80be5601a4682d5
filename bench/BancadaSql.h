#pragma once

// Small helpers of the benchmarks that fill their databases with EXECUTE BLOCK loops and time
// plain selects against the program's logic.

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <algorithm>
#include <vector>

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The blocks use local variables (":I") that the data layer would take for parameters, so they
// run as immediate statements.
inline void executa(Transaction &tr, const QString &sql)
{
    tr.database().executeImmediate(sql);
}

inline qint64 valor(Transaction &tr, const QString &sql)
{
    Query q(tr);
    q.setSql(sql);
    const qint64 v = q.singleValue().toLongLong();
    tr.commit();
    return v;
}

// Opens the query and reads every column of every row; the number of rows.
inline int leTodasAsLinhas(Query &q)
{
    int linhas = 0;
    for (q.open(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            q.field(i).value();
        ++linhas;
    }
    q.close();
    return linhas;
}
