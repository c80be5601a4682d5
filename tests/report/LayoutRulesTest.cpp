/*
 * Checks the layout decisions as plain functions of their arguments, with no report or database
 * behind them: which group breaks between two rows, when a band starts a new page, and whether the
 * page header and footer print. The first two run through tables of cases, and a failure names the
 * case or its inputs.
 */
#include "report/LayoutRules.h"

#include "data/Decimal.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<QVariant>;

// Keys run from the outermost group inwards, and the result is the index of the outermost one that
// differs, or -1 for none. From {1, MED} to {2, MED} it is 0, though the inner key is equal.
TEST(LayoutRules, FirstBrokenGroup)
{
    const QVariant null;
    const struct {
        const char *name;
        Keys previous, current;
        int broken;
    } cases[] = {
        {"no groups", {}, {}, -1},
        {"same keys", {1, "MED"}, {1, "MED"}, -1},
        {"inner group changes", {1, "MED"}, {1, "MAT"}, 1},
        {"outer group changes, inner equal", {1, "MED"}, {2, "MED"}, 0},
        {"both change", {1, "MED"}, {2, "MAT"}, 0},
        {"NULL after a value", {1, "MED"}, {1, null}, 1},
        {"NULL after NULL", {null, null}, {null, null}, -1},
        {"NULL is not the empty text", {""}, {null}, 0},
        {"an integer and a decimal of the same value", {5}, {QVariant::fromValue(Decimal(5))}, -1},
        {"case counts", {"med"}, {"MED"}, 0},
        {"trailing blanks count", {"MED "}, {"MED"}, 0},
        {"dates", {QDate(2024, 2, 28)}, {QDate(2024, 2, 29)}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LayoutRules::firstBrokenGroup(c.previous, c.current), c.broken) << c.name;
}

// A band fits when y plus height stays within the limit, give or take rounding: 59.0005 + 5 passes
// 64, 59.1 + 5 does not. A break needs body content on the page as well as a forced break or a
// band that does not fit, so an oversized band cannot cause endless empty pages.
TEST(LayoutRules, PageBreaks)
{
    const struct {
        double y, height, limit;
        bool pageHasBody, force;
        bool fits, breaks;
    } cases[] = {
        // y      h     limit  body   force  fits   breaks
        {10, 5, 64, true, false, true, false},
        {59, 5, 64, true, false, true, false},        // ends exactly at the limit
        {59.0005, 5, 64, true, false, true, false},   // rounding of summed heights
        {59.1, 5, 64, true, false, false, true},
        {60, 10, 64, false, false, false, false},     // nothing but furniture yet: placed, cut
        {20, 5, 64, true, true, true, true},          // a page of its own
        {20, 5, 64, false, true, true, false},        // already at the top of a page
        {10, 80, 64, false, false, false, false},     // taller than a page
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " h " << c.height << " body " << c.pageHasBody
                                        << " force " << c.force);
        EXPECT_EQ(LayoutRules::fits(c.y, c.height, c.limit), c.fits);
        EXPECT_EQ(LayoutRules::breaksBefore(c.y, c.height, c.limit, c.pageHasBody, c.force), c.breaks);
    }
}

// Switching the option off drops the header on page 1 only, and the footer on the last page only.
TEST(LayoutRules, PageHeaderAndFooterOnFirstAndLastPages)
{
    EXPECT_TRUE(LayoutRules::printsPageHeader(1, true));
    EXPECT_FALSE(LayoutRules::printsPageHeader(1, false));
    EXPECT_TRUE(LayoutRules::printsPageHeader(2, false));
    EXPECT_TRUE(LayoutRules::printsPageFooter(true, true));
    EXPECT_FALSE(LayoutRules::printsPageFooter(true, false));
    EXPECT_TRUE(LayoutRules::printsPageFooter(false, false));
}

} // namespace
