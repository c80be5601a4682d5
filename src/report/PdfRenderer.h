#pragma once

#include "report/ExportResult.h"

#include <QString>

struct ReportDocument;

// Writes a laid-out report as a PDF file through QPdfWriter, one PDF page per report page at
// the report's paper size; the fonts are embedded as the system serves them (Liberation for
// Arial and Courier New). A file of that name is removed first, so a failed write never
// leaves an older report behind under the name.
namespace PdfRenderer {

ExportResult render(const ReportDocument &document, const QString &fileName);

} // namespace PdfRenderer
