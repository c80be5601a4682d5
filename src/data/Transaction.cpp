/*
 * Runs the life of one engine transaction: the handle is created on first demand from the
 * parameter names, then ended hard or retained. Hard ends notify the attached clients while the
 * handle still works, and drop the handle only once the engine has accepted. Bound clients are a
 * separate, longer-lived list, told only when the object itself is destroyed. Held commits return
 * early, whereas rollbacks go ahead regardless of holds.
 */
#include "data/Transaction.h"

#include "data/Database.h"
#include "data/FbApi.h"

#include <algorithm>

using namespace Firebird;

namespace {

// An error of ending a transaction names the database that refused it.
void confere(fb::Status &st, const Database *db)
{
    // The bare rethrow passes on the same exception object, now carrying the database.
    try {
        st.check();
    } catch (DbError &e) {
        e.setDatabase(db);
        throw;
    }
}

} // namespace

Transaction::Transaction(Database &db) : m_db(&db)
{
    db.registerTransaction(this);
}

Transaction::~Transaction()
{
    // Iterates over a copy because a client may detach itself during the call, which would
    // invalidate iterators into the member list.
    for (Client *c : std::vector<Client *>(m_clients))
        c->transactionEnding();
    if (m_handle) {
        fb::Status st;
        m_handle->rollback(&st);
        // A successful rollback already gives up the engine's interface; after a failed one the
        // reference is still ours to release.
        if (st.failed())
            m_handle->release();
        m_handle = nullptr;
    }
    if (m_db)
        m_db->unregisterTransaction(this);
    for (Client *c : std::vector<Client *>(m_bound))
        c->transactionGone();
}

std::vector<unsigned char> Transaction::buildTpb() const
{
    fb::Status st;
    IXpbBuilder *tpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    st.check();
    // Case and surrounding blanks don't matter, so " NoWait " matches nowait. A name outside this
    // list adds no tag and raises no error.
    for (const QString &raw : m_params) {
        const QString p = raw.trimmed().toLower();
        if (p == u"read_committed")
            tpb->insertTag(&st, isc_tpb_read_committed);
        else if (p == u"rec_version")
            tpb->insertTag(&st, isc_tpb_rec_version);
        else if (p == u"no_rec_version")
            tpb->insertTag(&st, isc_tpb_no_rec_version);
        else if (p == u"nowait")
            tpb->insertTag(&st, isc_tpb_nowait);
        else if (p == u"wait")
            tpb->insertTag(&st, isc_tpb_wait);
        else if (p == u"read")
            tpb->insertTag(&st, isc_tpb_read);
        else if (p == u"write")
            tpb->insertTag(&st, isc_tpb_write);
        else if (p == u"concurrency")
            tpb->insertTag(&st, isc_tpb_concurrency);
        else if (p == u"consistency")
            tpb->insertTag(&st, isc_tpb_consistency);
    }
    st.check();
    const unsigned char *buf = tpb->getBuffer(&st);
    // The bytes are copied out because the builder owns its buffer and dispose() ends it.
    std::vector<unsigned char> out(buf, buf + tpb->getBufferLength(&st));
    tpb->dispose();
    return out;
}

void Transaction::start()
{
    if (m_handle)
        return;
    if (!m_db)
        throw DataError(QStringLiteral("Transação sem banco de dados"));
    IAttachment *att = m_db->attachment();
    std::vector<unsigned char> tpb = buildTpb();
    fb::Status st;
    // The result stays in a local until the check passes, so a failed start leaves the transaction
    // inactive and a later call can try again.
    ITransaction *h = att->startTransaction(&st, unsigned(tpb.size()), tpb.data());
    st.check();
    m_handle = h;
}

ITransaction *Transaction::handle()
{
    if (!m_handle)
        start();
    return m_handle;
}

void Transaction::endClients()
{
    for (Client *c : std::vector<Client *>(m_clients))
        c->transactionEnding();
}

void Transaction::forget()
{
    // Drops the handle without a commit or rollback request and without telling the clients.
    if (m_handle)
        m_handle->release();
    m_handle = nullptr;
}

void Transaction::commit()
{
    if (!m_handle || m_holds > 0)
        return;
    endClients();
    fb::Status st;
    m_handle->commit(&st);
    // If this throws, the handle is kept, so the transaction still counts as active and can be
    // rolled back.
    confere(st, m_db);
    m_handle = nullptr;
}

void Transaction::commitRetaining()
{
    if (!m_handle || m_holds > 0)
        return;
    // Clients aren't notified here: the transaction context goes on, and so do their cursors.
    fb::Status st;
    m_handle->commitRetaining(&st);
    confere(st, m_db);
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    endClients();
    fb::Status st;
    m_handle->rollback(&st);
    st.check();
    m_handle = nullptr;
}

void Transaction::rollbackRetaining()
{
    if (!m_handle)
        return;
    fb::Status st;
    m_handle->rollbackRetaining(&st);
    st.check();
}

void Transaction::attachClient(Client *c)
{
    if (std::find(m_clients.begin(), m_clients.end(), c) == m_clients.end())
        m_clients.push_back(c);
}

void Transaction::detachClient(Client *c)
{
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), c), m_clients.end());
}

void Transaction::bind(Client *c)
{
    if (std::find(m_bound.begin(), m_bound.end(), c) == m_bound.end())
        m_bound.push_back(c);
}

void Transaction::unbind(Client *c)
{
    // Unbinding also detaches, so neither list keeps a pointer to a client that has let go.
    detachClient(c);
    m_bound.erase(std::remove(m_bound.begin(), m_bound.end(), c), m_bound.end());
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done) {
        // An exception leaving a destructor during unwinding would terminate the program, so a
        // failed rollback is swallowed.
        try {
            m_tr.rollback();
        } catch (...) {
        }
    }
}

void TransactionGuard::commit()
{
    m_tr.commit();
    m_done = true;
}

void TransactionGuard::commitRetaining()
{
    m_tr.commitRetaining();
    m_done = true;
}
