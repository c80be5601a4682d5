#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Firebird {
class IAttachment;
}

class StatementCache;
class Transaction;

// One attachment to a Firebird database. Configured first, connected lazily: the first
// statement (or connect()) attaches. The path is a local file for the embedded engine, or
// "host:path" / "host/port:path" for a server. Owns nothing but the attachment; transactions
// and datasets bound to it refer to it and must not outlive it.
//
//   Database db;
//   db.setPath("data/zelva.fdb");
//   Transaction tr(db);
//   Query q(tr);   // attaches on first use
class Database {
public:
    explicit Database(const QString &name = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    const QString &path() const { return m_path; }
    void setPath(const QString &path);
    const QString &user() const { return m_user; }
    void setUser(const QString &user) { m_user = user; }
    const QString &password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    const QString &role() const { return m_role; }
    void setRole(const QString &role) { m_role = role; }
    const QString &charset() const { return m_charset; }
    void setCharset(const QString &charset) { m_charset = charset; }
    int dialect() const { return m_dialect; }
    void setDialect(int dialect) { m_dialect = dialect; }
    // A number the owner gives the connection (the connection module flags it by this tag).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Forced (synchronous) writes, so a power cut cannot leave the file half written: on for
    // the databases this object creates. Set explicitly, the value is also written into the
    // file's header at the next connect (tests switch it off on their throw-away copies).
    bool forcedWrites() const { return m_forcedWrites.value_or(true); }
    void setForcedWrites(bool on) { m_forcedWrites = on; }
    // Statement tracing to the debug log.
    bool trace() const { return m_trace; }
    void setTrace(bool on) { m_trace = on; }

    bool connected() const { return m_attachment != nullptr; }
    // Changes at every connect; statements prepared under another value are stale.
    std::uint64_t generation() const { return m_generation; }
    void connect();
    // Ends every transaction bound to it (rolling back) and detaches; safe when not connected.
    void disconnect();

    void setAfterConnect(std::function<void(Database &)> hook) { m_afterConnect = std::move(hook); }
    void setAfterDisconnect(std::function<void(Database &)> hook) { m_afterDisconnect = std::move(hook); }

    // Creates a new database file (embedded or on a server), UTF8 and dialect 3 unless set.
    // The object stays connected to it.
    void create(int pageSize = 8192);
    // Removes the database it points to (connected or not).
    void drop();

    // The transaction that datasets use when none is given; created on first call.
    Transaction &defaultTransaction();

    // Connects when needed and returns the attachment (data layer use).
    Firebird::IAttachment *attachment();
    // The prepared statements that commands on this attachment let go of (data layer use).
    StatementCache &statementCache() { return *m_statements; }

    // Runs one statement outside any dataset, in its own transaction, committed; for schema
    // work and tools.
    void executeImmediate(const QString &sql);
    // Runs one statement without parameters or results in the given transaction (not committed).
    void executeImmediate(const QString &sql, Transaction &tr);

private:
    friend class Transaction;
    void registerTransaction(Transaction *tr);
    void unregisterTransaction(Transaction *tr);
    std::vector<unsigned char> buildDpb(bool forCreate, int pageSize) const;
    QString connectionString() const;

    QString m_name;
    QString m_path;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    QString m_role;
    QString m_charset = QStringLiteral("UTF8");
    int m_dialect = 3;
    int m_tag = 0;
    std::uint64_t m_generation = 0;
    bool m_trace = false;
    std::optional<bool> m_forcedWrites;
    Firebird::IAttachment *m_attachment = nullptr;
    std::function<void(Database &)> m_afterConnect;
    std::function<void(Database &)> m_afterDisconnect;
    std::vector<Transaction *> m_transactions;
    std::unique_ptr<Transaction> m_defaultTransaction;
    std::unique_ptr<StatementCache> m_statements;
};
