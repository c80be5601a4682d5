/*
 * Turns the laid-out pages of a report into plain text on a character grid and saves it. render()
 * writes to the file what text() returns, and text() joins the output of lines() for each page.
 * lines() converts the position of each text to a character column, and put() places it on the
 * line being built, moving it right when the place is taken.
 */
#include "report/TextRenderer.h"

#include "report/ReportDocument.h"

#include <QDir>
#include <QSaveFile>

#include <cmath>

namespace TextRenderer {

namespace {

void put(QString &line, int start, const QString &text)
{
    // Text already on the line is kept: after "Total" (5 characters) a text meant for column 3
    // goes to 6, leaving one blank.
    if (start < line.size())
        start = line.size() + (line.trimmed().isEmpty() ? 0 : 1);
    if (start > line.size())
        line += QString(start - line.size(), u' ');
    line += text;
}

} // namespace

QStringList lines(const ReportPage &page, const TextOptions &options)
{
    QStringList out;
    double col = options.mmPerColumn > 0 ? options.mmPerColumn : 2.0;
    // Every band counts columns from the first band's left edge, so texts of different bands stay
    // aligned.
    double left = page.bands.empty() ? 0 : page.bands.front().rect.left();
    for (int b = 0; b < int(page.bands.size()); ++b) {
        for (const auto &row : page.textRows(b)) {
            qsizetype height = 1;
            std::vector<QStringList> parts;
            for (const ReportItem *item : row) {
                parts.push_back(item->text.split(u'\n'));
                height = std::max(height, parts.back().size());
            }
            for (qsizetype k = 0; k < height; ++k) {
                QString line;
                for (size_t i = 0; i < row.size(); ++i) {
                    if (k >= parts[i].size())
                        continue;
                    const ReportItem &item = *row[i];
                    QString t = parts[i][k];
                    if (t.isEmpty())
                        continue;
                    int start;
                    // A right edge 50 mm from `left` at 2 mm per column is column 25, so a
                    // 6-character text starts at 19.
                    if (item.alignment & Qt::AlignRight)
                        start = int(std::lround((item.rect.right() - left) / col)) - int(t.size());
                    else if (item.alignment & Qt::AlignHCenter)
                        start = int(std::lround((item.rect.center().x() - left) / col - t.size() / 2.0));
                    else
                        start = int(std::lround((item.rect.left() - left) / col));
                    // A text longer than the room before its right edge would otherwise start
                    // below zero.
                    put(line, std::max(0, start), t);
                }
                while (line.endsWith(u' '))
                    line.chop(1);
                out << line;
            }
        }
    }
    return out;
}

QString text(const ReportDocument &document, const TextOptions &options)
{
    QString out;
    for (size_t p = 0; p < document.pages.size(); ++p) {
        if (p > 0)
            out += options.pageSeparator;
        for (const QString &line : lines(document.pages[p], options))
            out += line + options.lineEnd;
    }
    return out;
}

ExportResult render(const ReportDocument &document, const QString &fileName, const TextOptions &options)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return ExportResult::failure(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    file.write(text(document, options).toUtf8());
    // QSaveFile remembers a failed write, and commit() then returns false and leaves the previous
    // file as it was.
    if (!file.commit())
        return ExportResult::failure(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return ExportResult::success();
}

} // namespace TextRenderer
