#pragma once

#include "report/ReportElement.h"

#include <QByteArray>
#include <QColor>
#include <QLineF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

enum class BandType {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetailHeader,
    SubDetail,
    SubDetailFooter,
    GroupFooter,
    Summary,
    PageFooter,
    Child,
};

// A horizontal strip of a report with its elements: printed once (title, summary), on every
// page (page header, column header, page footer), once per row (detail, sub-detail), on group
// changes, or right after its parent (child). Owned by the report, a group or a data band;
// its address is stable.
//
// Before it prints, `beforePrint` may change the band and its elements for this row and for
// the rows after (a zebra handler flips `background`) or refuse the print (`print = false`);
// a band that is not `visible` is skipped with its children. The band grows to fit elements
// that wrap and stretch.
//
//   ReportBand &b = relatorio.pageFooter(6);
//   b.system(SystemField::PageOfPages, {150, 1, 40, 4}).alignRight();
class ReportBand {
public:
    using BeforePrint = std::function<void(ReportBand &band, bool &print)>;
    using AfterPrint = std::function<void(ReportBand &band)>;

    ReportBand(BandType type, double height, const ReportFont &font, ReportBand *parent = nullptr);
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    BandType type() const { return m_type; }
    // The band a child band follows; null for the others.
    ReportBand *parent() const { return m_parent; }
    // The type of the first band up the chain that is not a child.
    BandType role() const;

    QString name;
    double height;
    bool visible = true;
    QColor background; // invalid: transparent
    // Page header: printed on the first page too. Page footer: printed on the last page too.
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    // Starts on a new page when the band and its children do not fit together on this one (a
    // group header: also with its inner headers and the first row; a sub-detail header: with
    // its first row).
    bool keepTogether = false;
    // Starts on a new page, unless nothing but page furniture is on the current one.
    bool forceNewPage = false;
    BeforePrint beforePrint;
    AfterPrint afterPrint;
    // The font of the elements added from now on.
    ReportFont font;

    const std::vector<std::unique_ptr<ReportElement>> &elements() const { return m_elements; }
    ReportElement *element(const QString &name) const;

    ReportElement &label(const QString &text, const QRectF &rect);
    ReportElement &field(const QString &field, const QRectF &rect);
    ReportElement &expression(ValueFunction value, const QRectF &rect);
    ReportElement &system(SystemField what, const QRectF &rect, const QString &text = {});
    ReportElement &aggregate(AggregateFunction function, const QString &field, const QRectF &rect);
    ReportElement &aggregate(AggregateFunction function, ValueFunction value, const QRectF &rect);
    ReportElement &sum(const QString &field, const QRectF &rect) { return aggregate(AggregateFunction::Sum, field, rect); }
    // Counts the rows.
    ReportElement &count(const QRectF &rect) { return aggregate(AggregateFunction::Count, QString(), rect); }
    ReportElement &image(const QImage &image, const QRectF &rect);
    ReportElement &image(const QByteArray &bytes, const QRectF &rect);
    // A drawing painted into the rectangle whenever the page is painted (a chart).
    ReportElement &drawing(DrawingFunction draw, const QRectF &rect);
    // A missing or unreadable file leaves the element empty.
    ReportElement &imageFile(const QString &fileName, const QRectF &rect);
    ReportElement &imageField(const QString &field, const QRectF &rect);
    ReportElement &barcode(BarcodeType type, const QString &field, const QRectF &rect);
    // Formatted text (HTML) of `field`; the band grows to show all of it.
    ReportElement &richText(const QString &field, const QRectF &rect);
    ReportElement &line(const QLineF &line, double widthMm = 0.2);
    ReportElement &shape(ShapeKind shape, const QRectF &rect);

    // The band printed right after this one (created on first call).
    ReportBand &child(double height = 0);
    ReportBand *childBand() const { return m_child.get(); }

private:
    ReportElement &add(ElementKind kind, const QRectF &rect);

    BandType m_type;
    ReportBand *m_parent;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
    std::unique_ptr<ReportBand> m_child;
};
