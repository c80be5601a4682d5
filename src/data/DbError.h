#pragma once

#include "base/SilentAbort.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

class Database;

// A failure reported by the Firebird engine or client library. Carries the status vector's
// error codes in order (the first is the error's code), the SQLCODE, the library's formatted
// message (its lines joined by "\r\n") and the statement that failed.
class DbError : public std::runtime_error {
public:
    enum class Category {
        Other,
        Connection,      // database unreachable, network lost, shutdown
        UniqueViolation, // 335544665; 335544349 for a unique index
        ForeignKey,      // 335544466
        NotNull,         // 335544347
        LockConflict,    // 335544345, 335544336 / 335544451 / 335544878 on Firebird 3; also a row
                         // removed or created by another transaction meanwhile (335544348,
                         // "cannot update erased record", a duplicate PRODSTOK row)
        MissingObject,   // 335544569 with an unknown table / column / procedure
        UserException,   // 335544517: an exception raised by a trigger or procedure
        Truncation,      // 335544321: string right truncation / numeric overflow
    };

    DbError(std::vector<std::int64_t> codes, int sqlCode, const QString &message, const QString &sql = {});

    std::int64_t code() const { return m_codes.empty() ? 0 : m_codes.front(); }
    const std::vector<std::int64_t> &codes() const { return m_codes; }
    bool hasCode(std::int64_t code) const;
    int sqlCode() const { return m_sqlCode; }
    const QString &message() const { return m_message; }
    const QString &sql() const { return m_sql; }
    Category category() const;
    bool isLockConflict() const { return category() == Category::LockConflict; }
    // The connection whose statement or transaction the engine refused; null when the error
    // did not come from one. For telling which database refused: the connection may be gone
    // by the time the error is looked at, so it is compared, never used.
    const Database *database() const { return m_database; }
    void setDatabase(const Database *db) { m_database = db; }

private:
    std::vector<std::int64_t> m_codes;
    int m_sqlCode;
    QString m_message;
    QString m_sql;
    const Database *m_database = nullptr;
};

// A failure of the data layer itself, not of the engine: a required field left empty, a value
// that does not convert, an operation in the wrong dataset state. Its message is for the user.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
