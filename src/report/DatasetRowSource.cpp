/*
 * Lets report bands read a Dataset through the row interface. It moves the dataset's own cursor,
 * so other code that moves the dataset moves the report as well. Start each run with first(),
 * which also drops the cached name index.
 */
#include "report/DatasetRowSource.h"

#include "data/Dataset.h"
#include "data/Field.h"

DatasetRowSource::DatasetRowSource(Dataset &dataset) : m_dataset(dataset) {}

void DatasetRowSource::first()
{
    if (!m_dataset.active())
        m_dataset.open();
    else
        m_dataset.first();
    m_index.clear();
}

void DatasetRowSource::next()
{
    m_dataset.next();
}

bool DatasetRowSource::eof() const
{
    return !m_dataset.active() || m_dataset.eof();
}

const std::vector<Field *> &DatasetRowSource::fields() const
{
    return m_dataset.fields();
}

// The field list changes when the dataset is reopened with another statement, so the name
// index is built again for every run of the band.
void DatasetRowSource::mapFields() const
{
    if (!m_index.isEmpty())
        return;
    const auto &list = fields();
    // Upper-case keys make lookups ignore case. When two fields share a name, the later one
    // replaces the earlier in the hash.
    for (int i = 0; i < int(list.size()); ++i)
        m_index.insert(list[size_t(i)]->fieldName().toUpper(), i);
}

int DatasetRowSource::fieldCount() const
{
    return int(fields().size());
}

int DatasetRowSource::indexOf(const QString &name) const
{
    mapFields();
    return m_index.value(name.toUpper(), -1);
}

QString DatasetRowSource::fieldName(int index) const
{
    return fields().at(size_t(index))->fieldName();
}

QVariant DatasetRowSource::value(int index) const
{
    // Without a record the result is an invalid QVariant; with one, at() throws for an index out
    // of range, such as the -1 of an unknown name.
    if (!m_dataset.active() || m_dataset.isEmpty())
        return {};
    return fields().at(size_t(index))->value();
}

FieldType DatasetRowSource::fieldType(int index) const
{
    return fields().at(size_t(index))->dataType();
}

QString DatasetRowSource::displayFormat(int index) const
{
    return fields().at(size_t(index))->displayFormat();
}
