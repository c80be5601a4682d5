/*
 * Writes the document to a PDF file and checks the result on disk before reporting success. The
 * name and folder are checked and an old file is removed, PagePainter paints the pages, and the
 * finished file is then read back. Each failure comes back as an ExportResult with a message for
 * the user, and one found after writing has begun also removes the file.
 */
#include "report/PdfRenderer.h"

#include "report/PagePainter.h"
#include "report/ReportDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

namespace PdfRenderer {

namespace {

QString cannotWrite(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": %2.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace

ExportResult render(const ReportDocument &document, const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        return ExportResult::failure(QStringLiteral("Nenhum nome de arquivo PDF foi informado."));
    QFileInfo info(fileName);
    if (info.exists() && !QFile::remove(fileName))
        return ExportResult::failure(cannotWrite(fileName, QStringLiteral("o arquivo existente não pôde ser substituído")));
    if (!info.absoluteDir().exists())
        return ExportResult::failure(cannotWrite(fileName, QStringLiteral("a pasta não existe")));
    {
        // The writer and painter live in this inner block so that both are gone before the file's
        // size and last bytes are read.
        QPdfWriter writer(fileName);
        writer.setTitle(document.title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(600);
        // begin() starts the first page, so its layout must be set before that; later pages set
        // theirs just before newPage().
        if (!document.pages.empty())
            writer.setPageLayout(PagePainter::pageLayout(document.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            QFile::remove(fileName);
            return ExportResult::failure(cannotWrite(fileName, QStringLiteral("o arquivo não pôde ser criado")));
        }
        // 600 dots per inch over 25.4 mm is about 23.6 dots per millimetre.
        double dotsPerMm = writer.resolution() / 25.4;
        for (size_t i = 0; i < document.pages.size(); ++i) {
            const ReportPage &page = document.pages[i];
            if (i > 0) {
                writer.setPageLayout(PagePainter::pageLayout(page));
                writer.newPage();
            }
            PagePainter::render(painter, page, dotsPerMm);
        }
        painter.end();
    }
    QFile written(fileName);
    if (!written.exists() || written.size() == 0) {
        QFile::remove(fileName);
        return ExportResult::failure(cannotWrite(fileName, QStringLiteral("o arquivo ficou vazio")));
    }
    bool complete = false;
    if (written.open(QIODevice::ReadOnly)) {
        // A PDF ends with the %%EOF marker, so a file cut short lacks it in its last 64 bytes. A
        // shorter file is read from its start, and one that cannot be opened counts as incomplete.
        written.seek(std::max<qint64>(0, written.size() - 64));
        complete = written.read(64).contains("%%EOF");
        written.close();
    }
    if (!complete) {
        QFile::remove(fileName);
        return ExportResult::failure(cannotWrite(fileName, QStringLiteral("a gravação não terminou")));
    }
    return ExportResult::success();
}

} // namespace PdfRenderer
