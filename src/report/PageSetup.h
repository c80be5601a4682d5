#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

enum class PaperSize { A4, Letter, Legal, Custom };
enum class PageOrientation { Portrait, Landscape };
enum class ColumnOrder { Down, Across };

// The paper a report is laid out on, in millimetres: a named size or a custom one (width by
// length as the sheet is held upright), the orientation and the margins. Layout works inside
// contentRect(); the page list and every renderer use pageSize().
class PageSetup {
public:
    PaperSize paper = PaperSize::A4;
    PageOrientation orientation = PageOrientation::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    // Body bands (detail, groups, summary) fill the columns side by side, each down to the
    // page's end before the next begins; page furniture spans the whole width.
    int columns = 1;
    double columnSpacing = 0;
    // Across: each body band (with its child bands) takes the next cell of a row, left to
    // right, and a row starts under the tallest cell of the one before. Sheets of
    // self-adhesive labels are numbered that way, so a first position given on the sheet lands
    // where the user counts it.
    ColumnOrder columnOrder = ColumnOrder::Down;

    // Sets a custom paper of `width` by `length` millimetres.
    void setCustomSize(double width, double length);
    QSizeF customSize() const { return m_customSize; }

    // The sheet upright (width <= length for the named sizes).
    QSizeF paperSize() const;
    // The sheet as printed: width and length swapped in landscape.
    QSizeF pageSize() const;
    QRectF contentRect() const;
    double columnWidth() const;

    static QSizeF paperSize(PaperSize paper);

private:
    QSizeF m_customSize{210, 297};
};
