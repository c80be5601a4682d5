/*
 * Checks how a report gets its paper and title from a page name and the [relatorios] ini section,
 * and how it is then written as a PDF. Settings come from ini files that the tests write into
 * temporary folders. The paper tests declare a listing, configure the page and then export, and
 * read the finished file back with pdfinfo and pdftotext. Failures take two routes: a bad folder
 * comes back as an ExportResult, while an error during preparation is thrown as DataError.
 */
#include "report/ReportTestHelpers.h"

#include "reportkit/FuncoesRelatorio.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"

#include "data/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(ConfiguraPaginaRelatorio, PaperByExactName)
{
    QTemporaryDir dir;
    const struct {
        QString pagina;
        QStringList ini; // "chave=valor" of [relatorios]
        PaperSize paper;
        QSizeF size;
    } cases[] = {
        {"A4", {}, PaperSize::A4, {210, 297}},
        {"CARTA", {}, PaperSize::Letter, {215.9, 279.4}},
        {"OFICIO", {}, PaperSize::Legal, {215.9, 355.6}},
        {"PERSONALIZADO", {}, PaperSize::Custom, {210, 297}},
        {"PERSONALIZADO", {"paginalargura=100", "paginaaltura=150"}, PaperSize::Custom, {100, 150}},
        {"PERSONALIZADO", {"paginalargura=101,5"}, PaperSize::Custom, {101.5, 297}},
        {"PERSONALIZADO", {"paginalargura=abc", "paginaaltura=0"}, PaperSize::Custom, {210, 297}},
        // Only the exact capitals count: anything else leaves the designed paper (Legal here).
        {"carta", {}, PaperSize::Legal, {215.9, 355.6}},
        {"Oficio", {}, PaperSize::Legal, {215.9, 355.6}},
        {"LETTER", {}, PaperSize::Legal, {215.9, 355.6}},
        // An empty name takes [relatorios] pagina.
        {"", {"pagina=CARTA"}, PaperSize::Letter, {215.9, 279.4}},
        {"", {"pagina=PERSONALIZADO", "paginaaltura=200"}, PaperSize::Custom, {210, 200}},
        {"", {}, PaperSize::Legal, {215.9, 355.6}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.pagina.toStdString() << "\" " << c.ini.join(' ').toStdString());
        // A new file name for each case (config1.ini, config2.ini and so on) keeps the keys of one
        // case out of the next.
        IniFile ini(dir.filePath(QStringLiteral("config%1.ini").arg(++n)));
        for (const QString &kv : c.ini)
            ini.writeString("relatorios", kv.section(u'=', 0, 0), kv.section(u'=', 1));
        Report r;
        // Legal stands for the designed paper. None of the names that must be ignored expects
        // another size, so a wrongly accepted "carta" or "LETTER" would show as a changed paper.
        r.page.paper = PaperSize::Legal;
        ConfiguraPaginaRelatorio(r, c.pagina, &ini);
        EXPECT_EQ(r.page.paper, c.paper);
        EXPECT_NEAR(r.page.paperSize().width(), c.size.width(), 1e-9);
        EXPECT_NEAR(r.page.paperSize().height(), c.size.height(), 1e-9);
    }
}

TEST(ConfiguraPaginaRelatorio, TitleOnlyWhenEmptyAndTheRunsConfigByDefault)
{
    QTemporaryDir dir;
    ContextoSistema ctx;
    ctx.setIniConfig(std::make_unique<IniFile>(dir.filePath("config.ini")));
    ctx.IniConfig()->writeString("relatorios", "pagina", "OFICIO");
    // Clears the current context even when a check ends the test early. It is declared after ctx
    // and so destroyed before it, which leaves no moment when the current pointer refers to a dead
    // context.
    struct Installed {
        explicit Installed(ContextoSistema *c) { ContextoSistema::definirAtual(c); }
        ~Installed() { ContextoSistema::definirAtual(nullptr); }
    } installed(&ctx);

    Report semTitulo;
    // No ini is passed here, so the OFICIO written above can reach the page only through the
    // installed context.
    ConfiguraPaginaRelatorio(semTitulo, QString());
    EXPECT_EQ(semTitulo.title, QStringLiteral("Relatório do Quandel"));
    EXPECT_EQ(semTitulo.page.paper, PaperSize::Legal);

    Report comTitulo;
    comTitulo.title = QStringLiteral("Nota de Entrega de Produtos");
    ConfiguraPaginaRelatorio(comTitulo, QStringLiteral("A4"));
    EXPECT_EQ(comTitulo.title, QStringLiteral("Nota de Entrega de Produtos"));
    EXPECT_EQ(comTitulo.page.paper, PaperSize::A4);
}

void listing(Report &r, MemoryRowSource &t)
{
    fillCatalogue(t);
    declareListing(r, t);
}

TEST(ExportaRelatorioPDF, CartaGivesLetterPaperInThePdf)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("config.ini"));
    ini.writeString("relatorios", "pagina", "CARTA");
    MemoryRowSource t;
    Report r;
    listing(r, t);
    ConfiguraPaginaRelatorio(r, QString(), &ini);
    QString file = dir.filePath("carta.pdf");
    ExportResult result = ExportaRelatorioPDF(r, file);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    QString info = runTool("pdfinfo", {file});
    // A PDF point is 1/72 inch: 215.9 mm is 8.5 in, or 612 pt, and 279.4 mm is 11 in, or 792 pt.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+612 x 792 pts \\(letter\\)"))) << info.toStdString();
    EXPECT_TRUE(runTool("pdftotext", {file, "-"}).contains("PARACETAMOL 750 MG"));
}

TEST(ExportaRelatorioPDF, PersonalizadoWithoutKeysGives210By297)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("config.ini"));
    MemoryRowSource t;
    Report r;
    listing(r, t);
    ConfiguraPaginaRelatorio(r, QStringLiteral("PERSONALIZADO"), &ini);
    QString file = dir.filePath("personalizado.pdf");
    ASSERT_TRUE(SalvaRelatorioPDF(r, file).ok);
    QString info = runTool("pdfinfo", {file});
    // 210 mm is 595.28 pt and 297 mm is 841.89 pt. The pattern takes 841 or 842 so that rounding
    // by the writer or the tool does not matter.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))) << info.toStdString();
}

TEST(ExportaRelatorioPDF, FailuresAreReportedAndNeverLeaveAnOlderFile)
{
    QTemporaryDir dir;
    MemoryRowSource t;
    Report r;
    listing(r, t);

    // A folder that does not exist: nothing written, the caller is told why.
    QString missing = dir.filePath("nao-existe/pedido.pdf");
    ExportResult result = ExportaRelatorioPDF(r, missing);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A report that fails while it is prepared leaves no older file of that name to be mailed.
    QString file = dir.filePath("pedido.pdf");
    ASSERT_TRUE(ExportaRelatorioPDF(r, file).ok);
    ASSERT_TRUE(QFileInfo::exists(file));
    // The first export must succeed before this field is added, so that an older file exists for
    // the failing run to remove.
    r.detail().band().field("COLUNA_INEXISTENTE", {0, 0, 10, 4});
    EXPECT_THROW(ExportaRelatorioPDF(r, file), DataError);
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace
