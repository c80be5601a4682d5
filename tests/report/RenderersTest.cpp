#include "ReportTestHelpers.h"

#include "report/MemoryRowSource.h"
#include "report/PdfRenderer.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/TextRenderer.h"
#include "report/XlsxReader.h"
#include "report/XlsxRenderer.h"

#include <QFile>
#include <QPainter>
#include <QPaintDevice>
#include <QFileInfo>
#include <QTemporaryDir>

#include <tuple>

namespace {

ReportDocument catalogue(int copies = 1)
{
    static MemoryRowSource t;
    t = MemoryRowSource();
    fillCatalogue(t);
    // Repeats the catalogue's rows so that the listing runs over several pages.
    MemoryRowSource base;
    fillCatalogue(base);
    for (int c = 1; c < copies; ++c)
        for (base.first(); !base.eof(); base.next())
            t.addRow({base.value(0), base.value(1), QStringLiteral("%1 (%2)").arg(base.value(2).toString()).arg(c),
                      base.value(3)});
    Report r;
    declareListing(r, t);
    r.setPrintTime(QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
    return r.prepare();
}

TEST(PdfRenderer, WritesTheReportReadableByAPdfReader)
{
    QTemporaryDir dir;
    QString file = dir.filePath("listagem.pdf");
    ReportDocument doc = catalogue();
    ExportResult result = PdfRenderer::render(doc, file);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    QString text = runTool("pdftotext", {"-layout", file, "-"});
    for (const char *expected : {"HOSPITAL SÃO LUCAS LTDA", "Listagem de Produtos por Classe", "Classe:", "MEDICAMENTOS",
                                 "DIPIRONA 500 MG", "LUVA PROCEDIMENTO M", "1,50", "Total da classe:", "10,00",
                                 "Total geral:", "18,50", "Data: 01/03/2024", "Página 1 de 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    QString info = runTool("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();
    EXPECT_TRUE(info.contains("Relatório do QUANDEL")) << info.toStdString();
    // Arial comes from its metric twin.
    EXPECT_TRUE(runTool("pdffonts", {file}).contains("LiberationSans"));
}

TEST(PdfRenderer, ManyPagesAndLandscape)
{
    MemoryRowSource t;
    fillNumbered(t, 120);
    Report r;
    r.page.orientation = PageOrientation::Landscape;
    r.columnHeader(6).label("Produto", {0, 0, 60, 4});
    r.detail(&t, 5).band().field("A_NOME", {0, 0, 60, 4});
    r.pageFooter(6).system(SystemField::PageOfPages, {0, 1, 80, 4});
    ReportDocument doc = r.prepare();
    ASSERT_GT(doc.pageCount(), 3);
    QTemporaryDir dir;
    QString file = dir.filePath("paisagem.pdf");
    ASSERT_TRUE(PdfRenderer::render(doc, file).ok);
    QString info = runTool("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(doc.pageCount()))));
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();
    QString last = runTool("pdftotext", {"-f", QString::number(doc.pageCount()), "-l", QString::number(doc.pageCount()), file, "-"});
    EXPECT_TRUE(last.contains("PRODUTO 120"));
    EXPECT_TRUE(last.contains(QStringLiteral("Página %1 de %1").arg(doc.pageCount())));
}

TEST(PdfRenderer, FailureIsReportedAndLeavesNoFile)
{
    QTemporaryDir dir;
    ReportDocument doc = catalogue();
    QString missing = dir.filePath("nao-existe/listagem.pdf");
    ExportResult result = PdfRenderer::render(doc, missing);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains("listagem.pdf")) << result.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A folder where the file should go cannot be replaced: reported, not taken for the report.
    QString folder = dir.filePath("pasta.pdf");
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(PdfRenderer::render(doc, folder).ok);

    // An older file of that name is replaced.
    QString file = dir.filePath("antigo.pdf");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("relatório antigo");
    old.close();
    ASSERT_TRUE(PdfRenderer::render(doc, file).ok);
    EXPECT_TRUE(runTool("pdftotext", {file, "-"}).contains("DIPIRONA 500 MG"));
}

TEST(PdfRenderer, PageRendersAsARealReport)
{
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZELVARO_KEEP_REPORT_PNG"));
    QString file = dir.filePath("listagem.pdf");
    ASSERT_TRUE(PdfRenderer::render(catalogue(12), file).ok);
    runTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", file, dir.filePath("pagina")});
    QImage page(dir.filePath("pagina-1.png"));
    ASSERT_FALSE(page.isNull());
    // A4 at 80 dpi, with ink on it: the zebra rows and the silver bands are coloured.
    EXPECT_NEAR(page.width(), 661, 2);
    EXPECT_NEAR(page.height(), 935, 2);
    bool zebra = false, silver = false;
    for (int y = 0; y < page.height(); y += 2) {
        QColor c = page.pixelColor(page.width() / 2, y);
        zebra = zebra || (c.blue() > 240 && c.red() < 200 && c.red() > 160);
        silver = silver || (c.red() == c.green() && c.green() == c.blue() && c.red() > 180 && c.red() < 200);
    }
    EXPECT_TRUE(zebra);
    EXPECT_TRUE(silver);
    if (!dir.autoRemove())
        std::printf("page image: %s\n", qPrintable(dir.filePath("pagina-1.png")));
}

// A drawing element (a chart) is painted into its rectangle at the page's own resolution: in a
// PDF its text stays text, and the rectangle it gets is the element's, in device units.
TEST(PdfRenderer, DrawingElementPaintsAtThePagesResolution)
{
    QList<QRectF> alvos;
    QList<int> resolucoes;
    Report r;
    MemoryRowSource uma;
    uma.addColumn(QStringLiteral("X"));
    uma.addRow({1});
    ReportBand &banda = r.detail(&uma, 60).band();
    banda.drawing([&](QPainter &p, const QRectF &alvo) {
        alvos << alvo;
        resolucoes << p.device()->logicalDpiX();
        p.drawRect(alvo);
        p.drawText(alvo, Qt::AlignCenter, QStringLiteral("DESENHO VETORIAL"));
    }, {10, 5, 100, 50});
    const ReportDocument doc = r.prepare();
    ASSERT_EQ(doc.pages.size(), 1u);
    ASSERT_EQ(alvos.size(), 0) << "nothing is drawn while laying out";

    QTemporaryDir dir;
    const QString file = dir.filePath("desenho.pdf");
    ASSERT_TRUE(PdfRenderer::render(doc, file).ok);
    ASSERT_EQ(alvos.size(), 1);
    const double pontosPorMm = resolucoes[0] / 25.4;
    EXPECT_NEAR(alvos[0].width(), 100 * pontosPorMm, 1);
    EXPECT_NEAR(alvos[0].height(), 50 * pontosPorMm, 1);
    EXPECT_TRUE(runTool("pdftotext", {file, "-"}).contains("DESENHO VETORIAL"));
}

TEST(TextRenderer, FixedWidthLinesFollowThePage)
{
    ReportDocument doc = catalogue();
    QStringList lines = TextRenderer::lines(doc.pages.front());
    auto lineWith = [&](const QString &text) {
        for (const QString &l : lines)
            if (l.contains(text))
                return l;
        return QString();
    };
    // Texts start at their column (2 mm a column from the left margin); right-aligned
    // numbers end at the column of their right edge.
    QString row = lineWith("DIPIRONA 500 MG");
    EXPECT_EQ(row.indexOf("DIPIRONA"), 1);
    EXPECT_TRUE(row.endsWith("2,00"));
    EXPECT_EQ(row.size(), 94);
    EXPECT_EQ(lineWith("Total geral:"), QString(55, u' ') + "Total geral:" + QString(94 - 55 - 12 - 5, u' ') + "18,50");
    EXPECT_EQ(lineWith("Classe:"), "Classe: MEDICAMENTOS");
    EXPECT_EQ(lines.front(), QStringLiteral("HOSPITAL SÃO LUCAS LTDA"));

    QTemporaryDir dir;
    QString file = dir.filePath("relatorio.txt");
    ASSERT_TRUE(TextRenderer::render(doc, file).ok);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString written = QString::fromUtf8(f.readAll());
    EXPECT_EQ(written, lines.join("\r\n") + "\r\n");
    EXPECT_FALSE(TextRenderer::render(doc, dir.filePath("nao-existe/relatorio.txt")).ok);
}

QByteArray unzipped(const QString &zip, const QString &member)
{
    return runTool("unzip", {"-p", zip, member}).toUtf8();
}

TEST(XlsxRenderer, DetailGroupAndSummaryRowsBecomeSheetRows)
{
    QTemporaryDir dir;
    QString file = dir.filePath("listagem.xlsx");
    ExportResult result = XlsxRenderer::render(catalogue(), file);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    QString listing = runTool("unzip", {"-l", file});
    EXPECT_TRUE(listing.contains("xl/worksheets/sheet1.xml")) << listing.toStdString();
    QString sheet = QString::fromUtf8(unzipped(file, "xl/worksheets/sheet1.xml"));
    QString strings = QString::fromUtf8(unzipped(file, "xl/sharedStrings.xml"));
    // Quantities are numbers in the quantity column (B): 1,5 of the last glove, 18,5 in total.
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"B\\d+\"[^>]*><v>1.5</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"B\\d+\"[^>]*><v>18.5</v></c>"))) << sheet.toStdString();
    for (const char *text : {"Produto", "Quantidade", "MEDICAMENTOS", "DIPIRONA 500 MG", "Total geral:"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    // Heading row, 2 class headers, 5 rows, 2 class totals, the summary: 11 rows; the page
    // furniture stays out.
    EXPECT_EQ(sheet.count("<row "), 11) << sheet.toStdString();
    EXPECT_FALSE(strings.contains("HOSPITAL"));
    EXPECT_FALSE(strings.contains("Página"));

}

// A folder that does not exist, or one that cannot be written: the user reads why in his
// language, and no file is left behind.
TEST(XlsxRenderer, AFolderThatCannotBeWrittenIsSaidInPortuguese)
{
    QTemporaryDir dir;
    const struct {
        QString arquivo, motivo;
    } casos[] = {{dir.filePath("nao-existe/x.xlsx"), QStringLiteral("a pasta não existe")},
                 // not even the administrator may create a file there
                 {QStringLiteral("/proc/planilha.xlsx"), QStringLiteral("não é possível gravar na pasta")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        const ExportResult r = XlsxRenderer::render(catalogue(), c.arquivo);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(c.motivo)) << r.message.toStdString();
        EXPECT_FALSE(r.message.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << r.message.toStdString();
        EXPECT_FALSE(r.message.contains(QStringLiteral("permission"), Qt::CaseInsensitive)) << r.message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.arquivo));
        const ExportResult linhas = XlsxRenderer::renderRows({{1, 2}}, c.arquivo);
        EXPECT_FALSE(linhas.ok);
        EXPECT_TRUE(linhas.message.contains(c.motivo)) << linhas.message.toStdString();
    }
}

// A listing laid out as the stock reports do: its column titles in the title band (no column
// header), an order number missing from the first row, a time kept on the database's zero date
// shown as hh:nn, a percentage computed as text and declared a number, and a code declared an
// identifier.
ReportDocument relacao(MemoryRowSource &t)
{
    t.addColumn(QStringLiteral("NUMERO"), FieldType::Integer);
    t.addColumn(QStringLiteral("PEDIDO"), FieldType::Integer);
    t.addColumn(QStringLiteral("DATA"), FieldType::Date);
    t.addColumn(QStringLiteral("HORA"), FieldType::DateTime);
    t.addColumn(QStringLiteral("PERC"));
    t.addColumn(QStringLiteral("CODIGO"));
    t.addColumn(QStringLiteral("NOME"));
    const QDate zero(1899, 12, 30);
    t.addRow({7, QVariant(), QDate(2026, 2, 3), QDateTime(zero, QTime(9, 47)), QStringLiteral("0,7"), QStringLiteral("007"),
              QStringLiteral("UTI")});
    t.addRow({8, 120, QDate(2026, 2, 4), QDateTime(zero, QTime(10, 0)), QStringLiteral("1.234,5"), QStringLiteral("42"),
              QStringLiteral("CENTRO CIRURGICO")});
    t.addRow({9, QVariant(), QDate(2026, 2, 5), QDateTime(QDate(2026, 2, 5), QTime(23, 15)), QStringLiteral("12,5%"),
              QString(), QString()});
    Report r;
    ReportBand &titulo = r.titleBand(12);
    titulo.label(QStringLiteral("Relação de Saidas Estoque"), {0, 0, 190, 6}).bold();
    const struct {
        const char *titulo, *campo, *formato;
        double x, largura;
        CellKind tipo = CellKind::Auto;
    } colunas[] = {{"Número", "NUMERO", "", 0, 16},
                   {"Pedido", "PEDIDO", "", 17, 16},
                   {"Data", "DATA", "dd/mm/yy", 35, 14},
                   {"Hora", "HORA", "hh:nn", 50, 10},
                   {"%", "PERC", "", 62, 14, CellKind::Number},
                   {"Código", "CODIGO", "", 78, 14, CellKind::Identifier},
                   {"Centro de Custo", "NOME", "", 94, 60}};
    DataBand &dados = r.detail(&t, 5);
    for (const auto &c : colunas) {
        titulo.label(QString::fromUtf8(c.titulo), {c.x, 7, c.largura, 4}).bold();
        dados.band().field(QString::fromLatin1(c.campo), {c.x, 0, c.largura, 4}).format(QString::fromLatin1(c.formato)).cell(c.tipo);
    }
    r.pageFooter(6).system(SystemField::PageOfPages, {0, 1, 80, 4});
    return r.prepare();
}

TEST(XlsxRenderer, EveryCellUnderItsHeadingWithTimesNumbersAndEmptyCells)
{
    MemoryRowSource t;
    const ReportDocument doc = relacao(t);
    QTemporaryDir dir;
    const QString file = dir.filePath("relacao.xlsx");
    ASSERT_TRUE(XlsxRenderer::render(doc, file).ok);
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(file);
    ASSERT_TRUE(s.ok) << s.message.toStdString();

    // The title band's column titles make the header row, once, above the rows.
    EXPECT_EQ(s.rows.value(0), (QStringList{"Número", "Pedido", "Data", "Hora", "%", "Código", "Centro de Custo"}));
    ASSERT_EQ(s.rows.size(), 4);
    // An empty order number leaves its cell empty and every later cell under its own title.
    EXPECT_EQ(s.cell(2, 1), "7");
    EXPECT_EQ(s.cell(2, 2), "");
    EXPECT_EQ(s.cell(3, 2), "120");
    EXPECT_EQ(s.cell(2, 7), "UTI");
    EXPECT_EQ(s.cell(4, 6), "");
    EXPECT_EQ(s.cell(4, 7), "");
    // A date is a date (its serial number); a time a time of day between 0 and 1, also when the
    // database kept it on 30/12/1899 or with a day of its own under an hh:nn column.
    EXPECT_TRUE(s.isNumber(2, 3));
    EXPECT_NEAR(s.cell(2, 3).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 2, 3))), 1e-6);
    const std::pair<int, double> horas[] = {{2, (9 * 60 + 47) / 1440.0}, {3, 10 / 24.0}, {4, (23 * 60 + 15) / 1440.0}};
    for (const auto &[linha, fracao] : horas) {
        EXPECT_TRUE(s.isNumber(linha, 4)) << linha;
        EXPECT_NEAR(s.cell(linha, 4).toDouble(), fracao, 1e-6) << linha;
    }
    // Figures a column declared numbers and computed as text are numbers; the codes of an
    // identifier column stay as printed, with or without a leading zero.
    const std::tuple<int, int, double> figuras[] = {{2, 5, 0.7}, {3, 5, 1234.5}, {4, 5, 0.125}};
    for (const auto &[linha, coluna, valor] : figuras) {
        EXPECT_TRUE(s.isNumber(linha, coluna)) << linha << "," << coluna;
        EXPECT_DOUBLE_EQ(s.cell(linha, coluna).toDouble(), valor) << linha << "," << coluna;
    }
    EXPECT_FALSE(s.isNumber(2, 6));
    EXPECT_EQ(s.cell(2, 6), "007");
    EXPECT_FALSE(s.isNumber(3, 6));
    EXPECT_EQ(s.cell(3, 6), "42");
}

// Totals drawn away from their column (a sum printed left of its figures, a count with no
// column) go under the column of the field they total, and a caption the report prints in the
// column header beside the titles ("Meses para média") stays out; an empty run keeps its
// titles.
TEST(XlsxRenderer, TotalsGoUnderTheFieldTheyTotalAndAnEmptyRunKeepsItsTitles)
{
    for (const bool vazio : {false, true}) {
        SCOPED_TRACE(vazio ? "vazio" : "com linhas");
        MemoryRowSource t;
        t.addColumn(QStringLiteral("CLASSE"));
        t.addColumn(QStringLiteral("CNPJ"));
        t.addColumn(QStringLiteral("VALOR"), FieldType::Numeric);
        if (!vazio) {
            t.addRow({QStringLiteral("A"), QStringLiteral("17456238000129"), QVariant::fromValue(Decimal::parse(u"10,5").value())});
            t.addRow({QStringLiteral("A"), QStringLiteral("01456238000129"), QVariant::fromValue(Decimal::parse(u"2").value())});
            t.addRow({QStringLiteral("B"), QStringLiteral("33456238000129"), QVariant::fromValue(Decimal::parse(u"7,25").value())});
        }
        Report r;
        ReportBand &cab = r.columnHeader(12);
        cab.label(QStringLiteral("Quantidades de Meses para média: 6"), {0, 0, 190, 4});
        cab.label(QStringLiteral("CNPJ"), {0, 6, 40, 4});
        cab.label(QStringLiteral("Valor"), {150, 6, 40, 4});
        DataBand &d = r.detail(&t, 5);
        d.band().field(QStringLiteral("CNPJ"), {0, 0, 40, 4}).cell(CellKind::Identifier);
        d.band().field(QStringLiteral("VALOR"), {150, 0, 40, 4}).format(QStringLiteral("#,##0.00")).cell(CellKind::Money);
        ReportGroup &g = d.addGroup(QStringLiteral("CLASSE"), 5);
        g.header().field(QStringLiteral("CLASSE"), {100, 0, 40, 4});
        g.footer(5).sum(QStringLiteral("VALOR"), {0, 0, 40, 4});
        r.summary(5).label(QStringLiteral("Total:"), {100, 0, 40, 4});
        r.summary().sum(QStringLiteral("VALOR"), {20, 0, 40, 4});
        QTemporaryDir dir;
        const QString file = dir.filePath("totais.xlsx");
        ASSERT_TRUE(XlsxRenderer::render(r.prepare(), file).ok);
        const XlsxReader::Sheet s = XlsxReader::readFirstSheet(file);
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.rows.value(0), (QStringList{"CNPJ", "Valor"}));
        if (vazio) {
            EXPECT_EQ(s.rows.size(), 2); // the titles and the total line
            continue;
        }
        // the titles, group A, two lines, its total, group B, a line, its total, the summary
        QStringList linhas;
        for (const QStringList &l : s.rows)
            linhas << l.join(u'|');
        ASSERT_EQ(s.rows.size(), 9) << linhas.join(u'/').toStdString();
        EXPECT_EQ(s.cell(3, 1), "17456238000129");
        EXPECT_FALSE(s.isNumber(3, 1));
        EXPECT_EQ(s.cell(4, 1), "01456238000129");
        EXPECT_TRUE(s.isNumber(3, 2));
        EXPECT_EQ(s.cell(3, 2), "10.5");
        EXPECT_EQ(s.cell(5, 2), "12.5"); // group A's total under "Valor", not where it was drawn
        EXPECT_TRUE(s.isNumber(5, 2));
        EXPECT_EQ(s.cell(8, 2), "7.25");
        EXPECT_EQ(s.cell(9, 1), "Total:");
        EXPECT_EQ(s.cell(9, 2), "19.75");
    }
}

// A table the summary prints as a block of lines (the totals by product group) comes out as
// rows of its own: its heading, then each group with its total as a number; its rule left out.
TEST(XlsxRenderer, ABlockOfLinesInTheSummaryBecomesRowsOfItsOwn)
{
    MemoryRowSource t;
    t.addColumn(QStringLiteral("NOME"));
    t.addRow({QStringLiteral("DIPIRONA")});
    Report r;
    r.columnHeader(5).label(QStringLiteral("Produto"), {0, 0, 100, 4});
    r.detail(&t, 5).band().field(QStringLiteral("NOME"), {0, 0, 100, 4});
    const QString bloco = QStringLiteral("Grupo de Produtos%1Total do Grupo\n%2\nANALGESICOS%3 1.234,56\nGOTAS%4 7,50")
                              .arg(QString(43, u' '), QString(80, u'='), QString(55, u' '), QString(65, u' '));
    r.summary(30).expression([bloco](const PrintContext &) { return QVariant(bloco); }, {0, 2, 190, 25}).wrap();
    QTemporaryDir dir;
    const QString file = dir.filePath("bloco.xlsx");
    ASSERT_TRUE(XlsxRenderer::render(r.prepare(), file).ok);
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(file);
    ASSERT_TRUE(s.ok);
    QStringList linhas;
    for (const QStringList &l : s.rows)
        linhas << l.join(u'|');
    EXPECT_EQ(linhas, (QStringList{"Produto", "DIPIRONA", "Grupo de Produtos|Total do Grupo", "ANALGESICOS|1234.56", "GOTAS|7.5"}));
    EXPECT_TRUE(s.isNumber(4, 2));
    EXPECT_FALSE(s.isNumber(4, 1));
}

TEST(XlsxRenderer, PlainRowsKeepTheirTypesAndEmptyCells)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("linhas.xlsx");
    const QList<QVariantList> linhas = {
        {QStringLiteral("Código"), QStringLiteral("Hora"), QStringLiteral("Data"), QStringLiteral("Valor"), QStringLiteral("Nome")},
        {12, QDateTime(QDate(1899, 12, 30), QTime(9, 47)), QDate(2026, 2, 3), QVariant::fromValue(Decimal::parse(u"2,5").value()),
         QStringLiteral("UTI")},
        {13, QTime(10, 0), QVariant(), QVariant(), QStringLiteral("CC")},
    };
    ASSERT_TRUE(XlsxRenderer::renderRows(linhas, file).ok);
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(file);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.rows.value(0).value(1), "Hora");
    EXPECT_TRUE(s.isNumber(2, 1));
    EXPECT_NEAR(s.cell(2, 2).toDouble(), (9 * 60 + 47) / 1440.0, 1e-6);
    EXPECT_NEAR(s.cell(3, 2).toDouble(), 10 / 24.0, 1e-6);
    EXPECT_NEAR(s.cell(2, 3).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 2, 3))), 1e-6);
    EXPECT_EQ(s.cell(2, 4), "2.5");
    EXPECT_EQ(s.cell(3, 3), "");
    EXPECT_EQ(s.cell(3, 4), "");
    EXPECT_EQ(s.cell(3, 5), "CC");
}

} // namespace

namespace {

// Formatted text laid out in a band: the band grows to hold every line, whatever sits below
// the text moves down with it, and the PDF carries the text with its bold piece in a bold font.
TEST(RichTextElement, GrowsItsBandAndReachesThePdf)
{
    QString longo;
    for (int i = 0; i < 12; ++i)
        longo += QStringLiteral("<p>Linha %1 de observações do pedido</p>").arg(i + 1);
    const struct {
        QString html;
        bool cresce;
    } casos[] = {{QStringLiteral("<p><b>Entregar</b> no almoxarifado</p>"), false}, {longo, true}, {QString(), false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.html.left(30).toStdString());
        Report r;
        ReportBand &b = r.summary(10);
        ReportElement &e = b.richText(QString(), {0, 1, 100, 5});
        e.named(QStringLiteral("obs"));
        const QString html = c.html;
        e.value = [html](const PrintContext &) { return QVariant(html); };
        b.label(QStringLiteral("abaixo"), {0, 7, 40, 4}).named(QStringLiteral("abaixo"));
        ReportDocument doc = r.prepare();
        ASSERT_EQ(doc.pages.size(), 1u);
        const ReportPage &p = doc.pages.front();
        const auto resumo = p.bandsOf(BandType::Summary);
        ASSERT_EQ(resumo.size(), 1u);
        EXPECT_EQ(resumo.front()->rect.height() > 10.5, c.cresce);
        const ReportItem *abaixo = p.findText(QStringLiteral("abaixo"));
        ASSERT_NE(abaixo, nullptr);
        bool temTexto = false;
        for (const ReportItem &i : p.items)
            if (i.element == u"obs") {
                temTexto = true;
                EXPECT_LE(i.rect.bottom(), abaixo->rect.top() + 0.01);
            }
        EXPECT_EQ(temTexto, !c.html.isEmpty());
        if (c.html.isEmpty())
            continue;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rt.pdf"));
        ASSERT_TRUE(PdfRenderer::render(doc, file).ok);
        const QString texto = runTool("pdftotext", {"-layout", file, "-"});
        EXPECT_TRUE(texto.contains(c.cresce ? QStringLiteral("Linha 12 de observações do pedido")
                                            : QStringLiteral("Entregar no almoxarifado")))
            << texto.toStdString();
        if (!c.cresce) {
            EXPECT_TRUE(runTool("pdffonts", {file}).contains("Bold"));
        }
    }
}

} // namespace
