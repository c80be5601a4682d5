/*
 * Decides group breaks, page breaks and page furniture from the arguments alone, keeping no state
 * between calls. Page breaks rest on fits() and group breaks on sameKey(), so changing either
 * comparison moves breaks throughout a report.
 */
#include "report/LayoutRules.h"

#include "data/FieldType.h"

namespace LayoutRules {

bool sameKey(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    if (a.metaType() == b.metaType() && a.metaType().id() == QMetaType::QString)
        return a.toString() == b.toString();
    return Convert::toString(a) == Convert::toString(b);
}

int firstBrokenGroup(const std::vector<QVariant> &previous, const std::vector<QVariant> &current)
{
    // Only positions present in both lists are compared, so an empty list gives -1. Keys {1, 4, 9}
    // followed by {1, 5, 9} give 1.
    size_t n = std::min(previous.size(), current.size());
    for (size_t i = 0; i < n; ++i)
        if (!sameKey(previous[i], current[i]))
            return int(i);
    return -1;
}

bool fits(double y, double height, double limit)
{
    // With y 270 and limit 280, a height of 10 fits and 10.002 does not.
    return y + height <= limit + 0.001;
}

bool breaksBefore(double y, double height, double limit, bool pageHasBody, bool forceNewPage)
{
    if (!pageHasBody)
        return false;
    return forceNewPage || !fits(y, height, limit);
}

bool printsPageHeader(int pageNumber, bool printOnFirstPage)
{
    return pageNumber > 1 || printOnFirstPage;
}

bool printsPageFooter(bool lastPage, bool printOnLastPage)
{
    return !lastPage || printOnLastPage;
}

} // namespace LayoutRules
