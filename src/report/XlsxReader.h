#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// The cell texts of the first worksheet of an .xlsx workbook, read straight from the zip with
// zlib (QuaZip cannot share a binary with libxlsxwriter, both carrying minizip). Rows and
// columns are placed by their cell references; shared and inline strings are resolved and
// numbers come as the stored text, the cells they fill noted. Missing cells are empty strings. An old binary workbook
// (.xls) is read through freexl, numbers written out in full.
//
// A file is an outsider's: what it claims is checked before anything is allocated for it. The
// file and every zip member it inflates are refused above MaximoBytes (the member's stated size
// before inflating, the bytes inflated while inflating), a cell beyond Excel's own sheet
// (MaximoLinhas x MaximoColunas) refuses the sheet, and so do rows that, laid out as `rows`,
// would hold more than MaximoCelulas cells, and more than MaximoCelulas shared texts.
namespace XlsxReader {

inline constexpr qint64 MaximoBytes = 100 * 1024 * 1024;
inline constexpr int MaximoLinhas = 1'048'576;
inline constexpr int MaximoColunas = 16'384;
inline constexpr qint64 MaximoCelulas = 4'000'000;

struct Sheet {
    bool ok = false;
    QString message;
    QList<QStringList> rows;
    // The text of cell (row, column), both from 1; empty outside the sheet.
    QString cell(int row, int column) const;
    // Whether cell (row, column) is stored as a number rather than as a text ("007" kept as
    // typed, "12,5" written as text).
    bool isNumber(int row, int column) const { return numbers.contains({row, column}); }
    QSet<QPair<int, int>> numbers;
};

Sheet readFirstSheet(const QString &fileName);

} // namespace XlsxReader
