#pragma once

// Pieces shared by the source files of Dataset and private to them.

#include "data/Dataset.h"
#include "data/DbError.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// Fetched rows are kept compact: per row a table of column offsets followed by the column
// bytes (text without its padding), decoded only when a value is read.
//
// Most datasets hold a row or a few (a header, a code looked up), and every open starts a new
// arena: its blocks start small and double up to a ceiling, and are not cleared, since a row
// writes every byte that is read back. A first block of the ceiling's size, cleared, cost each
// open a quarter of a megabyte of fresh pages.
class Dataset::Arena {
public:
    unsigned char *allocate(size_t n)
    {
        if (m_blocks.empty() || m_used + n > m_size) {
            const size_t proximo = m_blocks.empty() ? FirstBlockSize : std::min(m_size * 2, MaxBlockSize);
            m_size = std::max(proximo, n);
            m_blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(m_size));
            m_used = 0;
        }
        unsigned char *p = m_blocks.back().get() + m_used;
        m_used += (n + 7) & ~size_t(7);
        return p;
    }

private:
    static constexpr size_t FirstBlockSize = 4 * 1024;
    static constexpr size_t MaxBlockSize = 256 * 1024;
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
