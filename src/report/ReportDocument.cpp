/*
 * Answers questions about a laid-out page by scanning its items and bands, which are linked by the
 * band index in each item. The returned pointers lead into the page's own vectors, so they hold
 * only while the page lives and those vectors stay unchanged.
 */
#include "report/ReportDocument.h"

#include <algorithm>

QStringList ReportPage::texts() const
{
    QStringList out;
    for (const ReportItem &i : items)
        if (i.kind == ReportItem::Kind::Text)
            out << i.text;
    return out;
}

QStringList ReportPage::texts(BandType type) const
{
    QStringList out;
    // Items with band -1 belong to no band and must be ruled out before the index is used. The
    // match is on type, not role, so texts of child bands come under Child.
    for (const ReportItem &i : items)
        if (i.kind == ReportItem::Kind::Text && i.band >= 0 && bands[size_t(i.band)].type == type)
            out << i.text;
    return out;
}

const ReportItem *ReportPage::findText(const QString &text) const
{
    for (const ReportItem &i : items)
        if (i.kind == ReportItem::Kind::Text && i.text == text)
            return &i;
    return nullptr;
}

std::vector<const ReportItem *> ReportPage::itemsOf(int bandIndex) const
{
    std::vector<const ReportItem *> out;
    for (const ReportItem &i : items)
        if (i.band == bandIndex)
            out.push_back(&i);
    return out;
}

std::vector<const BandInstance *> ReportPage::bandsOf(BandType type) const
{
    std::vector<const BandInstance *> out;
    for (const BandInstance &b : bands)
        if (b.type == type)
            out.push_back(&b);
    return out;
}

std::vector<std::vector<const ReportItem *>> ReportPage::textRows(int bandIndex, double tolerance) const
{
    std::vector<const ReportItem *> texts;
    for (const ReportItem &i : items)
        if (i.band == bandIndex && i.kind == ReportItem::Kind::Text && !i.text.isEmpty())
            texts.push_back(&i);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const ReportItem *a, const ReportItem *b) { return a->rect.top() < b->rect.top(); });
    std::vector<std::vector<const ReportItem *>> rows;
    double rowTop = 0;
    for (const ReportItem *t : texts) {
        // The distance is measured from the row's first item, not the previous one: with tolerance
        // 1.5, tops at 10, 11 and 12 give one row of 10 and 11 and a new row at 12.
        if (rows.empty() || t->rect.top() - rowTop > tolerance) {
            rows.emplace_back();
            rowTop = t->rect.top();
        }
        rows.back().push_back(t);
    }
    // Items of one row may differ slightly in top, so the first sort does not leave them in
    // left-to-right order.
    for (auto &row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const ReportItem *a, const ReportItem *b) { return a->rect.left() < b->rect.left(); });
    return rows;
}
