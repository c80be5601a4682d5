/*
 * Derives page geometry in millimetres from the paper, orientation, margins and columns; nothing
 * is cached, so a changed field shows at the next call.
 */
#include "report/PageSetup.h"

#include <algorithm>

void PageSetup::setCustomSize(double width, double length)
{
    paper = PaperSize::Custom;
    m_customSize = QSizeF(width, length);
}

QSizeF PageSetup::paperSize(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A4: return {210, 297};
    case PaperSize::Letter: return {215.9, 279.4};
    case PaperSize::Legal: return {215.9, 355.6};
    // This static overload cannot see a custom size, so Custom gives A4 here.
    case PaperSize::Custom: break;
    }
    return {210, 297};
}

QSizeF PageSetup::paperSize() const
{
    return paper == PaperSize::Custom ? m_customSize : paperSize(paper);
}

QSizeF PageSetup::pageSize() const
{
    QSizeF s = paperSize();
    return orientation == PageOrientation::Landscape ? s.transposed() : s;
}

QRectF PageSetup::contentRect() const
{
    QSizeF s = pageSize();
    return QRectF(margins.left(), margins.top(), s.width() - margins.left() - margins.right(),
                  s.height() - margins.top() - margins.bottom());
}

double PageSetup::columnWidth() const
{
    // There is one gap fewer than columns: 190 mm in 3 columns with 5 mm spacing gives (190 - 10)
    // / 3 = 60 mm. Counts below 1 are taken as 1.
    const int n = std::max(1, columns);
    return (contentRect().width() - columnSpacing * (n - 1)) / n;
}
