// The row buffer and the cursor: rows fetched and stored as they are needed, moves, locate,
// lookup and bookmarks.

#include "data/Dataset.h"

#include "data/DatasetInternal.h"
#include "data/DbError.h"

#include <ibase.h>

#include <cstring>

using namespace DatasetDetail;

// Rows are read from the open cursor one at a time and kept in m_rows, either packed as raw column
// bytes in an arena or, when the result has blobs, decoded at once into values; rowValue hides the
// difference. m_cur is an index into m_rows, -1 when no row is current. The moving methods share
// one order: settle a pending edit, run beforeScroll, update m_cur and the m_bof and m_eof flags,
// run afterScroll, and finally call notifyDetails. Searching by lookup and taking a bookmark leave
// the cursor where it is.
void Dataset::clearRows()
{
    // The rows go before the arena because their raw pointers point into it. m_nextId is not reset
    // here, so rows read afterwards get new ids.
    m_rows.clear();
    m_arena = std::make_unique<Arena>();
    m_cur = -1;
}

bool Dataset::fetchOne()
{
    if (!m_stmt.cursorOpen())
        return false;
    if (!m_stmt.fetch()) {
        // With the cursor exhausted there is nothing left for a hard commit to read first, so the
        // dataset detaches itself from the transaction.
        m_tr->detachClient(this);
        return false;
    }
    storeFetched();
    return true;
}

void Dataset::storeFetched()
{
    Row row;
    row.id = m_nextId++;
    // With blobs in the result each value is fetched now, through the transaction, and the row
    // owns its decoded values instead of pointing into the arena.
    if (m_hasBlobs) {
        auto values = std::make_unique<std::vector<QVariant>>(m_columns.size());
        for (size_t i = 0; i < m_columns.size(); ++i)
            (*values)[i] = m_stmt.outputValue(unsigned(i), viva(m_tr));
        row.values = std::move(values);
        m_rows.push_back(std::move(row));
        return;
    }
    const unsigned char *msg = m_stmt.outputMessage();
    const size_t n = m_columns.size();
    // A packed row starts with one 32-bit offset per column, followed by the data of the columns
    // that are not null. This first pass adds up an upper bound, counting CHAR at its full length;
    // the second pass may use less. A 4-byte column and a CHAR(5) holding "AB" reserve 8 + 4 + 2 +
    // 5 = 19 bytes and use 16: offsets 8 and 12, the number at 8, the text length at 12 and the
    // text at 14.
    size_t size = n * sizeof(std::uint32_t);
    for (size_t i = 0; i < n; ++i) {
        const Column &c = m_columns[i];
        if (m_stmt.outputNull(unsigned(i)))
            continue;
        if (c.sqlType == SQL_VARYING) {
            std::uint16_t len;
            std::memcpy(&len, msg + c.offset, 2);
            size += 2u + len;
        } else if (c.sqlType == SQL_TEXT) {
            size += 2u + c.length;
        } else {
            size += c.length;
        }
    }
    unsigned char *p = m_arena->allocate(size);
    auto *offsets = reinterpret_cast<std::uint32_t *>(p);
    std::uint32_t pos = std::uint32_t(n * sizeof(std::uint32_t));
    for (size_t i = 0; i < n; ++i) {
        const Column &c = m_columns[i];
        if (m_stmt.outputNull(unsigned(i))) {
            // A null column takes no data bytes; the marker in its offset is what rowValue tests.
            offsets[i] = NullOffset;
            continue;
        }
        offsets[i] = pos;
        const unsigned char *src = msg + c.offset;
        if (c.sqlType == SQL_VARYING) {
            std::uint16_t len;
            std::memcpy(&len, src, 2);
            std::memcpy(p + pos, src, 2u + len);
            pos += 2u + len;
        } else if (c.sqlType == SQL_TEXT) {
            // CHAR padding is dropped here; the value reads back trimmed as it would anyway.
            std::uint16_t len = std::uint16_t(c.length);
            while (len > 0 && src[len - 1] == ' ')
                --len;
            std::memcpy(p + pos, &len, 2);
            std::memcpy(p + pos + 2, src, len);
            pos += 2u + len;
        } else {
            std::memcpy(p + pos, src, c.length);
            pos += c.length;
        }
    }
    row.raw = p;
    m_rows.push_back(std::move(row));
}

// Reads until the row at `index` exists. False means a negative index or that the cursor ended
// first; the rows read on the way stay in m_rows either way.
bool Dataset::ensureRow(int index)
{
    if (index < 0)
        return false;
    while (int(m_rows.size()) <= index)
        if (!fetchOne())
            return false;
    return true;
}

void Dataset::fetchAll()
{
    while (fetchOne()) {
    }
}

// Reads at most `count` more rows and announces just those that came. With 50 rows kept, a count
// of 20 and only 7 left in the cursor, the signal covers 50 to 56.
void Dataset::fetchMore(int count)
{
    int first = int(m_rows.size());
    int target = first + count;
    // Views keep their own row count and take the new rows from these signals.
    int available = 0;
    while (int(m_rows.size()) < target && fetchOne())
        ++available;
    if (available > 0 && emitting()) {
        emit rowsAboutToBeInserted(first, first + available - 1);
        emit rowsInserted();
    }
}

QVariant Dataset::rowValue(const Row &row, int column) const
{
    // Decoded values win over the packed bytes: a posted row keeps its raw pointer but is read
    // from the values the post stored.
    if (row.values)
        return (*row.values)[size_t(column)];
    if (!row.raw)
        return {};
    std::uint32_t off;
    std::memcpy(&off, row.raw + size_t(column) * sizeof(std::uint32_t), sizeof off);
    if (off == NullOffset)
        return {};
    const Column &c = m_columns[size_t(column)];
    // storeFetched wrote CHAR with a two-byte length in front, so it has to be decoded as VARCHAR;
    // the column's own type would take that length for text.
    if (c.sqlType == SQL_TEXT) {
        Column v = c;
        v.sqlType = SQL_VARYING;
        return decodeValue(v, row.raw + off);
    }
    return decodeValue(c, row.raw + off);
}

std::vector<QVariant> Dataset::rowValues(const Row &row) const
{
    std::vector<QVariant> out(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i)
        out[i] = rowValue(row, int(i));
    return out;
}

bool Dataset::isEmpty() const
{
    return m_rows.empty();
}

int Dataset::recordCount()
{
    if (!active())
        return 0;
    fetchAll();
    return int(m_rows.size());
}

// Sets only the position and tells the views. The flags, the scroll events and the details are
// left to the caller.
void Dataset::moveTo(int row)
{
    m_cur = row;
    if (emitting())
        emit currentRowChanged(m_cur);
}

// Settling the edit comes before beforeScroll, so a post that throws leaves the cursor unmoved. In
// an empty dataset both m_bof and m_eof end up true.
void Dataset::first()
{
    checkActive();
    checkBrowseMode();
    beforeScroll(*this);
    moveTo(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
    afterScroll(*this);
    notifyDetails();
}

void Dataset::last()
{
    checkActive();
    checkBrowseMode();
    beforeScroll(*this);
    int before = int(m_rows.size());
    fetchAll();
    // Views must hear of the new rows before moveTo names one of them as current.
    if (int(m_rows.size()) > before && emitting()) {
        emit rowsAboutToBeInserted(before, int(m_rows.size()) - 1);
        emit rowsInserted();
    }
    moveTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
    afterScroll(*this);
    notifyDetails();
}

// Returns the signed number of rows really moved, which is smaller than asked when an end is met.
// From index 2 of 5 rows, moveBy(3) reaches index 4, fails to get index 5, sets m_eof and returns
// 2. From index 1, moveBy(-3) stops at index 0, sets m_bof and returns -1. The flag is set only by
// trying to pass the end, so a loop on next() until eof() still visits the last row.
int Dataset::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    beforeScroll(*this);
    if ((distance > 0 && m_eof) || (distance < 0 && m_bof) || distance == 0)
        return 0;
    m_bof = m_eof = false;
    int moved = 0;
    int before = int(m_rows.size());
    if (distance > 0) {
        while (moved < distance) {
            if (!ensureRow(m_cur + moved + 1)) {
                m_eof = true;
                break;
            }
            ++moved;
        }
        if (int(m_rows.size()) > before && emitting()) {
            emit rowsAboutToBeInserted(before, int(m_rows.size()) - 1);
            emit rowsInserted();
        }
    } else {
        while (moved > distance) {
            if (m_cur + moved - 1 < 0) {
                m_bof = true;
                break;
            }
            --moved;
        }
    }
    if (moved != 0)
        moveTo(m_cur + moved);
    afterScroll(*this);
    if (moved != 0)
        notifyDetails();
    return moved;
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

void Dataset::setRecNo(int n)
{
    checkActive();
    // Leaving an unchanged new record removes it and shifts the rows below; the target is
    // counted on the rows as they are after that.
    if (isEditing() && !(n - 1 == m_cur))
        checkBrowseMode();
    // The number is clamped to the rows there are: 0 becomes 1, and 1000 in a result of 30 rows
    // becomes 30. In an empty dataset it becomes 0, which matches m_cur at -1, and the method
    // returns without events.
    if (n < 1)
        n = 1;
    ensureRow(n - 1);
    n = std::min(n, int(m_rows.size()));
    if (n - 1 == m_cur)
        return;
    checkBrowseMode();
    beforeScroll(*this);
    moveTo(n - 1);
    m_bof = m_eof = false;
    afterScroll(*this);
    notifyDetails();
}

// Compares row by row in memory, after reading the whole result. An unknown field name throws
// before any row is read. A key field without a matching entry in `values` is compared with an
// empty QVariant. Without a match the position and its flags stay as they were, though a pending
// edit has already been posted or cancelled.
bool Dataset::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    QStringList names = splitFields(fields);
    std::vector<Field *> fs;
    for (const QString &n : names)
        fs.push_back(&fieldByName(n));
    fetchAll();
    for (int r = 0; r < int(m_rows.size()); ++r) {
        bool match = true;
        for (size_t k = 0; k < fs.size() && match; ++k)
            match = valuesEqual(valueAt(r, *fs[k]), k < size_t(values.size()) ? values[int(k)] : QVariant(),
                                fs[k]->dataType(), options);
        if (match) {
            beforeScroll(*this);
            moveTo(r);
            m_bof = m_eof = false;
            afterScroll(*this);
            notifyDetails();
            return true;
        }
    }
    return false;
}

// Unlike locate, it does not settle a pending edit or fire scroll events, so it can run while this
// dataset is being edited; the current row is then compared with its edited values. A closed
// dataset gives an invalid value instead of throwing.
QVariant Dataset::lookup(const QString &keyFields, const QVariantList &values, const QString &resultField)
{
    if (!active())
        return {};
    QStringList names = splitFields(keyFields);
    std::vector<Field *> fs;
    for (const QString &n : names)
        fs.push_back(&fieldByName(n));
    Field &result = fieldByName(resultField);
    fetchAll();
    for (int r = 0; r < int(m_rows.size()); ++r) {
        bool match = true;
        for (size_t k = 0; k < fs.size() && match; ++k)
            match = valuesEqual(valueAt(r, *fs[k]), k < size_t(values.size()) ? values[int(k)] : QVariant(),
                                fs[k]->dataType(), {});
        if (match)
            return valueAt(r, result);
    }
    return {};
}

Dataset::Bookmark Dataset::bookmark() const
{
    // 0 stands for no current row. Ids start at 1, so it matches no stored row.
    return m_cur >= 0 ? m_rows[size_t(m_cur)].id : 0;
}

bool Dataset::bookmarkValid(Bookmark b) const
{
    for (const Row &r : m_rows)
        if (r.id == b)
            return true;
    return false;
}

// Ids are given when a row is stored, so searching the rows already read is enough and nothing is
// fetched. An unknown bookmark throws before any event runs.
void Dataset::gotoBookmark(Bookmark b)
{
    checkActive();
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (m_rows[size_t(r)].id == b) {
            checkBrowseMode();
            beforeScroll(*this);
            moveTo(r);
            m_bof = m_eof = false;
            afterScroll(*this);
            notifyDetails();
            return;
        }
    }
    throw DataError(QStringLiteral("Registro não encontrado"));
}
