#pragma once

#include "report/ReportFont.h"

#include <QString>
#include <QStringList>

// Text metrics for the layout, in millimetres, taken at a fixed reference resolution from
// unhinted fonts so that every device draws the lines where the layout put them.
namespace TextMeasure {

// Height from the top of one line to the top of the next.
double lineHeight(const ReportFont &font);
double width(const QString &text, const ReportFont &font);
// The text broken into lines no wider than `widthMm`, at blanks where possible and inside a
// word that is wider than the line; line breaks in the text are kept.
QStringList wrap(const QString &text, const ReportFont &font, double widthMm);

} // namespace TextMeasure
