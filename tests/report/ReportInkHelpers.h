#pragma once

#include "report/ReportDocument.h"
#include "report/TextMeasure.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

// How wide a drawn text is: its widest line, at its font.
inline double inkWidth(const ReportItem &i)
{
    double w = 0;
    for (const QString &l : i.text.split(u'\n'))
        w = std::max(w, TextMeasure::width(l, i.font));
    return w;
}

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
                    const double w = inkWidth(*i);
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

// The texts of the bands of one type that are wider than their box, which the page clips: a
// column title cut to "uant. Saidas". One "text (ink mm > box mm)" per text.
inline QStringList inkCut(const ReportDocument &doc, BandType type, double tolerance = 0.2)
{
    QStringList out;
    for (const ReportPage &page : doc.pages)
        for (const ReportItem &i : page.items) {
            if (i.band < 0 || i.band >= int(page.bands.size()) || page.bands[size_t(i.band)].type != type)
                continue;
            const double w = inkWidth(i);
            if (w > i.rect.width() + tolerance)
                out << QStringLiteral("%1 (%2 > %3)").arg(i.text).arg(w, 0, 'f', 1).arg(i.rect.width(), 0, 'f', 1);
        }
    out.removeDuplicates();
    return out;
}
