#pragma once

#include "report/PrintContext.h"
#include "report/ReportFont.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QPainter;

class DataBand;
class RowSource;

enum class ElementKind { Label, DataField, Expression, SystemData, Aggregate, Image, Barcode, Line, Shape, RichText };
enum class SystemField { PageNumber, PageCount, PageOfPages, Date, Time, DateTime, ReportTitle, RowNumber };
enum class AggregateFunction { Sum, Count, Average, Minimum, Maximum };
enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse, HorizontalLine, VerticalLine };
// Code 128 with automatic subsets; Code 128 without the numeric subset (the "subset A" labels);
// Code 39; Interleaved 2 of 5.
enum class BarcodeType { Code128, Code128A, Code39, Interleaved2of5 };
// What a printed value is as a spreadsheet cell. Auto: as the value is (a number a number in
// the element's format, a date a date, anything else the printed text); Text and Identifier
// (a code, a CNPJ/CPF, a phone, a document number): the printed text, never a number; Number
// and Money: a number in the element's format (money with two decimals when it has none), read
// from the printed text when the value is one; Date, Time, DateTime: a date or time of day;
// Omitted: not written (a line of the page that is no data).
enum class CellKind { Auto, Text, Identifier, Number, Money, Date, Time, DateTime, Omitted };

using ValueFunction = std::function<QVariant(const PrintContext &)>;
// Draws into `target` (device coordinates of the painter) when the page is painted, so what it
// draws stays vector in a PDF and sharp at any printer resolution (a chart).
using DrawingFunction = std::function<void(QPainter &painter, const QRectF &target)>;

// One printable item of a band, positioned in millimetres from the band's top-left corner.
// Which members count depends on the kind:
// - Label: `text`.
// - DataField: the column `field` of the band's data (or of `source`), shown with
//   `displayFormat` or else the column's own format (Field::formatValue).
// - Expression: `value` computed for the row, formatted like a data field.
// - SystemData: `system`; `text` is a prefix ("Página: "), except for PageOfPages, where it
//   is the pattern with %1 and %2 ("Página %1 de %2" by default).
// - Aggregate: `aggregate` over `field` (or `value`; a count without either counts rows) of
//   the rows of the band's data, or of `over`; reset after each print in group, page and
//   sub-detail header and footer bands unless `resetAfterPrint` says otherwise.
// - Image: `drawing` when set (painted into the element's rectangle each time the page is
//   painted), else `image`, or the image bytes held in `field`.
// - Barcode: the data of `field`, `value` or `text`; `barcodeText` adds the human-readable line.
// - Line: from rect.topLeft() to rect.bottomRight(); Shape: `shape` inside rect.
// - RichText: HTML from `field`, `value` or `text`, laid out at the element's width in its
//   font; with `stretch` the band grows to show all of it. It comes out as a drawing whose
//   item text is the plain text.
// Handlers may change any member between rows (the change stays, as in the original designer
// components); the layout reads them each time the band prints.
//
//   band.field("QUANTIDADE", {150, 0, 25, 4}).format("#,##0.00").alignRight();
class ReportElement {
public:
    ReportElement(ElementKind kind, const QRectF &rect, const ReportFont &font);

    ElementKind kind;
    QString name;
    QRectF rect;
    bool visible = true;

    QString text;
    QString field;
    RowSource *source = nullptr;
    ValueFunction value;
    QString displayFormat;
    SystemField system = SystemField::PageNumber;
    AggregateFunction aggregate = AggregateFunction::Sum;
    DataBand *over = nullptr;
    std::optional<bool> resetAfterPrint;
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 0.2;
    QImage image;
    DrawingFunction drawing;
    bool keepAspect = true;
    BarcodeType barcode = BarcodeType::Code128;
    bool barcodeText = false;

    // In a spreadsheet: the kind of cell the value makes, and the column it goes under by that
    // column's key. An element of the detail (and of its child and sub-detail bands) is a column
    // of its own, keyed by `column`, else by its field, else by its name; a column title
    // (`columnTitle`) heads the column of its key; an element of any other band goes under the
    // column of its key, else of the detail column showing the field it shows or totals, else
    // into the first column its row leaves free. Without a key, a label of the column header is
    // the title of the detail element it stands over most as designed.
    CellKind cellKind = CellKind::Auto;
    QString column;
    bool columnTitle = false;

    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool stretch = false;
    QColor color = Qt::black;
    QColor background; // invalid: transparent

    ReportElement &named(const QString &n) { name = n; return *this; }
    ReportElement &withFont(const ReportFont &f) { font = f; return *this; }
    ReportElement &fontFamily(const QString &family) { font.family = family; return *this; }
    ReportElement &fontSize(double points) { font.pointSize = points; return *this; }
    ReportElement &bold(bool on = true) { font.bold = on; return *this; }
    ReportElement &italic(bool on = true) { font.italic = on; return *this; }
    ReportElement &underline(bool on = true) { font.underline = on; return *this; }
    ReportElement &align(Qt::Alignment a) { alignment = a; return *this; }
    ReportElement &alignRight() { alignment = Qt::AlignRight | (alignment & Qt::AlignVertical_Mask); return *this; }
    ReportElement &alignCenter() { alignment = Qt::AlignHCenter | (alignment & Qt::AlignVertical_Mask); return *this; }
    ReportElement &format(const QString &f) { displayFormat = f; return *this; }
    // Breaks the text into lines at the element's width; with `grow` the band grows to show
    // every line, otherwise the lines below the element's height are cut.
    ReportElement &wrap(bool grow = true) { wordWrap = true; stretch = grow; return *this; }
    ReportElement &textColor(const QColor &c) { color = c; return *this; }
    ReportElement &fill(const QColor &c) { background = c; return *this; }
    ReportElement &pen(double widthMm) { penWidth = widthMm; return *this; }
    ReportElement &from(RowSource &s) { source = &s; return *this; }
    ReportElement &overRows(DataBand &d) { over = &d; return *this; }
    ReportElement &resetting(bool on) { resetAfterPrint = on; return *this; }
    ReportElement &withText(bool on = true) { barcodeText = on; return *this; }
    ReportElement &stretched() { keepAspect = false; return *this; }
    ReportElement &cell(CellKind k) { cellKind = k; return *this; }
    ReportElement &under(const QString &key) { column = key; return *this; }
    ReportElement &titleOf(const QString &key) { column = key; columnTitle = true; return *this; }
};
