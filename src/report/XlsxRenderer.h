#pragma once

#include "report/ExportResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

enum class BandType;
struct ReportDocument;

#include "report/ReportElement.h"

#include <vector>

struct ReportItem;

// A laid-out report as a spreadsheet (xlsx through libxlsxwriter), one sheet built from what
// the report declares (ReportElement::cellKind, column): the titles of its columns once, then a
// row for each record (the detail with the lines under it, each sub-detail row) and for each
// line of texts of the group headers and footers and the summary, each text under the column
// of its key (the others in the columns the row leaves free), a summary's block of lines a row
// for each line. The title, page header and footer and the column header print nothing else.
// A value goes in as its kind says: a number in its display format, a date or time as one, an
// identifier as its printed text; bold texts stay bold.
namespace XlsxRenderer {

ExportResult render(const ReportDocument &document, const QString &fileName);

// Whether the rows of a band of this role go to the sheet (the data bands, group headers and
// footers, the summary).
bool exportsBand(BandType role);

// The rows `render` writes after the titles: each text with the column it goes in (from 0) and
// the kind of cell it makes; `lines`, the lines of a summary's block, from the first column.
struct SheetCell {
    int column;
    const ReportItem *item;
    CellKind kind;
};
struct SheetRow {
    BandType role;
    std::vector<SheetCell> cells;
    QStringList lines = {};
};
std::vector<SheetRow> rowsOf(const ReportDocument &document);

// A plain sheet written cell by cell: one list of values per row, from column A; numbers
// (integers, floating point, Decimal) go in as numbers, any other value as its text, and an
// empty value leaves its cell empty (an empty list, an empty row). With `fitColumns` each column
// is as wide as its longest text.
ExportResult renderRows(const QList<QVariantList> &rows, const QString &fileName, const QString &sheetTitle = {},
                        bool fitColumns = false);

} // namespace XlsxRenderer
