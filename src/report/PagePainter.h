#pragma once

#include <QPageLayout>

class QPainter;
struct ReportPage;

// Draws a laid-out page with a painter whose device has `dotsPerMm` device pixels per
// millimetre and a logical resolution equal to its physical one (PDF writer, printer, an
// image with its dots per metre set), origin at the page's top-left corner. Fonts are set
// in points, so text comes out at its size on any such device.
namespace PagePainter {

void render(QPainter &painter, const ReportPage &page, double dotsPerMm);

// The page as a printer or PDF page: its paper, orientation and no margins.
QPageLayout pageLayout(const ReportPage &page);

} // namespace PagePainter
