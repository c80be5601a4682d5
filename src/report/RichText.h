#pragma once

#include "report/ReportElement.h"
#include "report/ReportFont.h"

#include <QString>

// Formatted text (HTML as QTextDocument reads it) laid out in a report band: its height at a
// width, and the drawing that paints it when the page is painted, so the preview, the printer
// and the PDF all draw the same vector text. The layout runs on a fixed grid of four units per
// millimetre, whatever the screen, so a band measures the same on every workstation.
//
//   const double alto = RichText::height(html, fonte, 190);
//   item.drawing = RichText::drawing(html, fonte, 190);
namespace RichText {

// Millimetres the text takes at `widthMm` (0 for an empty text).
double height(const QString &html, const ReportFont &font, double widthMm);
DrawingFunction drawing(const QString &html, const ReportFont &font, double widthMm);
// The text without its formatting, paragraphs joined by "\n".
QString plainText(const QString &html);

} // namespace RichText
