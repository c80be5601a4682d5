#pragma once

// Small helpers of the benchmarks that fill their databases with EXECUTE BLOCK loops and time
// plain selects against the program's logic.

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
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

// Runs `abre` (what a screen does to fill its list) and reads every column of every row of
// `ds` as the grid shows it: the time in ms.
inline double cronometraLista(Dataset &ds, const std::function<void()> &abre, int &linhas)
{
    QElapsedTimer t;
    t.start();
    abre();
    linhas = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        for (const Field *f : ds.fields())
            f->value();
        ++linhas;
    }
    return t.nsecsElapsed() / 1e6;
}

// A screen's list against its own select run raw in the same run, `rodadas` times each in turn;
// `antesDoCru` runs before each raw read (to close a detail the list keeps open, say).
struct ListaContraCru {
    double tela = 0, cru = 0;
    int linhas = 0;
    double razao() const { return tela / cru; }
};
inline std::optional<ListaContraCru> comparaListaComCru(int rodadas, Dataset &ds, const std::function<void()> &abre,
                                                        const std::function<void()> &antesDoCru = {})
{
    std::vector<double> tela, base;
    int linhasTela = 0, linhasCru = 0;
    for (int i = 0; i < rodadas; ++i) {
        tela.push_back(cronometraLista(ds, abre, linhasTela));
        if (antesDoCru)
            antesDoCru();
        base.push_back(cruDoDataset(ds, linhasCru));
    }
    if (linhasTela != linhasCru || linhasTela == 0) {
        std::fprintf(stderr, "row counts differ: screen %d, raw %d\n", linhasTela, linhasCru);
        return std::nullopt;
    }
    return ListaContraCru{mediana(tela), mediana(base), linhasTela};
}
