/*
 * Creates the elements of a band and its chain of child bands. The factory methods go through
 * add(), which makes the element with the band's current font, and then fill in the fields their
 * kind needs. They return a reference so that the caller can go on setting up the element; it
 * stays valid as more are added, because the vector holds pointers and not the elements
 * themselves.
 */
#include "report/ReportBand.h"

ReportBand::ReportBand(BandType type, double height, const ReportFont &font, ReportBand *parent)
    : height(height), font(font), m_type(type), m_parent(parent)
{
}

BandType ReportBand::role() const
{
    const ReportBand *b = this;
    // Child bands can be nested: a child of a child of a Detail band gives Detail. A Child band
    // without a parent ends the loop and gives Child.
    while (b->m_type == BandType::Child && b->m_parent)
        b = b->m_parent;
    return b->m_type;
}

ReportElement *ReportBand::element(const QString &name) const
{
    // Names need not be unique; the element added first wins.
    for (const auto &e : m_elements)
        if (e->name == name)
            return e.get();
    return nullptr;
}

ReportElement &ReportBand::add(ElementKind kind, const QRectF &rect)
{
    m_elements.push_back(std::make_unique<ReportElement>(kind, rect, font));
    return *m_elements.back();
}

ReportElement &ReportBand::label(const QString &text, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::Label, rect);
    e.text = text;
    return e;
}

ReportElement &ReportBand::field(const QString &field, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::DataField, rect);
    e.field = field;
    // The column name doubles as the element name, so element() finds the field without the caller
    // naming it.
    e.name = field;
    return e;
}

ReportElement &ReportBand::expression(ValueFunction value, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::Expression, rect);
    e.value = std::move(value);
    return e;
}

ReportElement &ReportBand::system(SystemField what, const QRectF &rect, const QString &text)
{
    ReportElement &e = add(ElementKind::SystemData, rect);
    e.system = what;
    // Only the page-of-pages field has a default pattern; for the others an empty text stays
    // empty.
    e.text = what == SystemField::PageOfPages && text.isEmpty() ? QStringLiteral("Página %1 de %2") : text;
    return e;
}

ReportElement &ReportBand::aggregate(AggregateFunction function, const QString &field, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::Aggregate, rect);
    e.aggregate = function;
    // Unlike field(), this leaves the name alone, so a total does not answer to its column's name
    // in element().
    e.field = field;
    return e;
}

ReportElement &ReportBand::aggregate(AggregateFunction function, ValueFunction value, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::Aggregate, rect);
    e.aggregate = function;
    e.value = std::move(value);
    return e;
}

ReportElement &ReportBand::image(const QImage &image, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::Image, rect);
    e.image = image;
    return e;
}

ReportElement &ReportBand::drawing(DrawingFunction draw, const QRectF &rect)
{
    // The element is an Image with a null picture; PagePainter looks at the drawing first and
    // hands it the whole rectangle.
    ReportElement &e = image(QImage(), rect);
    e.drawing = std::move(draw);
    e.keepAspect = false;
    return e;
}

ReportElement &ReportBand::image(const QByteArray &bytes, const QRectF &rect)
{
    // Bytes that Qt cannot decode give a null image, and the element is added all the same.
    return image(QImage::fromData(bytes), rect);
}

ReportElement &ReportBand::imageFile(const QString &fileName, const QRectF &rect)
{
    return image(QImage(fileName), rect);
}

ReportElement &ReportBand::imageField(const QString &field, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::Image, rect);
    e.field = field;
    e.name = field;
    return e;
}

ReportElement &ReportBand::barcode(BarcodeType type, const QString &field, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::Barcode, rect);
    e.barcode = type;
    e.field = field;
    return e;
}

ReportElement &ReportBand::richText(const QString &field, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::RichText, rect);
    e.field = field;
    e.name = field;
    e.wordWrap = true;
    e.stretch = true;
    return e;
}

ReportElement &ReportBand::line(const QLineF &line, double widthMm)
{
    // The rectangle only carries the two end points. A line from (0, 5) to (10, 0) has height -5,
    // and normalising it would flip the slope.
    ReportElement &e = add(ElementKind::Line, QRectF(line.p1(), line.p2()));
    e.penWidth = widthMm;
    return e;
}

ReportElement &ReportBand::shape(ShapeKind shape, const QRectF &rect)
{
    ReportElement &e = add(ElementKind::Shape, rect);
    e.shape = shape;
    return e;
}

ReportBand &ReportBand::child(double height)
{
    // The height and the current font count only when the child is created. A second band after
    // this one is made with child().child(), since calling child() again returns the same band.
    if (!m_child)
        m_child = std::make_unique<ReportBand>(BandType::Child, height, font, this);
    return *m_child;
}
