#pragma once

// Small helpers of the benchmarks that fill their databases with EXECUTE BLOCK loops and time
// plain selects against the program's logic.

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QElapsedTimer>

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

// Opens the query, reads every column of every row and closes it; the number of rows.
inline int leTodas(Query &q)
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

// A dataset's own select with its own parameters, run raw and read whole: the time in ms.
inline double cruDoDataset(Dataset &ds, int &linhas)
{
    QElapsedTimer t;
    t.start();
    Query q(ds.transaction());
    q.setSql(ds.selectSql().join(u'\n'));
    for (const Param &p : ds.params().list())
        q.setParam(p.name(), p.value());
    linhas = leTodas(q);
    return t.nsecsElapsed() / 1e6;
}
