/*
 * Paints one laid-out page onto a QPainter and works out the paper layout that goes with it.
 * render() fills the band backgrounds first and then draws the items in their stored order, so a
 * later item covers an earlier one. Page coordinates are millimetres, and the helpers multiply
 * them by the dots per millimetre themselves instead of setting a scale on the painter. Pen, brush
 * and font carry over from one item to the next, so a helper must set the ones it relies on; the
 * outer save and restore gives the caller its painter state back.
 */
#include "report/PagePainter.h"

#include "report/ReportDocument.h"

#include <QPageSize>
#include <QPainter>
#include <QPen>

namespace PagePainter {

namespace {

QRectF scaled(const QRectF &r, double s)
{
    return QRectF(r.left() * s, r.top() * s, r.width() * s, r.height() * s);
}

// Consecutive items mostly share their font; building a QFont for each is measurable.
void setFont(QPainter &p, const ReportFont &font)
{
    // Both statics outlive the call, so the cache carries over between pages and documents. cached
    // has to stay the QFont of last, which is why the two change together.
    static ReportFont last;
    static QFont cached = last.toQFont();
    if (!(font == last)) {
        last = font;
        cached = font.toQFont();
    }
    p.setFont(cached);
}

void drawText(QPainter &p, const ReportItem &item, double s)
{
    QRectF rect = scaled(item.rect, s);
    if (item.background.isValid() && item.background.alpha() > 0)
        p.fillRect(rect, item.background);
    // The background is already filled here, so an item without text still shows as a coloured
    // box.
    if (item.text.isEmpty())
        return;
    setFont(p, item.font);
    p.setPen(item.color);
    if (!item.text.contains(u'\n')) {
        p.drawText(rect, int(item.alignment), item.text);
        return;
    }
    const QStringList lines = item.text.split(u'\n');
    double lh = item.lineHeight * s;
    // With 3 lines of 50 dots the block is 150 dots high; in a rectangle of 200 dots it starts 50
    // below the top when bottom-aligned and 25 below when centred.
    double block = lh * lines.size();
    double top = rect.top();
    if (item.alignment & Qt::AlignBottom)
        top = rect.bottom() - block;
    else if (item.alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - block) / 2;
    // The vertical alignment is already worked into top, so the lines get only the horizontal
    // part.
    int horizontal = int(item.alignment & Qt::AlignHorizontal_Mask);
    p.save();
    // A block taller than its rectangle would run over the neighbouring items, and above the
    // rectangle too when bottom-aligned or centred.
    p.setClipRect(rect);
    for (qsizetype i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(rect.left(), top + i * lh, rect.width(), lh), horizontal | Qt::AlignTop, lines[i]);
    p.restore();
}

void drawShape(QPainter &p, const ReportItem &item, double s)
{
    QRectF rect = scaled(item.rect, s);
    QPen pen(item.color, std::max(0.0, item.penWidth * s));
    // Qt draws a pen of width 0 as a one-pixel line, so a shape without an outline needs NoPen.
    p.setPen(item.penWidth > 0 ? pen : QPen(Qt::NoPen));
    p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    switch (item.shape) {
    case ShapeKind::Rectangle:
        if (item.penWidth <= 0)
            p.fillRect(rect, item.fill);
        else
            p.drawRect(rect);
        break;
    case ShapeKind::RoundedRectangle: p.drawRoundedRect(rect, 2 * s, 2 * s); break;
    case ShapeKind::Ellipse: p.drawEllipse(rect); break;
    case ShapeKind::HorizontalLine:
        p.drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
        break;
    case ShapeKind::VerticalLine:
        p.drawLine(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
        break;
    }
}

void drawImage(QPainter &p, const ReportItem &item, double s)
{
    QRectF rect = scaled(item.rect, s);
    // A drawing wins over the image, and the save and restore keep its painter changes away from
    // the items after it.
    if (item.drawing) {
        p.save();
        item.drawing(p, rect);
        p.restore();
        return;
    }
    if (item.keepAspect && !item.image.isNull()) {
        // A 400 x 200 image in a 100 x 100 rectangle becomes 100 x 50 and stays at the top-left
        // corner, not centred.
        QSizeF size = QSizeF(item.image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        rect = QRectF(rect.left(), rect.top(), size.width(), size.height());
    }
    p.drawImage(rect, item.image);
}

} // namespace

void render(QPainter &painter, const ReportPage &page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const BandInstance &band : page.bands)
        if (band.background.isValid() && band.background.alpha() > 0)
            painter.fillRect(scaled(band.rect, dotsPerMm), band.background);
    for (const ReportItem &item : page.items) {
        switch (item.kind) {
        case ReportItem::Kind::Text: drawText(painter, item, dotsPerMm); break;
        case ReportItem::Kind::Line:
            // Unlike a shape's outline, a line of width 0 or less is still drawn, as a one-pixel
            // line.
            painter.setPen(QPen(item.color, std::max(0.0, item.penWidth * dotsPerMm)));
            painter.drawLine(QPointF(item.rect.topLeft() * dotsPerMm), QPointF(item.rect.bottomRight() * dotsPerMm));
            break;
        case ReportItem::Kind::Shape: drawShape(painter, item, dotsPerMm); break;
        case ReportItem::Kind::Image: drawImage(painter, item, dotsPerMm); break;
        }
    }
    painter.restore();
}

QPageLayout pageLayout(const ReportPage &page)
{
    QSizeF size = page.size;
    bool landscape = size.width() > size.height();
    // The paper is described upright and the orientation turns it: a 297 x 210 page becomes 210 x
    // 297 paper in landscape. FuzzyMatch lets a size that is slightly off count as the standard
    // one.
    QPageSize paper(landscape ? size.transposed() : size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace PagePainter
