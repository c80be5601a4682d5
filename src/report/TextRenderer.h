#pragma once

#include "report/ExportResult.h"

#include <QString>
#include <QStringList>

struct ReportDocument;
struct ReportPage;

struct TextOptions {
    // Width of one character column on the page.
    double mmPerColumn = 2.0;
    QString lineEnd = QStringLiteral("\r\n");
    // Written before every page but the first.
    QString pageSeparator = QStringLiteral("\f");
};

// A laid-out report as fixed-width text: each row of texts of a band becomes a line, each
// text starting at the column of its position on the page (right-aligned texts ending at the
// column of their right edge), one blank at least between neighbours. Lines, shapes and
// images leave nothing.
namespace TextRenderer {

QStringList lines(const ReportPage &page, const TextOptions &options = {});
QString text(const ReportDocument &document, const TextOptions &options = {});
// Writes the text in UTF-8, replacing the file.
ExportResult render(const ReportDocument &document, const QString &fileName, const TextOptions &options = {});

} // namespace TextRenderer
