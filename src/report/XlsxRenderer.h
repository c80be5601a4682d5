#pragma once

#include "report/ExportResult.h"

#include <QVariant>

#include <map>
#include <utility>

#include <QString>

struct ReportDocument;

// A laid-out report as a spreadsheet (xlsx through libxlsxwriter), one sheet: the column
// header of the first page as the heading row, then every row of texts of the data bands,
// group headers and footers and the summary, in order; page headers and footers, the title
// and repeated column headers are left out. Columns are those of the detail row (a text goes
// to the detail column it overlaps most); numbers and dates go in as values with their
// display format, bold texts stay bold.
namespace XlsxRenderer {

ExportResult render(const ReportDocument &document, const QString &fileName);

// A sheet written cell by cell (rows and columns from 1, as a spreadsheet counts them): a
// number or a Decimal as a number, anything else as its text; cells left out stay empty.
using Cells = std::map<std::pair<int, int>, QVariant>;
ExportResult renderCells(const Cells &cells, const QString &sheet, const QString &fileName);

} // namespace XlsxRenderer
