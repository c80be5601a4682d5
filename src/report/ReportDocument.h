#pragma once

#include "report/PageSetup.h"
#include "report/ReportBand.h"
#include "report/ReportElement.h"
#include "report/ReportFont.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// One band as it came out on a page: where, which band, its colour and, for data bands, the
// number of the row within its run.
struct BandInstance {
    BandType type = BandType::Detail;
    // The type of the band a child band follows (the type itself for the others).
    BandType role = BandType::Detail;
    QString name;
    QRectF rect; // mm on the page
    QColor background;
    int row = 0;
};

// A positioned primitive of a laid-out page, in millimetres from the page's top-left corner.
// Text carries its lines already broken ("\n") and, for data, the value it shows; a line
// runs from rect.topLeft() to rect.bottomRight(); barcodes come out as filled shapes.
struct ReportItem {
    enum class Kind { Text, Line, Shape, Image };
    Kind kind = Kind::Text;
    QRectF rect;
    int band = -1; // index into ReportPage::bands
    QString element;

    QString text;
    QVariant value;
    QString displayFormat;
    // For a spreadsheet (ReportElement): the kind of cell, the key of the column it goes under
    // (empty: the first its row leaves free), and whether it is that column's title.
    CellKind cellKind = CellKind::Auto;
    QString column;
    bool columnTitle = false;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double lineHeight = 0; // mm between the tops of two lines of a broken text
    QColor color = Qt::black;
    QColor background;

    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 0.2;
    QColor fill;

    QImage image;
    // Painted into rect instead of the image when set (ReportElement::drawing).
    DrawingFunction drawing;
    bool keepAspect = true;
};

struct ReportPage {
    int number = 0;
    QSizeF size; // mm
    std::vector<BandInstance> bands;
    std::vector<ReportItem> items;

    // The texts of the page in layout order, optionally of one band type only.
    QStringList texts() const;
    QStringList texts(BandType type) const;
    // The first text item whose text is exactly `text`; null when none.
    const ReportItem *findText(const QString &text) const;
    // Items of the band at `index`.
    std::vector<const ReportItem *> itemsOf(int bandIndex) const;
    // Bands of a type, in order.
    std::vector<const BandInstance *> bandsOf(BandType type) const;
    // The non-empty texts of a band as rows: items whose tops lie within `tolerance` mm of the
    // row's first item share the row; rows top to bottom, items left to right.
    std::vector<std::vector<const ReportItem *>> textRows(int bandIndex, double tolerance = 1.5) const;
};

// A column of the report as a spreadsheet: the key its values go under, its title (the column
// header's text over it) and the kind its detail element declares.
struct SheetColumn {
    QString key;
    QString title;
    CellKind kind = CellKind::Auto;
};

// A report laid out: its pages, ready to render any number of times.
struct ReportDocument {
    QString title;
    PageSetup page;
    QDateTime printTime;
    std::vector<ReportPage> pages;
    // The columns of the detail in the order of the page, left to right.
    std::vector<SheetColumn> columns;

    int pageCount() const { return int(pages.size()); }
};
