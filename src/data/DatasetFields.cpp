// The field list and the values fields read and write: data columns, calculated and lookup
// fields.

#include "data/Dataset.h"

#include "data/DatasetInternal.h"
#include "data/DbError.h"

#include <ibase.h>

#include <type_traits>

using namespace DatasetDetail;

// Keeps a dataset's fields in two lists: one owns the Field objects across openings, the other is
// rebuilt by buildFields as the current columns followed by calculated and lookup fields. Reads
// choose their source by state: the edit buffer while editing, the stored row while browsing, or
// the row being computed in the CalcFields state. Computed values are made on first read and kept
// with their row, or remade in the buffer when a data field changes. An index counts columns for
// data fields but computed values for the other kinds, so the kind must be tested before indexing.
Field &Dataset::addField(const QString &name, FieldType type, int size)
{
    if (Field *f = findField(name))
        return *f;
    // While the dataset is open, findField sees only the current field list. A declared field that
    // the open statement does not return is found here instead of being added twice; the type and
    // size passed in are then ignored.
    for (auto &f : m_allFields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return *f;
    m_allFields.push_back(std::make_unique<Field>(this, name.toUpper(), type, size));
    return *m_allFields.back();
}

Field &Dataset::addCalculatedField(const QString &name, FieldType type, int size)
{
    // Computed fields get their index and their slot in each row's values from buildFields, so one
    // added to an open dataset would have neither.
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
    // The key lists are separated by semicolons and pair up by position: the first of keyFields,
    // read from this dataset, is sought in the first of lookupKeyFields.
    f.lookupDataset = &lookup;
    f.keyFields = keyFields;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = resultField;
    return f;
}

namespace {

// The length in UTF-16 units a name must have to equal `name` without case (-1: any), so that
// the rules naming a field for every row compare a few names, not every one of the list.
qsizetype lengthToMatch(QAnyStringView name)
{
    return name.visit([](auto s) -> qsizetype {
        using View = decltype(s);
        // UTF-16 and Latin-1 sizes are already the count wanted. "AÇÃO" in UTF-8 is 6 bytes but 4
        // units, so trusting its size would miss the field; -1 leaves the decision to the full
        // comparison.
        if constexpr (!std::is_same_v<View, QStringView> && !std::is_same_v<View, QLatin1StringView>) {
            // UTF-8: a byte is a unit only while the text is ASCII.
            for (auto c : s)
                if (static_cast<unsigned char>(c) >= 0x80)
                    return -1;
        }
        return s.size();
    });
}

} // namespace

Field *Dataset::findField(QAnyStringView name) const
{
    const qsizetype length = lengthToMatch(name);
    const auto matches = [&](const Field &f) {
        return (length < 0 || f.fieldName().size() == length)
            && QAnyStringView::compare(f.fieldName(), name, Qt::CaseInsensitive) == 0;
    };
    for (Field *f : m_fieldList)
        if (matches(*f))
            return f;
    // Only a closed dataset falls back to the declared fields, so they can be set up before
    // opening. Once open, a field absent from the result is not found.
    if (!active()) {
        for (const auto &f : m_allFields)
            if (matches(*f))
                return f.get();
    }
    return nullptr;
}

Field &Dataset::fieldByName(QAnyStringView name) const
{
    if (Field *f = findField(name))
        return *f;
    throw DataError(QStringLiteral("Campo '%1' não encontrado").arg(name.toString()));
}

void Dataset::buildFields()
{
    m_columns = m_stmt.outputs();
    // The write statements cache field indexes together with this number; raising it makes them
    // resolve their names again.
    ++m_fieldsGeneration;
    m_hasBlobs = false;
    for (const Column &c : m_columns)
        m_hasBlobs = m_hasBlobs || c.sqlType == SQL_BLOB;
    m_fieldList.clear();
    // -1 marks a field as not yet claimed by a column. One that stays unclaimed reads as null in
    // fieldValue.
    for (auto &f : m_allFields)
        if (f->kind() == Field::Kind::Data)
            f->setIndex(-1);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column &c = m_columns[i];
        Field *field = nullptr;
        // Claimed fields are passed over, so a second column of the same name gets a Field of its
        // own.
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
            // A field already typed follows the column's type and size, but its required flag
            // stays as it was set.
            field->m_type = c.type;
            field->m_size = c.size;
        }
        field->setIndex(int(i));
        // Firebird gives the scale as a power of ten: -2 for two decimals becomes 2.
        field->setScale(-c.scale);
        if (!c.relation.isEmpty())
            field->setOrigin(c.relation + u'.' + c.origin);
        // Data fields enter in column order, so m_fieldList[i] is the field of column i;
        // applyReturned depends on this.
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

QVariant Dataset::fieldValue(const Field &f) const
{
    if (!active() || f.index() < 0)
        return {};
    // Reading may compute and store the row's calculated values, which a const method could not do
    // otherwise.
    auto *self = const_cast<Dataset *>(this);
    if (f.kind() == Field::Kind::Data) {
        // This test comes first because computing replaces the state even during an edit:
        // m_calcFromBuffer then tells whether the buffer or row m_calcRow, which need not be the
        // cursor's, supplies the value.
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
    // Old values are kept for data fields only; a computed field gives its current value.
    if (f.kind() == Field::Kind::Data && isEditing())
        return m_old[size_t(f.index())];
    return fieldValue(f);
}

void Dataset::setFieldValue(Field &f, const QVariant &v)
{
    // A value set while computing goes straight to the target, with no validation, change event or
    // modified mark.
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
    // The value is stored before onValidate so that the handler can read it through the field. If
    // the handler throws, the previous value returns and the record is not marked modified.
    target[size_t(f.index())] = v;
    try {
        f.onValidate(f);
    } catch (...) {
        target[size_t(f.index())] = previous;
        throw;
    }
    m_modified = true;
    f.onChange(f);
    // This follows onChange so that the calculation sees what the handler changed. Setting a
    // computed field must not recalculate, because computeCalc starts by blanking them all.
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
    // Blanked first, so a field the handler leaves unassigned is null and does not keep an earlier
    // value.
    target.assign(size_t(m_calcCount), QVariant());
    if (m_calcCount == 0)
        return;
    // Saved in locals because a handler may read another row and enter here again; each level
    // restores its caller's state, on an exception too.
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
            // One null part is enough to skip the search: with keys A;B and B null, the result is
            // null.
            bool anyNull = false;
            for (const QVariant &k : keys)
                anyNull = anyNull || !k.isValid();
            target[size_t(f->index())] =
                anyNull ? QVariant() : f->lookupDataset->lookup(f->lookupKeyFields, keys, f->lookupResultField);
        }
        // Runs after the lookups so that the handler can use their results.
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
    // Filled apart from the row, so that if the calculation throws, the row stays uncomputed and
    // the next read tries again.
    auto values = std::make_unique<std::vector<QVariant>>();
    computeCalc(row, *values, false);
    // The row is indexed again, not reached through r: handlers run by the calculation could have
    // made m_rows grow and left r dangling.
    m_rows[size_t(row)].calc = std::move(values);
}

void Dataset::recalcBuffer()
{
    // With fromBuffer true, data values come from m_buf, so m_cur need not point at a stored row.
    if (m_calcCount > 0)
        computeCalc(m_cur, m_calcBuf, true);
}
