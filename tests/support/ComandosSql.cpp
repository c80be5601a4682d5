/*
 * A call given a Database opens a transaction of its own and commits it at the end, while a call
 * given a Transaction works inside the caller's. The writing form with values hands over to its
 * Transaction twin, which runs the statement.
 */
#include "support/ComandosSql.h"

#include "data/Query.h"

namespace {

void vincula(Query &q, const QVariantMap &valores)
{
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
}

} // namespace

void executa(Database &db, const QString &sql)
{
    db.executeImmediate(sql);
}

QVariant executa(Database &db, const QString &sql, const QVariantMap &valores)
{
    Transaction tr(db);
    const QVariant v = executa(tr, sql, valores);
    // The inner call has already committed retaining; this ends the transaction that it kept open.
    tr.commit();
    return v;
}

void executa(Database &db, const QStringList &sqls)
{
    Transaction tr(db);
    for (const QString &sql : sqls) {
        Query q(tr);
        q.setSql(sql);
        q.exec();
    }
    tr.commit();
}

QVariant executa(Transaction &tr, const QString &sql, const QVariantMap &valores)
{
    Query q(tr);
    q.setSql(sql);
    vincula(q, valores);
    q.exec();
    // A statement that returns no columns, such as a plain UPDATE, has no field 0 to read.
    const QVariant v = q.fieldCount() ? q.field(0).value() : QVariant();
    tr.commitRetaining();
    return v;
}

QVariant le(Database &db, const QString &sql, const QVariantMap &valores)
{
    Transaction tr(db);
    Query q(tr);
    q.setSql(sql);
    vincula(q, valores);
    const QVariant v = q.singleValue();
    tr.commit();
    return v;
}

QVariant le(Transaction &tr, const QString &sql, const QVariantMap &valores)
{
    Query q(tr);
    q.setSql(sql);
    vincula(q, valores);
    return q.singleValue();
}

int conta(Database &db, const QString &sql, const QVariantMap &valores)
{
    return le(db, sql, valores).toInt();
}
