/*
 * Keeps rows in memory and walks them with a cursor that first() and next() leave on a row the
 * filter accepts, or past the end. The filter is consulted only during those moves, so a new
 * filter or master row takes effect from the next first().
 */
#include "report/MemoryRowSource.h"

#include "data/DbError.h"

MemoryRowSource::MemoryRowSource(const QStringList &columns)
{
    for (const QString &c : columns)
        addColumn(c);
}

int MemoryRowSource::addColumn(const QString &name, FieldType type, const QString &displayFormat)
{
    m_columns.push_back({name, type, displayFormat});
    int index = int(m_columns.size()) - 1;
    m_index.insert(name.toUpper(), index);
    return index;
}

void MemoryRowSource::addRow(const QVariantList &values)
{
    // Short rows are accepted: with 2 values in 3 columns, at() reads column 2 as an invalid
    // QVariant.
    if (values.size() > qsizetype(m_columns.size()))
        throw DataError(QStringLiteral("Linha com %1 valores numa tabela de %2 colunas.")
                            .arg(values.size())
                            .arg(m_columns.size()));
    m_rows.push_back(values);
}

QVariant MemoryRowSource::at(int row, int column) const
{
    const QVariantList &r = m_rows.at(size_t(row));
    return column < r.size() ? r.at(column) : QVariant();
}

void MemoryRowSource::first()
{
    m_current = 0;
    skipFiltered();
}

void MemoryRowSource::next()
{
    if (!eof()) {
        ++m_current;
        skipFiltered();
    }
}

void MemoryRowSource::skipFiltered()
{
    if (!m_filter)
        return;
    while (!eof() && !m_filter(*this, m_current))
        ++m_current;
}

QVariant MemoryRowSource::value(int index) const
{
    // This covers an empty table too, where position 0 is already the end.
    if (eof())
        return {};
    return at(m_current, index);
}
