#pragma once

#include "report/ExportResult.h"

#include <QList>
#include <QString>
#include <QVariant>

enum class BandType;
struct ReportDocument;

// A laid-out report as a spreadsheet (xlsx through libxlsxwriter), one sheet: the column
// header of the first page as the heading row, then every row of texts of the data bands,
// group headers and footers and the summary, in order; page headers and footers, the title
// and repeated column headers are left out. Columns are those of the detail row (a text goes
// to the detail column it overlaps most); numbers and dates go in as values with their
// display format, bold texts stay bold.
namespace XlsxRenderer {

ExportResult render(const ReportDocument &document, const QString &fileName);

// Whether the rows of a band of this role go to the sheet (the data bands, group headers and
// footers, the summary), after the heading rows.
bool exportsBand(BandType role);

// A plain sheet written cell by cell: one list of values per row, from column A; numbers
// (integers, floating point, Decimal) go in as numbers, any other value as its text, and an
// empty value leaves its cell empty (an empty list, an empty row). With `fitColumns` each column
// is as wide as its longest text.
ExportResult renderRows(const QList<QVariantList> &rows, const QString &fileName, const QString &sheetTitle = {},
                        bool fitColumns = false);

} // namespace XlsxRenderer
