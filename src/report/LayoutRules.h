#pragma once

#include <QVariant>

#include <vector>

// The decisions of the layout that depend on nothing but numbers and keys, kept apart so
// that they can be checked case by case.
namespace LayoutRules {

// Group keys are compared as the values read: NULL equals only NULL; values of different
// types are equal when they print the same.
bool sameKey(const QVariant &a, const QVariant &b);

// Index of the outermost group whose key differs between the previous row and this one;
// every group inside it breaks too. -1 when no group breaks.
int firstBrokenGroup(const std::vector<QVariant> &previous, const std::vector<QVariant> &current);

// Whether a band of `height` placed at `y` ends at or above `limit` (all in mm). A tolerance
// of a thousandth of a millimetre absorbs rounding of summed heights.
bool fits(double y, double height, double limit);

// Whether a new page must start before a band: it does not fit, or it asks for a page of its
// own; never on a page that holds nothing but page furniture, where the band is placed as
// it comes (cut at the limit when taller than the page).
bool breaksBefore(double y, double height, double limit, bool pageHasBody, bool forceNewPage);

bool printsPageHeader(int pageNumber, bool printOnFirstPage);
bool printsPageFooter(bool lastPage, bool printOnLastPage);

} // namespace LayoutRules
