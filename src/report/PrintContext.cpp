/*
 * Reads column values for the band being laid out, from the saved last row or the live source.
 */
#include "report/PrintContext.h"

#include "report/RowSource.h"

QVariant PrintContext::value(const QString &field) const
{
    if (!m_source)
        return {};
    return valueAt(m_source->fieldIndex(field));
}

QVariant PrintContext::valueAt(int index) const
{
    // A negative index turns huge as size_t, so it goes to the source.
    if (m_useLastRow && size_t(index) < m_lastRow.size())
        return m_lastRow[size_t(index)];
    return m_source->value(index);
}
