#pragma once

#include "report/ReportDocument.h"
#include "report/TextMeasure.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

// The texts of the bands of one type whose ink runs into a neighbour's on the same row: each
// text's drawn span is measured at its font and placed by its alignment inside its box, so a
// right-aligned title wider than its column is caught where it spills. One "A | B" per pair.
inline QStringList inkOverlaps(const ReportDocument &doc, BandType type, double tolerance = 1.5)
{
    QStringList out;
    for (const ReportPage &page : doc.pages)
        for (int b = 0; b < int(page.bands.size()); ++b) {
            if (page.bands[size_t(b)].type != type)
                continue;
            for (const auto &row : page.textRows(b, tolerance)) {
                std::vector<std::pair<double, double>> spans;
                for (const ReportItem *i : row) {
                    double w = 0;
                    for (const QString &l : i->text.split(u'\n'))
                        w = std::max(w, TextMeasure::width(l, i->font));
                    double x = i->rect.left();
                    if (i->alignment & Qt::AlignRight)
                        x = i->rect.right() - w;
                    else if (i->alignment & Qt::AlignHCenter)
                        x = i->rect.center().x() - w / 2;
                    spans.emplace_back(x, x + w);
                }
                for (size_t k = 0; k + 1 < row.size(); ++k)
                    for (size_t m = k + 1; m < row.size(); ++m)
                        if (spans[k].first < spans[m].second && spans[m].first < spans[k].second)
                            out << row[k]->text + QStringLiteral(" | ") + row[m]->text;
            }
        }
    out.removeDuplicates();
    return out;
}
