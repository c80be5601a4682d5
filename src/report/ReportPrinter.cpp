/*
 * Paints the pages of a document one after another onto a QPrinter. print() picks the default
 * printer and hands it to render(), which also serves callers with a printer of their own.
 * Failures come back as a message for the caller to show.
 */
#include "report/ReportPrinter.h"

#include "report/PagePainter.h"
#include "report/ReportDocument.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace ReportPrinter {

ExportResult render(const ReportDocument &document, QPrinter &printer)
{
    if (document.pages.empty())
        return ExportResult::success();
    // The name and the layout are set before begin() starts the job. The first page's layout
    // serves the whole job.
    printer.setDocName(document.title);
    printer.setFullPage(true);
    if (!document.pages.empty())
        printer.setPageLayout(PagePainter::pageLayout(document.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        return ExportResult::failure(QStringLiteral("Não foi possível imprimir o relatório: a impressora \"%1\" não está disponível.")
                                         .arg(printer.printerName()));
    // At 600 dpi this is about 23.6 dots per millimetre.
    double dotsPerMm = printer.resolution() / 25.4;
    for (size_t i = 0; i < document.pages.size(); ++i) {
        // begin() has already opened the first sheet, so newPage() is called from the second page
        // on.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return ExportResult::failure(QStringLiteral("A impressão do relatório foi interrompida na página %1.").arg(i + 1));
        }
        PagePainter::render(painter, document.pages[i], dotsPerMm);
    }
    if (!painter.end())
        return ExportResult::failure(QStringLiteral("A impressão do relatório não pôde ser concluída."));
    return ExportResult::success();
}

ExportResult print(const ReportDocument &document)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return ExportResult::failure(QStringLiteral("Não há impressora padrão configurada."));
    QPrinter printer(info, QPrinter::HighResolution);
    return render(document, printer);
}

} // namespace ReportPrinter
