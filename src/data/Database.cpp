/*
 * Holds one Firebird attachment, opened on first need through attachment(), and keeps the
 * transactions and cached statements that depend on it in step with its life. Before the
 * attachment goes, by disconnect() or drop(), clients are ended, active transactions rolled back
 * and cached statements cleared, in that order. Each successful connect() or create() raises
 * m_generation, which tells statements prepared earlier that they are stale.
 */
#include "data/Database.h"

#include "data/FbApi.h"
#include "data/StatementCache.h"
#include "data/Transaction.h"

#include <algorithm>

using namespace Firebird;

Database::Database(const QString &name) : m_name(name), m_statements(std::make_unique<StatementCache>()) {}

Database::~Database()
{
    // Datasets and commands on this database's transactions may outlive it: they let go of
    // their statements while the attachment still stands, and of their transaction.
    for (Transaction *tr : m_transactions) {
        // The loop walks a copy, so it stays valid if a client changes m_bound while being told.
        for (Transaction::Client *c : std::vector<Transaction::Client *>(tr->m_bound))
            c->transactionGone();
        tr->m_bound.clear();
        tr->m_clients.clear();
    }
    try {
        disconnect();
    } catch (...) {
    }
    m_statements->clear();
    m_defaultTransaction.reset();
    // Transactions still registered lose their pointer here, or they would go on referring to a
    // destroyed database.
    for (Transaction *tr : m_transactions)
        tr->m_db = nullptr;
}

void Database::setPath(const QString &path)
{
    m_path = path;
}

QString Database::connectionString() const
{
    return m_path;
}

std::vector<unsigned char> Database::buildDpb(bool forCreate, int pageSize) const
{
    fb::Status st;
    IXpbBuilder *dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    if (!m_user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, m_user.toUtf8().constData());
    if (!m_password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, m_password.toUtf8().constData());
    if (!m_role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, m_role.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, m_charset.toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, m_dialect);
    if (forCreate) {
        dpb->insertString(&st, isc_dpb_set_db_charset, m_charset.toUtf8().constData());
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertInt(&st, isc_dpb_set_db_sql_dialect, m_dialect);
        // A new database gets forced writes unless they were switched off; an existing one keeps
        // its own setting unless a value was set explicitly.
        dpb->insertInt(&st, isc_dpb_force_write, forcedWrites() ? 1 : 0);
    } else if (m_forcedWrites) {
        dpb->insertInt(&st, isc_dpb_force_write, *m_forcedWrites ? 1 : 0);
    }
    st.check();
    const unsigned char *buf = dpb->getBuffer(&st);
    // The bytes are copied out before dispose(), because the buffer belongs to the builder.
    std::vector<unsigned char> out(buf, buf + dpb->getBufferLength(&st));
    dpb->dispose();
    return out;
}

void Database::connect()
{
    if (m_attachment)
        return;
    if (m_path.isEmpty())
        throw DataError(QStringLiteral("Banco de dados %1 sem caminho configurado").arg(m_name));
    std::vector<unsigned char> dpb = buildDpb(false, 0);
    fb::Status st;
    IAttachment *att = fb::provider()->attachDatabase(&st, connectionString().toUtf8().constData(),
                                                      unsigned(dpb.size()), dpb.data());
    st.check();
    // Reached only when the attach succeeded; after a failure the object stays unconnected and the
    // next use tries again.
    m_attachment = att;
    ++m_generation;
    // The hook runs with the attachment already in place, so it can execute statements; if it
    // throws, the database stays connected.
    if (m_afterConnect)
        m_afterConnect(*this);
}

void Database::create(int pageSize)
{
    if (m_attachment)
        disconnect();
    std::vector<unsigned char> dpb = buildDpb(true, pageSize);
    fb::Status st;
    IAttachment *att = fb::provider()->createDatabase(&st, connectionString().toUtf8().constData(),
                                                      unsigned(dpb.size()), dpb.data());
    st.check();
    m_attachment = att;
    ++m_generation;
    if (m_afterConnect)
        m_afterConnect(*this);
}

void Database::drop()
{
    // Dropping works through an attachment, so one is opened if needed.
    attachment();
    for (Transaction *tr : m_transactions) {
        // Clients are ended before the rollback because their cursors end with the transaction.
        // Unlike in disconnect(), a failed rollback stops the drop and reaches the caller.
        tr->endClients();
        if (tr->active())
            tr->rollback();
    }
    m_statements->clear();
    fb::Status st;
    m_attachment->dropDatabase(&st);
    st.check();
    m_attachment = nullptr;
    if (m_afterDisconnect)
        m_afterDisconnect(*this);
}

void Database::disconnect()
{
    if (!m_attachment)
        return;
    for (Transaction *tr : m_transactions) {
        tr->endClients();
        if (tr->active()) {
            try {
                tr->rollback();
            } catch (const DbError &) {
                // A rollback can fail when the connection is already lost; the transaction is then
                // forgotten so that the others and the detach still get their turn.
                tr->forget();
            }
        }
    }
    // Cached statements belong to this attachment and must be freed while it still exists.
    m_statements->clear();
    fb::Status st;
    m_attachment->detach(&st);
    // A successful detach frees the interface itself, so release() is needed only after a failure.
    if (st.failed()) {
        // A lost connection cannot be detached cleanly: drop the handle anyway.
        st.clear();
        m_attachment->release();
    }
    m_attachment = nullptr;
    if (m_afterDisconnect)
        m_afterDisconnect(*this);
}

Transaction &Database::defaultTransaction()
{
    if (!m_defaultTransaction)
        m_defaultTransaction = std::make_unique<Transaction>(*this);
    return *m_defaultTransaction;
}

IAttachment *Database::attachment()
{
    if (!m_attachment)
        connect();
    return m_attachment;
}

void Database::executeImmediate(const QString &sql)
{
    IAttachment *att = attachment();
    // Schema work: the engine refuses to change a table that an idle statement still uses.
    m_statements->clear();
    fb::Status st;
    ITransaction *tr = att->startTransaction(&st, 0, nullptr);
    st.check(sql);
    QByteArray text = sql.toUtf8();
    att->execute(&st, tr, unsigned(text.size()), text.constData(), unsigned(m_dialect), nullptr, nullptr, nullptr,
                 nullptr);
    if (st.failed()) {
        // The error is built before the rollback, which uses a status of its own, so the caller
        // sees why the statement failed and not how the rollback went.
        DbError error = fb::makeError(static_cast<Firebird::CheckStatusWrapper *>(&st)->getErrors(), sql);
        fb::Status rs;
        tr->rollback(&rs);
        throw error;
    }
    // Schema changes take effect at commit, so an error may first appear here rather than at the
    // execute.
    tr->commit(&st);
    st.check(sql);
}

// `tr` must belong to this database, since the attachment comes from here. After an error it is
// left open, and rolling back is up to the caller.
void Database::executeImmediate(const QString &sql, Transaction &tr)
{
    IAttachment *att = attachment();
    m_statements->clear();
    QByteArray text = sql.toUtf8();
    fb::Status st;
    att->execute(&st, tr.handle(), unsigned(text.size()), text.constData(), unsigned(m_dialect), nullptr, nullptr,
                 nullptr, nullptr);
    st.check(sql);
}

void Database::registerTransaction(Transaction *tr)
{
    m_transactions.push_back(tr);
}

void Database::unregisterTransaction(Transaction *tr)
{
    // A transaction that is not in the list leaves it unchanged.
    m_transactions.erase(std::remove(m_transactions.begin(), m_transactions.end(), tr), m_transactions.end());
}
