#include "data/Dataset.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"

#include <ibase.h>

#include <cstring>

// Fetched rows are kept compact: per row a table of column offsets followed by the column
// bytes (text without its padding), decoded only when a value is read.
class Dataset::Arena {
public:
    unsigned char *allocate(size_t n)
    {
        if (m_blocks.empty() || m_used + n > m_size) {
            m_size = std::max<size_t>(BlockSize, n);
            m_blocks.push_back(std::make_unique<unsigned char[]>(m_size));
            m_used = 0;
        }
        unsigned char *p = m_blocks.back().get() + m_used;
        m_used += (n + 7) & ~size_t(7);
        return p;
    }

private:
    static constexpr size_t BlockSize = 256 * 1024;
    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    size_t m_used = 0;
    size_t m_size = 0;
};

namespace {

constexpr std::uint32_t NullOffset = 0xFFFFFFFFu;

QStringList splitFields(const QString &fields)
{
    QStringList out;
    for (const QString &f : fields.split(u';', Qt::SkipEmptyParts))
        out << f.trimmed();
    return out;
}

bool valuesEqual(const QVariant &a, const QVariant &b, FieldType type, Dataset::LocateOptions opt)
{
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && !b.isValid();
    if (isTextType(type) || type == FieldType::Unknown) {
        QString x = Convert::toString(a);
        QString y = Convert::toString(b);
        Qt::CaseSensitivity cs = opt.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return opt.partialKey ? x.startsWith(y, cs) : x.compare(y, cs) == 0;
    }
    if (isNumericType(type))
        return Convert::toDecimal(a) == Convert::toDecimal(b);
    QVariant bt = Convert::toType(b, type);
    return Convert::toType(a, type) == bt;
}

} // namespace

Dataset::Dataset(Transaction &tr, QObject *parent) : QObject(parent), m_tr(&tr), m_arena(std::make_unique<Arena>())
{
}

Dataset::Dataset(Database &db, QObject *parent) : Dataset(db.defaultTransaction(), parent) {}

Dataset::~Dataset()
{
    if (m_master)
        m_master->m_details.erase(std::remove(m_master->m_details.begin(), m_master->m_details.end(), this),
                                  m_master->m_details.end());
    for (Dataset *d : m_details)
        d->m_master = nullptr;
    m_stmt.closeCursor();
    if (m_tr)
        m_tr->detachClient(this);
}

Database &Dataset::database() const
{
    return m_tr->database();
}

void Dataset::setTransaction(Transaction &tr)
{
    close();
    m_stmt.release();
    m_writes.clear();
    m_genQuery.reset();
    m_preparedFor.clear();
    m_tr = &tr;
}

void Dataset::setTable(const QString &table, const QString &keyFields)
{
    m_table = table;
    setKeyFields(keyFields);
    m_tableColumns.clear();
}

void Dataset::setKeyFields(const QString &fields)
{
    m_keyFields = splitFields(fields);
}

Params &Dataset::params()
{
    if (m_selectSql.join(QString()).trimmed().isEmpty() && !m_table.isEmpty())
        m_selectSql = QStringList{QStringLiteral("SELECT * FROM ") + m_table};
    QString text = m_selectSql.join(u'\n');
    if (text != m_parsedFor) {
        m_parsed = parseNamedParams(text, m_paramCheck);
        m_params.setNames(m_parsed.markers);
        m_parsedFor = text;
    }
    return m_params;
}

void Dataset::setGenerator(const QString &field, const QString &generator, int increment)
{
    m_genField = field;
    m_generator = generator;
    m_genIncrement = increment;
}

void Dataset::setMaster(Dataset *master)
{
    if (m_master)
        m_master->m_details.erase(std::remove(m_master->m_details.begin(), m_master->m_details.end(), this),
                                  m_master->m_details.end());
    m_master = master;
    if (master)
        master->m_details.push_back(this);
}

// ---------------------------------------------------------------- fields

Field &Dataset::addField(const QString &name, FieldType type, int size)
{
    if (Field *f = findField(name))
        return *f;
    for (auto &f : m_allFields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return *f;
    m_allFields.push_back(std::make_unique<Field>(this, name.toUpper(), type, size));
    return *m_allFields.back();
}

Field &Dataset::addCalculatedField(const QString &name, FieldType type, int size)
{
    if (active())
        throw DataError(QStringLiteral("Campos calculados são declarados com o conjunto de dados fechado"));
    m_allFields.push_back(std::make_unique<Field>(this, name.toUpper(), type, size, Field::Kind::Calculated));
    return *m_allFields.back();
}

Field &Dataset::addLookupField(const QString &name, FieldType type, int size, Dataset &lookup,
                               const QString &keyFields, const QString &lookupKeyFields, const QString &resultField)
{
    if (active())
        throw DataError(QStringLiteral("Campos de consulta são declarados com o conjunto de dados fechado"));
    m_allFields.push_back(std::make_unique<Field>(this, name.toUpper(), type, size, Field::Kind::Lookup));
    Field &f = *m_allFields.back();
    f.lookupDataset = &lookup;
    f.keyFields = keyFields;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = resultField;
    return f;
}

Field *Dataset::findField(const QString &name) const
{
    for (Field *f : m_fieldList)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    if (!active()) {
        for (const auto &f : m_allFields)
            if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
                return f.get();
    }
    return nullptr;
}

Field &Dataset::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return *f;
    throw DataError(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

void Dataset::buildFields()
{
    m_columns = m_stmt.outputs();
    m_hasBlobs = false;
    for (const Column &c : m_columns)
        m_hasBlobs = m_hasBlobs || c.sqlType == SQL_BLOB;
    m_fieldList.clear();
    for (auto &f : m_allFields)
        if (f->kind() == Field::Kind::Data)
            f->setIndex(-1);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column &c = m_columns[i];
        Field *field = nullptr;
        for (auto &f : m_allFields)
            if (f->kind() == Field::Kind::Data && f->index() < 0
                && f->fieldName().compare(c.name, Qt::CaseInsensitive) == 0)
                field = f.get();
        if (!field) {
            m_allFields.push_back(std::make_unique<Field>(this, c.name, c.type, c.size));
            field = m_allFields.back().get();
            field->setRequired(!c.nullable && !c.relation.isEmpty());
        } else if (field->dataType() == FieldType::Unknown) {
            // A field declared before the first open takes the column's type.
            field->m_type = c.type;
            field->m_size = c.size;
            if (!c.nullable && !c.relation.isEmpty())
                field->setRequired(true);
        } else {
            field->m_type = c.type;
            field->m_size = c.size;
        }
        field->setIndex(int(i));
        field->setScale(-c.scale);
        if (!c.relation.isEmpty())
            field->setOrigin(c.relation + u'.' + c.origin);
        m_fieldList.push_back(field);
    }
    m_calcCount = 0;
    for (auto &f : m_allFields) {
        if (f->kind() != Field::Kind::Data) {
            f->setIndex(m_calcCount++);
            m_fieldList.push_back(f.get());
        }
    }
}

// ---------------------------------------------------------------- opening

void Dataset::prepareSelect()
{
    params();
    if (m_parsed.sql.trimmed().isEmpty())
        throw DataError(QStringLiteral("Conjunto de dados sem comando SQL"));
    if (m_preparedFor == m_parsedFor && !m_stmt.stale(database()))
        return;
    m_stmt.prepare(*m_tr, m_parsed.sql, m_parsedFor);
    m_preparedFor = m_parsedFor;
}

void Dataset::bindSelect()
{
    for (int i = 0; i < m_parsed.markers.size(); ++i) {
        const QString &name = m_parsed.markers[i];
        QVariant v = m_params.byName(name).value();
        if (m_master && m_master->active())
            if (Field *mf = m_master->findField(name))
                v = mf->value();
        m_stmt.setInput(unsigned(i), v, *m_tr);
    }
}

void Dataset::open()
{
    if (active())
        return;
    beforeOpen(*this);
    prepareSelect();
    bindSelect();
    if (m_stmt.kind() != Statement::Kind::Select && m_stmt.kind() != Statement::Kind::SelectForUpdate)
        throw DataError(QStringLiteral("O comando não retorna registros"));
    m_stmt.openCursor(*m_tr);
    m_tr->attachClient(this);
    buildFields();
    if (!m_table.isEmpty())
        generateTableInfo();
    clearRows();
    fetchOne();
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    m_modified = false;
    setState(State::Browse);
    if (emitting())
        emit reset();
    else
        m_pendingNotify = true;
    afterOpen(*this);
    afterScroll(*this);
    notifyDetails();
}

void Dataset::clearRows()
{
    m_rows.clear();
    m_arena = std::make_unique<Arena>();
    m_cur = -1;
}

void Dataset::close()
{
    if (!active())
        return;
    beforeClose(*this);
    m_stmt.closeCursor();
    m_tr->detachClient(this);
    clearRows();
    m_buf.clear();
    m_old.clear();
    m_calcBuf.clear();
    m_bof = m_eof = true;
    m_modified = false;
    setState(State::Inactive);
    if (emitting())
        emit reset();
    afterClose(*this);
    for (Dataset *d : m_details)
        d->close();
}

void Dataset::refresh()
{
    checkActive();
    beforeRefresh(*this);
    checkBrowseMode();
    QVariantList key;
    QString keyText = m_keyFields.join(u';');
    bool byKey = !m_keyFields.isEmpty() && m_cur >= 0;
    if (byKey)
        for (const QString &k : m_keyFields)
            key << fieldByName(k).value();
    int oldCur = m_cur;
    m_stmt.closeCursor();
    prepareSelect();
    bindSelect();
    m_stmt.openCursor(*m_tr);
    m_tr->attachClient(this);
    clearRows();
    fetchOne();
    m_cur = m_rows.empty() ? -1 : 0;
    if (byKey) {
        fetchAll();
        for (int r = 0; r < int(m_rows.size()); ++r) {
            bool match = true;
            for (int k = 0; k < m_keyFields.size() && match; ++k) {
                const Field &f = fieldByName(m_keyFields[k]);
                match = valuesEqual(rowValue(m_rows[size_t(r)], f.index()), key[k], f.dataType(), {});
            }
            if (match) {
                m_cur = r;
                break;
            }
        }
    } else if (oldCur > 0) {
        ensureRow(oldCur);
        m_cur = std::min(oldCur, int(m_rows.size()) - 1);
    }
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    if (emitting())
        emit reset();
    else
        m_pendingNotify = true;
    afterRefresh(*this);
    notifyDetails();
}

qint64 Dataset::execSql()
{
    Query q(*m_tr);
    q.setParamCheck(m_paramCheck);
    q.sql() = m_selectSql;
    for (const Param &p : params().list())
        if (q.params().find(p.name()))
            q.setParam(p.name(), p.value());
    return q.exec();
}

void Dataset::transactionEnding()
{
    // The cursor ends with the transaction: keep every row it still had.
    fetchAll();
    m_stmt.closeCursor();
    m_tr->detachClient(this);
}

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (emitting())
        emit stateChanged();
}

// ---------------------------------------------------------------- fetching

bool Dataset::fetchOne()
{
    if (!m_stmt.cursorOpen())
        return false;
    if (!m_stmt.fetch()) {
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
    if (m_hasBlobs) {
        auto values = std::make_unique<std::vector<QVariant>>(m_columns.size());
        for (size_t i = 0; i < m_columns.size(); ++i)
            (*values)[i] = m_stmt.outputValue(unsigned(i), *m_tr);
        row.values = std::move(values);
        m_rows.push_back(std::move(row));
        return;
    }
    const unsigned char *msg = m_stmt.outputMessage();
    const size_t n = m_columns.size();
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
    if (row.values)
        return (*row.values)[size_t(column)];
    if (!row.raw)
        return {};
    std::uint32_t off;
    std::memcpy(&off, row.raw + size_t(column) * sizeof(std::uint32_t), sizeof off);
    if (off == NullOffset)
        return {};
    const Column &c = m_columns[size_t(column)];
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

// ---------------------------------------------------------------- field values

QVariant Dataset::fieldValue(const Field &f) const
{
    if (!active() || f.index() < 0)
        return {};
    auto *self = const_cast<Dataset *>(this);
    if (f.kind() == Field::Kind::Data) {
        if (m_state == State::CalcFields)
            return m_calcFromBuffer ? m_buf[size_t(f.index())] : rowValue(m_rows[size_t(m_calcRow)], f.index());
        if (isEditing())
            return m_buf[size_t(f.index())];
        if (m_cur < 0)
            return {};
        return rowValue(m_rows[size_t(m_cur)], f.index());
    }
    if (m_state == State::CalcFields)
        return (*m_calcTarget)[size_t(f.index())];
    if (isEditing())
        return m_calcBuf.empty() ? QVariant() : m_calcBuf[size_t(f.index())];
    if (m_cur < 0)
        return {};
    self->ensureCalc(m_cur);
    return (*m_rows[size_t(m_cur)].calc)[size_t(f.index())];
}

QVariant Dataset::fieldOldValue(const Field &f) const
{
    if (f.kind() == Field::Kind::Data && isEditing())
        return m_old[size_t(f.index())];
    return fieldValue(f);
}

void Dataset::setFieldValue(Field &f, const QVariant &v)
{
    if (f.kind() != Field::Kind::Data && m_state == State::CalcFields) {
        (*m_calcTarget)[size_t(f.index())] = v;
        return;
    }
    if (!isEditing())
        throw DataError(QStringLiteral("Conjunto de dados não está em modo de edição ou inserção"));
    if (f.readOnly())
        throw DataError(QStringLiteral("O campo '%1' não pode ser modificado").arg(f.displayLabel()));
    std::vector<QVariant> &target = f.kind() == Field::Kind::Data ? m_buf : m_calcBuf;
    QVariant previous = target[size_t(f.index())];
    target[size_t(f.index())] = v;
    try {
        f.onValidate(f);
    } catch (...) {
        target[size_t(f.index())] = previous;
        throw;
    }
    m_modified = true;
    f.onChange(f);
    if (f.kind() == Field::Kind::Data)
        recalcBuffer();
    if (emitting() && m_cur >= 0)
        emit rowChanged(m_cur);
}

QVariant Dataset::valueAt(int row, const Field &f)
{
    if (row == m_cur && (isEditing()))
        return fieldValue(f);
    if (row < 0 || !ensureRow(row) || f.index() < 0)
        return {};
    if (f.kind() == Field::Kind::Data)
        return rowValue(m_rows[size_t(row)], f.index());
    ensureCalc(row);
    return (*m_rows[size_t(row)].calc)[size_t(f.index())];
}

void Dataset::computeCalc(int row, std::vector<QVariant> &target, bool fromBuffer)
{
    target.assign(size_t(m_calcCount), QVariant());
    if (m_calcCount == 0)
        return;
    State saved = m_state;
    int savedRow = m_calcRow;
    bool savedFrom = m_calcFromBuffer;
    std::vector<QVariant> *savedTarget = m_calcTarget;
    m_state = State::CalcFields;
    m_calcRow = row;
    m_calcFromBuffer = fromBuffer;
    m_calcTarget = &target;
    try {
        for (Field *f : m_fieldList) {
            if (!f->isLookup() || !f->lookupDataset)
                continue;
            QVariantList keys;
            for (const QString &k : splitFields(f->keyFields))
                keys << fieldByName(k).value();
            bool anyNull = false;
            for (const QVariant &k : keys)
                anyNull = anyNull || !k.isValid();
            target[size_t(f->index())] =
                anyNull ? QVariant() : f->lookupDataset->lookup(f->lookupKeyFields, keys, f->lookupResultField);
        }
        onCalcFields(*this);
    } catch (...) {
        m_state = saved;
        m_calcRow = savedRow;
        m_calcFromBuffer = savedFrom;
        m_calcTarget = savedTarget;
        throw;
    }
    m_state = saved;
    m_calcRow = savedRow;
    m_calcFromBuffer = savedFrom;
    m_calcTarget = savedTarget;
}

void Dataset::ensureCalc(int row)
{
    Row &r = m_rows[size_t(row)];
    if (r.calc)
        return;
    auto values = std::make_unique<std::vector<QVariant>>();
    computeCalc(row, *values, false);
    m_rows[size_t(row)].calc = std::move(values);
}

void Dataset::recalcBuffer()
{
    if (m_calcCount > 0)
        computeCalc(m_cur, m_calcBuf, true);
}

// ---------------------------------------------------------------- cursor

void Dataset::checkActive() const
{
    if (!active())
        throw DataError(QStringLiteral("Operação não permitida com o conjunto de dados fechado"));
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

void Dataset::moveTo(int row)
{
    m_cur = row;
    if (emitting())
        emit currentRowChanged(m_cur);
}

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
    return m_cur >= 0 ? m_rows[size_t(m_cur)].id : 0;
}

bool Dataset::bookmarkValid(Bookmark b) const
{
    for (const Row &r : m_rows)
        if (r.id == b)
            return true;
    return false;
}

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

// ---------------------------------------------------------------- editing

void Dataset::checkCanModify(const char *what) const
{
    checkActive();
    bool can = !m_readOnly;
    if (can && m_table.isEmpty()) {
        QString w = QString::fromLatin1(what);
        const QStringList &sql = w == u"insert" ? m_insertSql : w == u"edit" ? m_modifySql : m_deleteSql;
        can = !sql.join(QString()).trimmed().isEmpty();
    }
    if (!can)
        throw DataError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    emit updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::append()
{
    beginInsert(true);
}

void Dataset::insert()
{
    beginInsert(false);
}

void Dataset::beginInsert(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    checkCanModify("insert");
    beforeInsert(*this);
    beforeScroll(*this);
    if (atEnd) {
        int before = int(m_rows.size());
        fetchAll();
        if (int(m_rows.size()) > before && emitting()) {
            emit rowsAboutToBeInserted(before, int(m_rows.size()) - 1);
            emit rowsInserted();
        }
    }
    int pos = atEnd || m_cur < 0 ? int(m_rows.size()) : m_cur;
    Row row;
    row.id = m_nextId++;
    row.values = std::make_unique<std::vector<QVariant>>(m_columns.size());
    if (emitting())
        emit rowsAboutToBeInserted(pos, pos);
    m_rows.insert(m_rows.begin() + pos, std::move(row));
    if (emitting())
        emit rowsInserted();
    m_cur = pos;
    m_buf.assign(m_columns.size(), QVariant());
    m_old.assign(m_columns.size(), QVariant());
    m_calcBuf.assign(size_t(m_calcCount), QVariant());
    m_bof = m_eof = false;
    setState(State::Insert);
    try {
        newRecordValues();
        onNewRecord(*this);
    } catch (...) {
        m_rows.erase(m_rows.begin() + pos);
        m_cur = std::min(pos, int(m_rows.size()) - 1);
        setState(State::Browse);
        if (emitting())
            emit reset();
        throw;
    }
    m_modified = false;
    recalcBuffer();
    if (emitting())
        emit currentRowChanged(m_cur);
    afterInsert(*this);
    afterScroll(*this);
    notifyDetails();
}

void Dataset::newRecordValues()
{
    if (m_generator.isEmpty())
        return;
    Field *f = findField(m_genField);
    if (!f)
        return;
    const QString sql = QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(m_generator);
    if (!m_genQuery || &m_genQuery->transaction() != m_tr)
        m_genQuery = std::make_unique<Query>(*m_tr);
    if (m_genQuery->sqlText() != sql)
        m_genQuery->setSql(sql);
    qlonglong current = Convert::toInt64(m_genQuery->singleValue());
    m_buf[size_t(f->index())] = Convert::toType(current + m_genIncrement, f->dataType());
}

void Dataset::edit()
{
    if (isEditing())
        return;
    checkActive();
    if (m_rows.empty()) {
        insert();
        return;
    }
    checkCanModify("edit");
    beforeEdit(*this);
    m_buf = rowValues(m_rows[size_t(m_cur)]);
    m_old = m_buf;
    ensureCalc(m_cur);
    m_calcBuf = *m_rows[size_t(m_cur)].calc;
    m_modified = false;
    setState(State::Edit);
    if (emitting())
        emit rowChanged(m_cur);
    afterEdit(*this);
}

void Dataset::checkRequired()
{
    for (Field *f : m_fieldList) {
        if (f->kind() == Field::Kind::Data && f->required() && !f->readOnly() && !m_buf[size_t(f->index())].isValid())
            throw DataError(QStringLiteral("Campo '%1' deve possuir um valor").arg(f->displayLabel()));
    }
}

QVariant Dataset::paramValue(const QString &name) const
{
    if (name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive)) {
        if (Field *f = findField(name.mid(4)); f && f->kind() == Field::Kind::Data)
            return m_old[size_t(f->index())];
    }
    if (Field *f = findField(name)) {
        if (f->kind() == Field::Kind::Data)
            return m_buf[size_t(f->index())];
        return m_calcBuf.empty() ? QVariant() : m_calcBuf[size_t(f->index())];
    }
    if (const Param *p = m_params.find(name))
        return p->value();
    return {};
}

void Dataset::applyReturned(const Statement &stmt)
{
    const auto &outs = stmt.outputs();
    for (size_t i = 0; i < outs.size(); ++i) {
        Field *f = findField(outs[i].name);
        if (f && f->kind() == Field::Kind::Data)
            m_buf[size_t(f->index())] = Convert::toType(stmt.outputValue(unsigned(i), *m_tr), f->dataType());
    }
}

Dataset::PreparedWrite &Dataset::preparedWrite(const QString &text)
{
    auto &slot = m_writes[text];
    if (!slot) {
        slot = std::make_unique<PreparedWrite>();
        slot->parsed = parseNamedParams(text, m_paramCheck);
    }
    if (slot->stmt.stale(database()))
        slot->stmt.prepare(*m_tr, slot->parsed.sql, text);
    return *slot;
}

void Dataset::runWrite(const QStringList &sqlLines, bool isInsert)
{
    PreparedWrite &w = preparedWrite(sqlLines.join(u'\n'));
    for (int i = 0; i < w.parsed.markers.size(); ++i)
        w.stmt.setInput(unsigned(i), paramValue(w.parsed.markers[i]), *m_tr);
    if (w.stmt.execute(*m_tr))
        applyReturned(w.stmt);
    Q_UNUSED(isInsert);
}

void Dataset::generateTableInfo()
{
    if (!m_tableColumns.empty())
        return;
    Query q(*m_tr);
    q.setSql(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$COMPUTED_BLR FROM RDB$RELATION_FIELDS RF "
                            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                            "WHERE RF.RDB$RELATION_NAME = :T ORDER BY RF.RDB$FIELD_POSITION"));
    q.setParam(QStringLiteral("T"), m_table.toUpper());
    for (q.open(); !q.eof(); q.next())
        m_tableColumns.push_back({q.field(0).asString(), q.field(1).isNull()});
}

void Dataset::writeTable(bool isInsert)
{
    generateTableInfo();
    QStringList cols;
    QStringList returning;
    for (const TableColumn &tc : m_tableColumns) {
        Field *f = findField(tc.name);
        if (!f || f->kind() != Field::Kind::Data)
            continue;
        returning << tc.name;
        if (!tc.writable)
            continue;
        const QVariant &v = m_buf[size_t(f->index())];
        if (isInsert ? v.isValid() : !(v == m_old[size_t(f->index())] && v.isValid() == m_old[size_t(f->index())].isValid()))
            cols << tc.name;
    }
    QString quotedTable = m_table;
    QStringList lines;
    if (isInsert) {
        if (cols.isEmpty())
            lines << QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
        else {
            QStringList markers;
            for (const QString &c : cols)
                markers << u':' + c;
            lines << QStringLiteral("INSERT INTO %1 (%2)").arg(quotedTable, cols.join(QStringLiteral(", ")))
                  << QStringLiteral("VALUES (%1)").arg(markers.join(QStringLiteral(", ")));
        }
    } else {
        if (cols.isEmpty())
            return;
        QStringList sets;
        for (const QString &c : cols)
            sets << QStringLiteral("%1 = :%1").arg(c);
        lines << QStringLiteral("UPDATE %1 SET %2").arg(quotedTable, sets.join(QStringLiteral(", ")));
        QStringList where;
        for (const QString &k : m_keyFields)
            where << QStringLiteral("%1 = :OLD_%1").arg(k.toUpper());
        if (where.isEmpty())
            throw DataError(QStringLiteral("Tabela %1 sem campos chave").arg(m_table));
        lines << QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
    }
    if (!returning.isEmpty())
        lines << QStringLiteral("RETURNING ") + returning.join(QStringLiteral(", "));
    runWrite(lines, isInsert);
}

void Dataset::runRefreshStatement()
{
    if (m_refreshSql.join(QString()).trimmed().isEmpty())
        return;
    PreparedWrite &w = preparedWrite(m_refreshSql.join(u'\n'));
    for (int i = 0; i < w.parsed.markers.size(); ++i)
        w.stmt.setInput(unsigned(i), paramValue(w.parsed.markers[i]), *m_tr);
    w.stmt.openCursor(*m_tr);
    if (w.stmt.fetch())
        applyReturned(w.stmt);
    w.stmt.closeCursor();
}

void Dataset::post()
{
    if (!isEditing())
        return;
    emit updateRecord();
    beforePost(*this);
    checkRequired();
    const bool inserting = m_state == State::Insert;
    const QStringList &userSql = inserting ? m_insertSql : m_modifySql;
    if (!userSql.join(QString()).trimmed().isEmpty())
        runWrite(userSql, inserting);
    else if (!m_table.isEmpty())
        writeTable(inserting);
    else
        throw DataError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
    runRefreshStatement();
    Row &row = m_rows[size_t(m_cur)];
    row.values = std::make_unique<std::vector<QVariant>>(m_buf);
    row.calc.reset();
    m_posted.clear();
    for (const Field *f : m_fieldList)
        if (f->kind() == Field::Kind::Data)
            m_posted.insert(f->fieldName().toUpper(), m_buf[size_t(f->index())]);
    m_modified = false;
    setState(State::Browse);
    if (emitting())
        emit rowChanged(m_cur);
    if (m_commitAfterPost)
        m_tr->commitRetaining();
    afterPost(*this);
    notifyDetails();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    beforeCancel(*this);
    if (m_state == State::Insert) {
        int pos = m_cur;
        if (emitting())
            emit rowsAboutToBeRemoved(pos, pos);
        m_rows.erase(m_rows.begin() + pos);
        if (emitting())
            emit rowsRemoved();
        m_cur = m_rows.empty() ? -1 : std::min(pos, int(m_rows.size()) - 1);
        m_eof = m_rows.empty();
        m_bof = m_rows.empty() || m_cur == 0;
    }
    m_modified = false;
    setState(State::Browse);
    if (emitting()) {
        emit currentRowChanged(m_cur);
        if (m_cur >= 0)
            emit rowChanged(m_cur);
    }
    afterCancel(*this);
    notifyDetails();
}

void Dataset::remove()
{
    checkActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw DataError(QStringLiteral("Não é possível executar esta operação em um conjunto de dados vazio"));
    checkCanModify("delete");
    beforeDelete(*this);
    beforeScroll(*this);
    m_old = rowValues(m_rows[size_t(m_cur)]);
    m_buf = m_old;
    if (!m_deleteSql.join(QString()).trimmed().isEmpty()) {
        runWrite(m_deleteSql, false);
    } else if (!m_table.isEmpty()) {
        QStringList where;
        for (const QString &k : m_keyFields)
            where << QStringLiteral("%1 = :OLD_%1").arg(k.toUpper());
        if (where.isEmpty())
            throw DataError(QStringLiteral("Tabela %1 sem campos chave").arg(m_table));
        runWrite({QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where.join(QStringLiteral(" AND ")))}, false);
    }
    int pos = m_cur;
    if (emitting())
        emit rowsAboutToBeRemoved(pos, pos);
    m_rows.erase(m_rows.begin() + pos);
    if (emitting())
        emit rowsRemoved();
    if (pos >= int(m_rows.size()))
        ensureRow(pos);
    m_cur = m_rows.empty() ? -1 : std::min(pos, int(m_rows.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    setState(State::Browse);
    if (m_commitAfterPost)
        m_tr->commitRetaining();
    if (emitting())
        emit currentRowChanged(m_cur);
    afterDelete(*this);
    afterScroll(*this);
    notifyDetails();
}

// ---------------------------------------------------------------- notifications

void Dataset::enableControls()
{
    if (m_disabled > 0)
        --m_disabled;
    if (m_disabled == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        emit reset();
        notifyDetails();
    } else if (m_disabled == 0) {
        emit reset();
    }
}

void Dataset::notifyDetails()
{
    if (m_disabled > 0) {
        m_pendingNotify = true;
        return;
    }
    for (Dataset *d : m_details)
        d->masterChanged();
}

void Dataset::masterChanged()
{
    if (!active())
        return;
    checkBrowseMode();
    disableControls();
    try {
        m_stmt.closeCursor();
        prepareSelect();
        bindSelect();
        m_stmt.openCursor(*m_tr);
        m_tr->attachClient(this);
        clearRows();
        m_buf.clear();
        m_old.clear();
        fetchOne();
        m_cur = m_rows.empty() ? -1 : 0;
        m_bof = true;
        m_eof = m_rows.empty();
        m_modified = false;
        m_state = State::Browse;
        m_pendingNotify = true;
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
    afterScroll(*this);
}
