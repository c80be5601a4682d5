#pragma once

// Internal to the data layer: one prepared statement with its input and output messages.

#include "data/FbApi.h"
#include "data/FieldType.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

class Database;
class Transaction;

// Layout of one column or parameter of a message.
struct Column {
    QString name;      // alias as the statement names it (unique within a result)
    QString relation;  // table the column comes from, empty for expressions
    QString origin;    // column name in that table
    unsigned sqlType = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    bool nullable = true;
    FieldType type = FieldType::Unknown;
    int size = 0;      // characters for text, digits for numerics
};

class Statement {
public:
    enum class Kind { Select, SelectForUpdate, Insert, Update, Delete, ExecProcedure, Ddl, Other };

    Statement() = default;
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares `sql` (with "?" markers) on the transaction's database; `original` is the text
    // reported in errors.
    void prepare(Transaction &tr, const QString &sql, const QString &original);
    bool prepared() const { return m_stmt != nullptr; }
    // The handle died with a disconnect, or the statement was never prepared.
    bool stale(const Database &db) const;
    void release();
    Kind kind() const { return m_kind; }
    const QString &sql() const { return m_original; }
    // The text sent to the engine ("?" markers).
    const QString &preparedText() const { return m_text; }
    // The database it was prepared on; null once released.
    Database *database() const { return m_db; }
    // The engine refused its last execute, open or fetch: a handle that is not handed on.
    bool failed() const { return m_failed; }

    const std::vector<Column> &inputs() const { return m_inputs; }
    const std::vector<Column> &outputs() const { return m_outputs; }

    void setInput(unsigned index, const QVariant &value, Transaction &tr);

    // Runs a statement without a cursor. When it returns a row (RETURNING, EXECUTE PROCEDURE)
    // the row is in the output message and true is returned.
    bool execute(Transaction &tr);
    std::uint64_t affectedRows();

    void openCursor(Transaction &tr);
    bool cursorOpen() const { return m_cursor != nullptr; }
    // Reads the next row into the output message; false at the end (the cursor closes).
    bool fetch();
    void closeCursor();

    const unsigned char *outputMessage() const { return m_outBuf.data(); }
    bool outputNull(unsigned index) const;
    // The output column's value from the output message (BLOBs read through `tr`).
    QVariant outputValue(unsigned index, Transaction &tr) const;

private:
    void describe(Firebird::IMessageMetadata *meta, std::vector<Column> &cols, bool output);
    void check(fb::Status &st);

    Firebird::IStatement *m_stmt = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IMessageMetadata *m_inMeta = nullptr;
    Firebird::IMessageMetadata *m_outMeta = nullptr;
    Database *m_db = nullptr;
    std::uint64_t m_generation = 0;
    Kind m_kind = Kind::Other;
    bool m_failed = false;
    QString m_original;
    QString m_text;
    std::vector<Column> m_inputs;
    std::vector<Column> m_outputs;
    std::vector<unsigned char> m_inBuf;
    std::vector<unsigned char> m_outBuf;
    fb::Status m_fetchStatus; // one status for every fetch: creating one per row costs more than the fetch
};

// Decoding of a value as it lies in a message (data points at the column's bytes).
QVariant decodeValue(const Column &c, const unsigned char *data);
QVariant readBlob(Transaction &tr, const Column &c, const unsigned char *blobId);
