#pragma once

#include <QStringList>

#include <vector>

namespace Firebird {
class ITransaction;
}

class Database;

// A transaction on one database. Started by the first statement that needs it, with
// "read_committed, rec_version, nowait" (write) unless other parameters are set, so a lock
// conflict is reported at once. Cursors of bound datasets survive commitRetaining; a hard
// commit or rollback first makes each bound dataset read its remaining rows, then closes the
// cursors (the datasets keep their rows and stay open).
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Database &database() const { return *m_db; }

    // IBX-style parameter names: read_committed, rec_version, no_rec_version, nowait, wait,
    // read, write, concurrency, consistency.
    const QStringList &params() const { return m_params; }
    void setParams(const QStringList &params) { m_params = params; }

    bool active() const { return m_handle != nullptr; }
    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    // A unit of work (documento/UnidadeDeTrabalho.h) holds the commits while it runs: the
    // commitRetaining() and commit() of the rules and handlers it calls end nothing, so the
    // whole action commits once at its end or rolls back whole. Holds nest.
    void holdCommits() { ++m_holds; }
    void releaseCommits() { if (m_holds > 0) --m_holds; }
    bool commitsHeld() const { return m_holds > 0; }

    // Starts when needed and returns the handle (data layer use).
    Firebird::ITransaction *handle();

    // Cursor owners: told before a hard end so they can save their rows.
    //
    // A client is also bound to its transaction for as long as it points at it (bind/unbind),
    // whether a cursor is open or not. A transaction that dies first tells each bound client
    // (transactionGone) so that it lets go of the pointer: an object that declares its
    // transaction after the datasets on it, or a dataset kept past its transaction, is then
    // destroyed safely in any order.
    class Client {
    public:
        virtual ~Client() = default;
        virtual void transactionEnding() = 0;
        virtual void transactionGone() = 0;
    };
    void attachClient(Client *c);
    void detachClient(Client *c);
    void bind(Client *c);
    void unbind(Client *c);

private:
    friend class Database;
    void endClients();
    void forget();
    std::vector<unsigned char> buildTpb() const;

    Database *m_db;
    QStringList m_params{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    Firebird::ITransaction *m_handle = nullptr;
    std::vector<Client *> m_clients;
    std::vector<Client *> m_bound;
    int m_holds = 0;
};

// Rolls the transaction back unless commit() was called; for work that must be all or nothing.
//
//   TransactionGuard guard(tr);
//   q1.exec(); q2.exec();
//   guard.commit();
class TransactionGuard {
public:
    explicit TransactionGuard(Transaction &tr) : m_tr(tr) {}
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;
    void commit();
    void commitRetaining();

private:
    Transaction &m_tr;
    bool m_done = false;
};
