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
namespace XlsxReader {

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
