/*
 * Wraps a compiled Firebird statement: values go from QVariant into an input message buffer, the
 * engine runs, and rows come back through an output buffer decoded on request. prepare() must come
 * first, as it builds both buffers and the column lists with their offsets; then setInput() for
 * each marker, then execute(), or openCursor() with fetch(). Blobs travel apart, with only their
 * id in the buffer. Errors from running and fetching pass through check(), which reports lock
 * conflicts to one process-wide observer before the exception leaves.
 */
#include "data/Statement.h"

#include "data/Database.h"
#include "data/FbApi.h"
#include "data/ContagemDeComandos.h"
#include "data/ObservaConflito.h"
#include "data/Transaction.h"

#include <QDebug>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

using namespace Firebird;

namespace {

constexpr int jdOffset = 2400001; // Julian day of the engine's day 0 (17/11/1858)
constexpr unsigned charsetOctets = 1;
constexpr unsigned charsetUtf8 = 4;

std::mutex observadorMutex;
// Guarded by observadorMutex; null means no observer. AvisaConflito() copies the pointer, so an
// observer replaced during a call lives until that call returns.
std::shared_ptr<const ObservadorDeConflito> observadorAtual;

template <typename T> T load(const unsigned char *p)
{
    T v;
    // Message buffers are plain bytes, and a direct cast could read a misaligned address; memcpy
    // works at any offset.
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void store(unsigned char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

[[noreturn]] void truncation(const QString &detail)
{
    // Raised before the statement runs, for text that is too long and for integers out of range,
    // as the same DbError type that engine failures use.
    throw DbError({335544321, 335544914}, -802,
                  QStringLiteral("arithmetic exception, numeric overflow, or string truncation\r\n") + detail);
}

FieldType typeOf(const Column &c)
{
    // A negative scale marks a decimal number stored in an integer. OCTETS text counts as binary,
    // matching the QByteArray that decodeValue() returns for it.
    switch (c.sqlType) {
    case SQL_TEXT: return c.charSet == charsetOctets ? FieldType::Blob : FieldType::FixedChar;
    case SQL_VARYING: return c.charSet == charsetOctets ? FieldType::Blob : FieldType::String;
    case SQL_SHORT: return c.scale < 0 ? FieldType::Numeric : FieldType::SmallInt;
    case SQL_LONG: return c.scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64: return c.scale < 0 ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Float;
    case SQL_TIMESTAMP: return FieldType::DateTime;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_BLOB: return c.subType == 1 ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::Unknown;
    }
}

unsigned bytesPerChar(unsigned charSet)
{
    // Lengths come in bytes: 80 bytes of UTF-8 are reported as a size of 20 characters.
    return charSet == charsetUtf8 ? 4 : 1;
}

ISC_TIME encodeTime(const QTime &t)
{
    // Engine time runs in ten-thousandths of a second: 00:00:01.500 is 1500 ms and is stored as
    // 15000. decodeTime() drops the digit below the millisecond.
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

QTime decodeTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

// A table column keeps the decimals it declares (unit prices have six); an expression's
// result, such as a product of columns, is an amount and keeps four, as it always has.
Decimal decodeNumeric(const Column &c, std::int64_t v)
{
    return Decimal::fromScaled(v, -c.scale, c.relation.isEmpty() ? Decimal::Scale : -c.scale);
}

} // namespace

// Turns one column of a row into a QVariant. It does not see the null flag, so outputValue() tests
// that first and sends blobs to readBlob(); a blob passed here would give an invalid QVariant.
QVariant decodeValue(const Column &c, const unsigned char *data)
{
    switch (c.sqlType) {
    case SQL_TEXT: {
        if (c.charSet == charsetOctets)
            return QByteArray(reinterpret_cast<const char *>(data), int(c.length));
        // CHAR arrives padded to its full length. Trimming by bytes works in UTF-8 because no
        // multi-byte character contains the blank's byte; an all-blank value becomes empty text,
        // not NULL.
        unsigned n = c.length;
        while (n > 0 && data[n - 1] == ' ')
            --n;
        QString s = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(n));
        return s;
    }
    case SQL_VARYING: {
        auto n = load<std::uint16_t>(data);
        if (c.charSet == charsetOctets)
            return QByteArray(reinterpret_cast<const char *>(data + 2), n);
        return QString::fromUtf8(reinterpret_cast<const char *>(data + 2), n);
    }
    case SQL_SHORT: {
        auto v = load<std::int16_t>(data);
        return c.scale < 0 ? QVariant::fromValue(decodeNumeric(c, v)) : QVariant(int(v));
    }
    case SQL_LONG: {
        auto v = load<std::int32_t>(data);
        return c.scale < 0 ? QVariant::fromValue(decodeNumeric(c, v)) : QVariant(int(v));
    }
    case SQL_INT64: {
        auto v = load<std::int64_t>(data);
        return c.scale < 0 ? QVariant::fromValue(decodeNumeric(c, v)) : QVariant(qlonglong(v));
    }
    case SQL_FLOAT: return double(load<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return load<double>(data);
    case SQL_TYPE_DATE: return QDate::fromJulianDay(load<ISC_DATE>(data) + jdOffset);
    case SQL_TYPE_TIME: return decodeTime(load<ISC_TIME>(data));
    case SQL_TIMESTAMP: {
        auto ts = load<ISC_TIMESTAMP>(data);
        return Convert::localDateTime(QDate::fromJulianDay(ts.timestamp_date + jdOffset), decodeTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return *data != 0;
    default: return {};
    }
}

QVariant readBlob(Transaction &tr, const Column &c, const unsigned char *blobId)
{
    ISC_QUAD id = load<ISC_QUAD>(blobId);
    fb::Status st;
    IBlob *blob = tr.database().attachment()->openBlob(&st, tr.handle(), &id, 0, nullptr);
    st.check();
    QByteArray bytes;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        // A segment longer than the chunk comes back in pieces, with a result that is neither
        // failure nor end, so the loop appends until RESULT_NO_DATA.
        int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
        if (st.failed()) {
            // On this path close() is not reached, so the blob must be released by hand before
            // throwing.
            DbError e = fb::makeError(st.getErrors());
            blob->release();
            throw e;
        }
        if (r == IStatus::RESULT_NO_DATA)
            break;
        bytes.append(chunk, int(got));
    }
    blob->close(&st);
    st.check();
    if (c.subType == 1)
        return QString::fromUtf8(bytes);
    return bytes;
}

Statement::~Statement()
{
    release();
}

bool Statement::stale(const Database &db) const
{
    // Usable only on the same Database, connected and still in the generation noted at prepare;
    // otherwise Query::ensurePrepared() compiles again.
    return !m_stmt || m_db != &db || m_generation != db.generation() || !db.connected();
}

void Statement::release()
{
    // close() and free() talk to the server and give up the interface when they succeed. Without
    // the live connection, or after a failure, release() drops the reference on this side instead;
    // doing both after a success would release it twice.
    const bool alive = m_db && m_db->connected() && m_generation == m_db->generation();
    fb::Status st;
    if (m_cursor) {
        if (alive)
            m_cursor->close(&st);
        if (!alive || st.failed())
            m_cursor->release();
        m_cursor = nullptr;
        // A failed cursor close must not be read as a failure of free() below.
        st.clear();
    }
    if (m_stmt) {
        if (alive)
            m_stmt->free(&st);
        if (!alive || st.failed())
            m_stmt->release();
        m_stmt = nullptr;
    }
    if (m_inMeta) {
        m_inMeta->release();
        m_inMeta = nullptr;
    }
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    m_inputs.clear();
    m_outputs.clear();
    m_text.clear();
    m_failed = false;
    // A released statement may outlive its database; nothing of it points there any more.
    m_db = nullptr;
}

void Statement::describe(IMessageMetadata *meta, std::vector<Column> &cols, bool output)
{
    fb::Status st;
    unsigned n = meta->getCount(&st);
    st.check(m_original);
    cols.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        Column &c = cols[i];
        // The low bit of the engine's type code tells nullability; unless it is cleared, the SQL_
        // constants would not match for nullable columns.
        c.sqlType = meta->getType(&st, i) & ~1u;
        c.subType = meta->getSubType(&st, i);
        c.scale = meta->getScale(&st, i);
        c.length = meta->getLength(&st, i);
        c.charSet = meta->getCharSet(&st, i);
        c.offset = meta->getOffset(&st, i);
        c.nullOffset = meta->getNullOffset(&st, i);
        c.nullable = meta->isNullable(&st, i);
        if (output) {
            c.name = QString::fromUtf8(meta->getAlias(&st, i));
            c.relation = QString::fromUtf8(meta->getRelation(&st, i));
            c.origin = QString::fromUtf8(meta->getField(&st, i));
        }
        st.check(m_original);
        c.type = typeOf(c);
        // Text size is counted in characters; for integers it is the number of decimal digits that
        // always fit: 4, 9 and 18 for 16, 32 and 64 bits.
        if (c.sqlType == SQL_TEXT || c.sqlType == SQL_VARYING)
            c.size = int(c.length / bytesPerChar(c.charSet));
        else if (c.sqlType == SQL_SHORT)
            c.size = 4;
        else if (c.sqlType == SQL_LONG)
            c.size = 9;
        else if (c.sqlType == SQL_INT64)
            c.size = 18;
    }
    if (output) {
        // Equal names in one result (a join's two NOME) get suffixes, as the screens expect.
        for (unsigned i = 0; i < n; ++i) {
            if (cols[i].name.isEmpty())
                cols[i].name = QStringLiteral("F_%1").arg(i + 1);
            // Three columns called NOME become NOME, NOME_1 and NOME_1_2: the third is first
            // renamed NOME_1, meets the second, and gets the next suffix on top.
            int suffix = 1;
            for (unsigned j = 0; j < i; ++j) {
                if (cols[j].name.compare(cols[i].name, Qt::CaseInsensitive) == 0) {
                    cols[i].name = cols[i].name + QStringLiteral("_%1").arg(suffix++);
                    // The loop's increment wraps this to 0, so the new name is compared with all
                    // earlier names again.
                    j = unsigned(-1);
                }
            }
        }
    }
}

void Statement::prepare(Transaction &tr, const QString &sql, const QString &original)
{
    // The object can be prepared again: what it held is freed first, and a failed compile leaves
    // m_stmt null, which stale() reports.
    release();
    m_original = original;
    ContagemDeComandos::registraPreparo(original);
    Database &db = tr.database();
    IAttachment *att = db.attachment();
    QByteArray text = sql.toUtf8();
    fb::Status st;
    // Prefetching brings the type and metadata along with the prepare and spares the calls below
    // their own round trips.
    IStatement *stmt = att->prepare(&st, tr.handle(), unsigned(text.size()), text.constData(), unsigned(db.dialect()),
                                    IStatement::PREPARE_PREFETCH_METADATA);
    st.check(original);
    // Stored before the remaining steps, so that if one of them throws, release() still frees it.
    m_stmt = stmt;
    m_db = &db;
    m_text = sql;
    m_generation = db.generation();
    if (db.trace())
        qDebug().noquote() << "[" << db.name() << "] prepare:" << original;
    switch (stmt->getType(&st)) {
    case isc_info_sql_stmt_select: m_kind = Kind::Select; break;
    case isc_info_sql_stmt_select_for_upd: m_kind = Kind::SelectForUpdate; break;
    case isc_info_sql_stmt_insert: m_kind = Kind::Insert; break;
    case isc_info_sql_stmt_update: m_kind = Kind::Update; break;
    case isc_info_sql_stmt_delete: m_kind = Kind::Delete; break;
    case isc_info_sql_stmt_exec_procedure: m_kind = Kind::ExecProcedure; break;
    case isc_info_sql_stmt_ddl: m_kind = Kind::Ddl; break;
    default: m_kind = Kind::Other; break;
    }
    m_inMeta = stmt->getInputMetadata(&st);
    st.check(original);
    m_outMeta = stmt->getOutputMetadata(&st);
    st.check(original);
    describe(m_inMeta, m_inputs, false);
    describe(m_outMeta, m_outputs, true);
    m_inBuf.assign(m_inMeta->getMessageLength(&st), 0);
    m_outBuf.assign(m_outMeta->getMessageLength(&st), 0);
    st.check(original);
    // The zero-filled buffer would otherwise say "not null" for each input, so parameters not yet
    // bound are marked NULL.
    for (const Column &c : m_inputs)
        store<std::int16_t>(m_inBuf.data() + c.nullOffset, -1);
}

// Writes one value into the input message, converted to the column's type; index counts markers
// from 0, and at() throws beyond the last. The buffer is reused between runs, so the null flag is
// written each time as well.
void Statement::setInput(unsigned index, const QVariant &value, Transaction &tr)
{
    const Column &c = m_inputs.at(index);
    unsigned char *data = m_inBuf.data() + c.offset;
    unsigned char *null = m_inBuf.data() + c.nullOffset;
    if (!value.isValid()) {
        store<std::int16_t>(null, -1);
        return;
    }
    // Empty text bound to a non-text parameter is NULL, as an empty edit box means no value.
    if (value.typeId() == QMetaType::QString && c.sqlType != SQL_TEXT && c.sqlType != SQL_VARYING
        && c.sqlType != SQL_BLOB && value.toString().trimmed().isEmpty()) {
        store<std::int16_t>(null, -1);
        return;
    }
    // Set first; the date and time cases put -1 back when the value yields no valid date or time.
    store<std::int16_t>(null, 0);
    switch (c.sqlType) {
    case SQL_TEXT:
    case SQL_VARYING: {
        QByteArray bytes = c.charSet == charsetOctets ? Convert::toBytes(value) : Convert::toString(value).toUtf8();
        // The limit is in bytes. With a length of 4, "ABC" followed by two blanks loses one blank
        // and fits, while "ABCDE" is refused.
        if (unsigned(bytes.size()) > c.length) {
            // Trailing blanks never make a value too long.
            while (unsigned(bytes.size()) > c.length && bytes.endsWith(' '))
                bytes.chop(1);
            if (unsigned(bytes.size()) > c.length)
                truncation(QStringLiteral("string right truncation\r\nexpected length %1, actual %2")
                               .arg(c.length / bytesPerChar(c.charSet))
                               .arg(Convert::toString(value).size()));
        }
        if (c.sqlType == SQL_VARYING) {
            store<std::uint16_t>(data, std::uint16_t(bytes.size()));
            std::memcpy(data + 2, bytes.constData(), size_t(bytes.size()));
        } else {
            // CHAR has no length prefix: the rest of the slot is filled with blanks, or bytes of
            // an earlier value would remain.
            std::memset(data, ' ', c.length);
            std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        }
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        std::int64_t scaled;
        if (c.scale < 0) {
            // With a scale of -2, 12.5 goes out as 1250.
            scaled = Convert::toDecimal(value, -c.scale).toScaled(-c.scale);
        } else if (value.typeId() == QMetaType::Double) {
            // A double rounds halves away from zero and a Decimal to the even neighbour: 2.5
            // becomes 3 here and 2 below.
            scaled = std::int64_t(std::llround(value.toDouble()));
        } else if (value.metaType() == QMetaType::fromType<Decimal>()) {
            scaled = value.value<Decimal>().rounded(0, Decimal::Rounding::HalfEven).toInt64();
        } else if (value.typeId() == QMetaType::QString) {
            QString s = value.toString().trimmed();
            bool ok = false;
            // Plain digits are read straight as 64 bits; text such as "12,5" fails here and goes
            // through Decimal, giving 12.
            scaled = s.toLongLong(&ok);
            if (!ok)
                scaled = Convert::toDecimal(value).rounded(0, Decimal::Rounding::HalfEven).toInt64();
        } else {
            scaled = Convert::toInt64(value);
        }
        if (c.sqlType == SQL_SHORT) {
            // Checked before narrowing: 40000 cast to 16 bits would be stored as -25536.
            if (scaled < INT16_MIN || scaled > INT16_MAX)
                truncation(QStringLiteral("numeric value is out of range"));
            store<std::int16_t>(data, std::int16_t(scaled));
        } else if (c.sqlType == SQL_LONG) {
            if (scaled < INT32_MIN || scaled > INT32_MAX)
                truncation(QStringLiteral("numeric value is out of range"));
            store<std::int32_t>(data, std::int32_t(scaled));
        } else {
            store<std::int64_t>(data, scaled);
        }
        break;
    }
    case SQL_FLOAT: store<float>(data, float(Convert::toDouble(value))); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: store<double>(data, Convert::toDouble(value)); break;
    case SQL_TYPE_DATE: {
        QDate d = Convert::toDate(value);
        if (!d.isValid()) {
            store<std::int16_t>(null, -1);
            break;
        }
        // 17/11/1858 is stored as 0 and the next day as 1; earlier dates are negative.
        store<ISC_DATE>(data, ISC_DATE(d.toJulianDay() - jdOffset));
        break;
    }
    case SQL_TYPE_TIME: {
        QTime t = Convert::toTime(value);
        if (!t.isValid()) {
            store<std::int16_t>(null, -1);
            break;
        }
        store<ISC_TIME>(data, encodeTime(t));
        break;
    }
    case SQL_TIMESTAMP: {
        QDateTime dt = Convert::toDateTime(value);
        if (!dt.isValid()) {
            store<std::int16_t>(null, -1);
            break;
        }
        ISC_TIMESTAMP ts;
        ts.timestamp_date = ISC_DATE(dt.date().toJulianDay() - jdOffset);
        ts.timestamp_time = encodeTime(dt.time());
        store<ISC_TIMESTAMP>(data, ts);
        break;
    }
    case SQL_BOOLEAN: *data = Convert::toBool(value) ? 1 : 0; break;
    case SQL_BLOB: {
        QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                    : Convert::toString(value).toUtf8();
        // The blob is written in this transaction before the statement runs, and the message
        // carries only its id.
        fb::Status st;
        ISC_QUAD id;
        IBlob *blob = tr.database().attachment()->createBlob(&st, tr.handle(), &id, 0, nullptr);
        st.check(m_original);
        // 70000 bytes go as segments of 32768, 32768 and 4464; empty content writes no segment and
        // gives an empty blob, not NULL.
        for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
            unsigned n = unsigned(std::min<qsizetype>(32768, bytes.size() - pos));
            blob->putSegment(&st, n, bytes.constData() + pos);
            if (st.failed()) {
                DbError e = fb::makeError(st.getErrors(), m_original);
                blob->release();
                throw e;
            }
        }
        blob->close(&st);
        st.check(m_original);
        store<ISC_QUAD>(data, id);
        break;
    }
    default:
        throw DataError(QStringLiteral("Tipo de parâmetro não suportado (%1)").arg(c.sqlType));
    }
}

void Statement::check(fb::Status &st)
{
    if (!st.failed())
        return;
    m_failed = true;
    try {
        // Thrown and caught here so that the database can be added to the exception object itself;
        // the bare throw below passes on that same object. The observer runs before it leaves,
        // while the caller has not yet rolled anything back.
        st.check(m_original);
    } catch (DbError &e) {
        e.setDatabase(m_db);
        if (m_db && e.isLockConflict())
            AvisaConflito(*m_db, e);
        throw;
    }
}

void DefineObservadorDeConflito(ObservadorDeConflito observador)
{
    std::shared_ptr<const ObservadorDeConflito> novo;
    if (observador)
        novo = std::make_shared<const ObservadorDeConflito>(std::move(observador));
    const std::lock_guard<std::mutex> trava(observadorMutex);
    observadorAtual = std::move(novo);
}

namespace {
// A count, not a flag, so that leaving an inner stretch does not end the outer one. Being per
// thread, it needs each object destroyed on the thread that made it.
thread_local int conflitosTratados = 0;
} // namespace

ConflitoTratadoAqui::ConflitoTratadoAqui()
{
    ++conflitosTratados;
}

ConflitoTratadoAqui::~ConflitoTratadoAqui()
{
    --conflitosTratados;
}

void AvisaConflito(Database &banco, const DbError &erro)
{
    // The observer's own statements run through check() as well; this flag stops a conflict among
    // them from calling it again without end.
    thread_local bool observando = false;
    if (observando || conflitosTratados > 0)
        return;
    std::shared_ptr<const ObservadorDeConflito> observador;
    {
        // The lock covers only the copy, so a slow observer does not hold up other threads, and
        // one that calls DefineObservadorDeConflito() does not block on itself.
        const std::lock_guard<std::mutex> trava(observadorMutex);
        observador = observadorAtual;
    }
    if (!observador)
        return;
    observando = true;
    try {
        (*observador)(banco, erro);
    } catch (...) {
    }
    // Reached even when the observer throws, thanks to the catch above; left set, the flag would
    // silence this thread for good.
    observando = false;
}

bool Statement::execute(Transaction &tr)
{
    fb::Status st;
    // Without output columns the engine is given neither layout nor buffer. The returned value
    // follows from this, not from whether a row matched.
    const bool hasOutput = !m_outputs.empty();
    if (m_db && m_db->trace())
        qDebug().noquote() << "[" << m_db->name() << "] execute:" << m_original;
    ContagemDeComandos::registra(m_original);
    m_stmt->execute(&st, tr.handle(), m_inMeta, m_inBuf.data(), hasOutput ? m_outMeta : nullptr,
                    hasOutput ? m_outBuf.data() : nullptr);
    check(st);
    if (!hasOutput)
        return false;
    // A RETURNING that matched no row leaves every output NULL.
    return true;
}

std::uint64_t Statement::affectedRows()
{
    fb::Status st;
    std::uint64_t n = m_stmt->getAffectedRecords(&st);
    st.check(m_original);
    return n;
}

void Statement::openCursor(Transaction &tr)
{
    // One cursor at a time: an earlier one would be lost when m_cursor is overwritten.
    closeCursor();
    fb::Status st;
    if (m_db && m_db->trace())
        qDebug().noquote() << "[" << m_db->name() << "] open:" << m_original;
    ContagemDeComandos::registra(m_original);
    // Passing m_outMeta fixes the row layout to the offsets describe() recorded, by which
    // outputValue() reads.
    m_cursor = m_stmt->openCursor(&st, tr.handle(), m_inMeta, m_inBuf.data(), m_outMeta, 0);
    check(st);
}

bool Statement::fetch()
{
    if (!m_cursor)
        return false;
    // The buffer holds one row, so values must be read before the next fetch.
    int r = m_cursor->fetchNext(&m_fetchStatus, m_outBuf.data());
    check(m_fetchStatus);
    // Any other result without an error is treated as the end: the cursor is closed at once and
    // later calls return false.
    if (r == IStatus::RESULT_OK)
        return true;
    closeCursor();
    return false;
}

void Statement::closeCursor()
{
    if (!m_cursor)
        return;
    // A failed close is not reported; the reference is dropped instead. Query's destructor comes
    // through here and must not throw.
    fb::Status st;
    m_cursor->close(&st);
    if (st.failed())
        m_cursor->release();
    m_cursor = nullptr;
}

bool Statement::outputNull(unsigned index) const
{
    const Column &c = m_outputs[index];
    return load<std::int16_t>(m_outBuf.data() + c.nullOffset) != 0;
}

QVariant Statement::outputValue(unsigned index, Transaction &tr) const
{
    // A NULL column leaves as an invalid QVariant, so its data bytes are not looked at. The
    // transaction is used for blobs alone, whose contents are fetched now rather than with the
    // row.
    if (outputNull(index))
        return {};
    const Column &c = m_outputs[index];
    if (c.sqlType == SQL_BLOB)
        return readBlob(tr, c, m_outBuf.data() + c.offset);
    return decodeValue(c, m_outBuf.data() + c.offset);
}
