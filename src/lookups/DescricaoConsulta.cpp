/*
 * Turns a typed key into a row map: AbreDescricao opens a prepared query and LinhaDescrita reads
 * it, while LinhaPorCodigo does both steps for whole-number keys, and ValorAtual takes one value
 * from a dataset already open.
 */
#include "lookups/DescricaoConsulta.h"

#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"

bool AbreDescricao(Query &q)
{
    try {
        q.open();
    } catch (const DataError &) {
        // A typed code that does not convert to the key's type names no row.
        return false;
    } catch (const DbError &e) {
        // Other database errors go on to the caller, so a failed query is not taken for an unknown
        // code.
        if (e.category() == DbError::Category::Truncation)
            return false;
        throw;
    }
    return true;
}

std::optional<QVariantMap> LinhaDescrita(Query &q)
{
    if (q.eof())
        return std::nullopt;
    QVariantMap linha;
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.insert(q.field(i).fieldName(), q.field(i).value());
    q.close();
    return linha;
}

std::optional<QVariantMap> LinhaPorCodigo(Transaction &trans, const QString &sql, const QString &parametro,
                                          const QVariant &chave)
{
    bool ok = false;
    // " 12 " gives 12; "12a", "1.5" and an empty key leave ok false, and no query runs.
    const qlonglong n = chave.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    Query q(trans);
    q.setSql(sql);
    q.setParam(parametro, n);
    q.open();
    return LinhaDescrita(q);
}

QVariant ValorAtual(Dataset &ds, QAnyStringView campo)
{
    if (!ds.active() || ds.isEmpty())
        return {};
    const Field *f = ds.findField(campo);
    return f ? f->value() : QVariant();
}
