/*
 * Drives the preview window and the printer output with the same small report, so one known
 * document of three pages backs each check. The preview tests move through pages, change the zoom
 * and save to PDF, with scripted answers in place of real file dialogs. The printing test renders
 * to a PDF file and reads it back with outside tools, which keeps a physical printer out of the
 * run.
 */
#include "ReportTestHelpers.h"
#include "support/ScriptedPrompter.h"

#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

ReportDocument threePages()
{
    // 150 rows of 5 mm make 750 mm of detail, more than two A4 heights (594 mm) and less than
    // three (891 mm). The row source and the report die on return, so the document must stand
    // without them.
    MemoryRowSource t;
    fillNumbered(t, 150);
    Report r;
    r.title = QStringLiteral("Relatório do QUANDEL");
    r.detail(&t, 5).band().field("A_NOME", {0, 0, 60, 4});
    r.pageFooter(6).system(SystemField::PageOfPages, {0, 1, 80, 4});
    return r.prepare();
}

TEST(ReportPreviewWindow, PagesThroughTheDocumentAtPageWidth)
{
    ReportDocument doc = threePages();
    ASSERT_EQ(doc.pageCount(), 3);
    ReportPreviewWindow w(doc, nullptr);
    w.resize(800, 600);
    w.show();
    EXPECT_EQ(w.pageText(), "Página 1 de 3");
    EXPECT_EQ(w.zoom(), ReportPreviewWindow::Zoom::PageWidth);
    // It can be maximised and closed, never minimised.
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    w.nextPage();
    w.nextPage();
    // From page 0 the calls give 1, 2 and 2 again: moving past the end stays on the last page.
    // currentPage counts from 0, pageText from 1.
    w.nextPage();
    EXPECT_EQ(w.currentPage(), 2);
    EXPECT_EQ(w.pageText(), "Página 3 de 3");
    w.firstPage();
    EXPECT_EQ(w.currentPage(), 0);
    w.previousPage();
    EXPECT_EQ(w.currentPage(), 0);
    // Zoomed to the page width: the A4 page's 210 mm fill the view less its margins.
    double before = w.pixelsPerMm();
    w.resize(1000, 600);
    EXPECT_GT(w.pixelsPerMm(), before);
    w.setZoom(ReportPreviewWindow::Zoom::WholePage);
    EXPECT_LT(w.pixelsPerMm(), before);
}

TEST(ReportPreviewWindow, SavesAsPdfAndReportsAFailure)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ReportPreviewWindow w(threePages(), nullptr);
    // The answers are used in order: a writable path, then one in a folder that was never created.
    // The third save finds none left, which counts as a cancelled choice.
    prompter.files = {dir.filePath("visualizado.pdf"), dir.filePath("nao-existe/visualizado.pdf")};
    w.savePdf();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("visualizado.pdf")));
    EXPECT_TRUE(prompter.shown.empty());
    w.savePdf();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.shown[0].text.contains("visualizado.pdf"));
    // A cancelled file choice writes nothing and says nothing.
    w.savePdf();
    EXPECT_EQ(prompter.shown.size(), 1u);
}

TEST(ReportPrinter, PrintsEveryPageOnThePrinter)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    ReportDocument doc = threePages();
    ExportResult result = ReportPrinter::render(doc, printer);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    QString info = runTool("pdfinfo", {dir.filePath("impresso.pdf")});
    // The \b keeps a count such as 30 from passing as 3.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.toStdString();
    EXPECT_TRUE(runTool("pdftotext", {dir.filePath("impresso.pdf"), "-"}).contains("PRODUTO 150"));
}

} // namespace
