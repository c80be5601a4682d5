#pragma once

// Pieces shared by the source files of Dataset and private to them.

#include "data/Dataset.h"
#include "data/DbError.h"

#include <cstdint>
#include <memory>
#include <vector>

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

namespace DatasetDetail {

// The transaction a dataset is bound to; a dataset kept past it cannot read or write any more.
inline Transaction &viva(Transaction *tr)
{
    if (!tr)
        throw DataError(QStringLiteral("Conjunto de dados sem transação: a transação já foi destruída"));
    return *tr;
}

// Offset of a NULL column in a stored row.
constexpr std::uint32_t NullOffset = 0xFFFFFFFFu;

inline QStringList splitFields(const QString &fields)
{
    QStringList out;
    for (const QString &f : fields.split(u';', Qt::SkipEmptyParts))
        out << f.trimmed();
    return out;
}

inline bool valuesEqual(const QVariant &a, const QVariant &b, FieldType type, Dataset::LocateOptions opt)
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

} // namespace DatasetDetail
