/*
 * Each test builds a small report in code over in-memory rows, calls prepare() and compares the
 * returned pages, bands and items with hand-computed text and positions. A test first fills a row
 * source, then declares bands, groups and totals on the report. The report holds a pointer to the
 * source and reads the rows while prepare() runs, so the source has to outlive that call. Several
 * tests change the report or its rows and prepare again, relying on the same report being laid out
 * more than once. Positions are millimetres from the page corner, so body content starts at the 10
 * mm top margin.
 */
#include "ReportTestHelpers.h"

#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "report/ReportColor.h"
#include "report/ReportDocument.h"
#include "report/TextMeasure.h"

#include "data/DbError.h"

#include <QBuffer>
#include <QImage>

namespace {

// The catalogue grouped by class and group, with sums in both footers and in the summary.
void declareCatalogue(Report &r, MemoryRowSource &t)
{
    // The detail band is 5 mm high with 4 mm fields. QUANTIDADE sits at the same left edge and
    // width here and in every total, so the sums line up under the values.
    DataBand &d = r.detail(&t, 5);
    d.band().field("A_NOME", {0, 0, 80, 4});
    d.band().field("QUANTIDADE", {100, 0, 20, 4}).format("#,##0.00");
    // The order of the addGroup calls sets the nesting: class is the outer group and group the
    // inner one. Headers print outer first, footers inner first. Other tests reach them by that
    // order, as groups()[0] and groups()[1].
    ReportGroup &classe = d.addGroup("NOMECLASSE", 6);
    classe.header().field("NOMECLASSE", {0, 0, 80, 4});
    ReportBand &totalClasse = classe.footer(6);
    totalClasse.field("NOMECLASSE", {0, 0, 80, 4});
    totalClasse.sum("QUANTIDADE", {100, 0, 20, 4}).format("#,##0.00");
    // Two medicine groups of 2 + 3 and 5 each print their own 5,00, while the class footer around
    // them adds up all three rows to 10,00.
    ReportGroup &grupo = d.addGroup("NOMEGRUPO", 6);
    grupo.header().field("NOMEGRUPO", {5, 0, 80, 4});
    grupo.footer(6).sum("QUANTIDADE", {100, 0, 20, 4}).format("#,##0.00");
}

TEST(ReportLayout, GroupHeadersAndFootersCarryTheirSums)
{
    MemoryRowSource t;
    fillCatalogue(t);
    Report r;
    declareCatalogue(r, t);
    // The summary is not bound to a group, so it totals the whole run: 10,00 + 8,50 = 18,50 over 5
    // rows.
    ReportBand &s = r.summary(8);
    s.sum("QUANTIDADE", {100, 0, 20, 4}).format("#,##0.00");
    s.count({130, 0, 20, 4});
    ReportDocument doc = r.prepare();
    // The class footer shows the class it closes although the source already stands on the
    // next class's first row.
    EXPECT_EQ(bandLines(doc), QStringList({
                                  "GH MEDICAMENTOS",
                                  "GH ANALGÉSICOS",
                                  "D DIPIRONA 500 MG 2,00",
                                  "D PARACETAMOL 750 MG 3,00",
                                  "GF 5,00",
                                  "GH ANTIMICROBIANOS",
                                  "D AMOXICILINA 500 MG 5,00",
                                  "GF 5,00",
                                  "GF MEDICAMENTOS 10,00",
                                  "GH MATERIAIS",
                                  "GH LUVAS",
                                  "D LUVA PROCEDIMENTO P 7,00",
                                  "D LUVA PROCEDIMENTO M 1,50",
                                  "GF 8,50",
                                  "GF MATERIAIS 8,50",
                                  "S 18,50 5",
                              }));
    // Bands follow each other down the page without gaps.
    const ReportPage &page = doc.pages.front();
    for (size_t i = 1; i < page.bands.size(); ++i)
        EXPECT_NEAR(page.bands[i].rect.top(), page.bands[i - 1].rect.bottom(), 1e-9);
}

TEST(ReportLayout, DisabledGroupNeitherBreaksNorPrints)
{
    MemoryRowSource t;
    fillCatalogue(t);
    Report r;
    declareCatalogue(r, t);
    // Index 1 is the inner group, NOMEGRUPO. With it off, the three medicine rows print as one
    // run, and the class total still comes to 10,00 because it is summed from the rows, not from
    // the group footers.
    r.detail().groups()[1]->enabled = false;
    EXPECT_EQ(bandLines(r.prepare()), QStringList({
                                          "GH MEDICAMENTOS",
                                          "D DIPIRONA 500 MG 2,00",
                                          "D PARACETAMOL 750 MG 3,00",
                                          "D AMOXICILINA 500 MG 5,00",
                                          "GF MEDICAMENTOS 10,00",
                                          "GH MATERIAIS",
                                          "D LUVA PROCEDIMENTO P 7,00",
                                          "D LUVA PROCEDIMENTO M 1,50",
                                          "GF MATERIAIS 8,50",
                                      }));
}

// 100 x 80 mm with 10 mm margins: 60 mm of content, 6 of them kept for the page footer.
void smallPage(Report &r)
{
    // Sets the paper size and leaves the margins at their defaults. Content then runs from 10 to
    // 70 mm down the page, which the position checks in the tests below depend on.
    r.page.setCustomSize(100, 80);
    // Each page's text includes the total number of pages, a figure not known until the last row
    // has been placed.
    r.pageFooter(6).system(SystemField::PageOfPages, {0, 1, 80, 4});
}

TEST(ReportLayout, DetailSpillingOntoNextPageRepeatsPageAndColumnHeaders)
{
    MemoryRowSource t;
    // 60 mm of content less 8 for the page header, 6 for the column header and 6 for the footer
    // leaves 40 mm, or 8 rows of 5 mm. Thirty rows therefore split into 8 + 8 + 8 + 6.
    fillNumbered(t, 30);
    Report r;
    smallPage(r);
    r.pageHeader(8).label("Listagem", {0, 0, 60, 5});
    r.columnHeader(6).label("Produto", {0, 0, 60, 4});
    r.detail(&t, 5).band().field("A_NOME", {0, 0, 60, 4});
    ReportDocument doc = r.prepare();

    // 40 mm for rows under the headers: 8 rows a page.
    ASSERT_EQ(doc.pageCount(), 4);
    const int rowsPerPage[] = {8, 8, 8, 6};
    // Carries the expected row number from page to page, so the pages must open with rows 1, 9, 17
    // and 25. A row lost or printed twice at a page break shifts every later check.
    int next = 1;
    for (const ReportPage &page : doc.pages) {
        SCOPED_TRACE(page.number);
        // Guards the fixed indexes below: two headers and a footer are the least a page here can
        // hold.
        ASSERT_GE(page.bands.size(), 3u);
        EXPECT_EQ(page.bands[0].type, BandType::PageHeader);
        EXPECT_EQ(page.bands[1].type, BandType::ColumnHeader);
        EXPECT_EQ(page.texts(BandType::ColumnHeader), QStringList{"Produto"});
        const BandInstance &footer = page.bands.back();
        EXPECT_EQ(footer.type, BandType::PageFooter);
        // The footer is pinned to the bottom margin at 80 - 10 = 70 mm, even on the last page,
        // where six rows leave space above it.
        EXPECT_NEAR(footer.rect.bottom(), 70, 1e-9);
        EXPECT_EQ(page.texts(BandType::PageFooter), QStringList{QStringLiteral("Página %1 de 4").arg(page.number)});
        auto rows = page.bandsOf(BandType::Detail);
        // Page numbers start at 1 and the array at 0.
        ASSERT_EQ(int(rows.size()), rowsPerPage[page.number - 1]);
        EXPECT_EQ(rows.front()->row, next);
        // The number is padded to three digits with zeros, so row 9 reads "PRODUTO 009".
        EXPECT_EQ(page.texts(BandType::Detail).front(), QStringLiteral("PRODUTO %1").arg(next, 3, 10, QChar(u'0')));
        for (const BandInstance *row : rows)
            EXPECT_LE(row->rect.bottom(), footer.rect.top() + 1e-9);
        next += int(rows.size());
    }
    // Ends one past the last row: 1 + 30 = 31.
    EXPECT_EQ(next, 31);
}

TEST(ReportLayout, FirstPageHeaderAndLastPageFooterOptions)
{
    // All four combinations are run, because the first page's header and the last page's footer
    // change the room for rows independently.
    const struct {
        bool firstPageHeader;
        bool lastPageFooter;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "first page header " << c.firstPageHeader << ", last page footer "
                                        << c.lastPageFooter);
        MemoryRowSource t;
        fillNumbered(t, 20);
        Report r;
        smallPage(r);
        r.pageHeader(8).label("Cabeçalho", {0, 0, 60, 5});
        // Called without a height, pageHeader() gives back the band declared on the line above, so
        // the option applies to that same header.
        r.pageHeader().printOnFirstPage = c.firstPageHeader;
        r.pageFooter().printOnLastPage = c.lastPageFooter;
        r.detail(&t, 5).band().field("A_NOME", {0, 0, 60, 4});
        ReportDocument doc = r.prepare();
        // A page with header and footer has 46 mm for rows, which is 9 of them; without the header
        // it has 52 mm, which is 10. The 20 rows fall as 9 + 9 + 2 or 10 + 9 + 1. With both
        // options off, page 2 could take ten rows if its footer space were given up, so three
        // pages show that the space stays reserved while rows are being placed.
        ASSERT_EQ(doc.pageCount(), 3);
        for (const ReportPage &page : doc.pages) {
            bool header = !page.bandsOf(BandType::PageHeader).empty();
            bool footer = !page.bandsOf(BandType::PageFooter).empty();
            EXPECT_EQ(header, page.number > 1 || c.firstPageHeader) << "page " << page.number;
            EXPECT_EQ(footer, page.number < 3 || c.lastPageFooter) << "page " << page.number;
        }
        // Without its header the first page starts its rows at the top margin.
        EXPECT_NEAR(doc.pages[0].bandsOf(BandType::Detail).front()->rect.top(), c.firstPageHeader ? 18 : 10, 1e-9);
    }
}

TEST(ReportLayout, ZebraRowsAlternateStartingWhite)
{
    // The integer holds red in its lowest byte and blue in its highest: 16767927 is 0xFFDBB7, read
    // as red B7, green DB, blue FF.
    const QColor zebra = ReportColor::fromTColor(16767927);
    EXPECT_EQ(zebra, QColor(0xB7, 0xDB, 0xFF));
    const QColor white(Qt::white);

    MemoryRowSource t;
    fillCatalogue(t);
    Report r;
    DataBand &d = r.detail(&t, 5);
    d.band().field("A_NOME", {0, 0, 80, 4});
    // Designed with the zebra colour, so the first row's handler turns it white.
    d.band().background = zebra;
    // The handler runs before each row and flips the declared band's own background, so the colour
    // left by one row decides the next. It captures both colours by reference, and they must live
    // until the last prepare().
    d.band().beforePrint = [&](ReportBand &b, bool &) { b.background = b.background == white ? zebra : white; };
    // Reads the colour from the placed bands rather than from the declared band, which holds just
    // the last colour set. Each placed band has to keep the colour it had when it was printed.
    auto colours = [](const ReportDocument &doc) {
        std::vector<QColor> out;
        for (const BandInstance *b : doc.pages.front().bandsOf(BandType::Detail))
            out.push_back(b->background);
        return out;
    };
    EXPECT_EQ(colours(r.prepare()), (std::vector<QColor>{white, zebra, white, zebra, white}));

    // A class header that sets the detail back to white makes every class start on the zebra colour.
    d.band().background = zebra;
    // The group is added after a first prepare(), and the next call picks it up. The background is
    // reset beforehand because the band keeps the colour the previous run ended on.
    ReportGroup &classe = d.addGroup("NOMECLASSE", 6);
    // The group header's handler runs before the first row of its class, so that row's handler
    // finds white and flips it to the zebra colour.
    classe.header().beforePrint = [&](ReportBand &, bool &) { d.band().background = white; };
    // The classes have three and two rows: zebra, white, zebra, then a restart with zebra, white.
    // Without the restart the fourth row would be white.
    EXPECT_EQ(colours(r.prepare()), (std::vector<QColor>{zebra, white, zebra, zebra, white}));
}

TEST(ReportLayout, EmptyReportPrintsItsFurniture)
{
    MemoryRowSource t;
    // The source has columns but no rows, so the bands below can name their fields while there is
    // nothing to print from them.
    t.addColumn("A_NOME");
    t.addColumn("QUANTIDADE", FieldType::Numeric);
    Report r;
    r.pageHeader(8).label("Cabeçalho", {0, 0, 60, 5});
    r.titleBand(10).label("Listagem de Produtos", {0, 0, 100, 6});
    r.columnHeader(6).label("Produto", {0, 0, 60, 4});
    DataBand &d = r.detail(&t, 5);
    d.band().field("A_NOME", {0, 0, 60, 4});
    d.addGroup("A_NOME", 6).header().field("A_NOME", {0, 0, 60, 4});
    ReportBand &s = r.summary(6);
    s.count({0, 0, 20, 4});
    s.sum("QUANTIDADE", {30, 0, 20, 4}).format("#,##0.00");
    r.pageFooter(6).system(SystemField::PageOfPages, {0, 1, 80, 4});
    ReportDocument doc = r.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    // Neither the group header nor the detail prints, as both need a row. The summary still does,
    // with a count of 0 and an empty sum formatted as 0,00, and the page count is 1.
    EXPECT_EQ(bandLines(doc, true), QStringList({"PH Cabeçalho", "T Listagem de Produtos", "CH Produto", "S 0 0,00",
                                                 "PF Página 1 de 1"}));
}

TEST(ReportLayout, AReportThatDoesNotPrintEmptyHasNoPagesWithoutRowsButStillClosesItsRun)
{
    MemoryRowSource t;
    t.addColumn("A_NOME");
    Report r;
    r.printIfEmpty = false;
    r.titleBand(10).label("Solicitação", {0, 0, 100, 6});
    r.detail(&t, 5).band().field("A_NOME", {0, 0, 60, 4});
    r.pageFooter(6).system(SystemField::PageNumber, {0, 1, 80, 4});
    int depois = 0;
    // Counts the closing calls, to show that afterPrint runs even when the document comes out with
    // no pages.
    r.afterPrint = [&](Report &) { ++depois; };
    EXPECT_EQ(r.prepare().pageCount(), 0);
    EXPECT_EQ(depois, 1);
    // The report reads its source anew on each prepare(), so a row added now is enough to produce
    // a page without declaring anything again.
    t.addRow({QStringLiteral("DIPIRONA")});
    EXPECT_EQ(r.prepare().pageCount(), 1);
    EXPECT_EQ(depois, 2);
}

TEST(ReportLayout, SubDetailRowsFollowTheirMasterRow)
{
    MemoryRowSource pedidos({"NUMERO", "SETOR"});
    pedidos.addRow({1, "UTI"});
    pedidos.addRow({2, "CENTRO CIRÚRGICO"});
    pedidos.addRow({3, "FARMÁCIA"});
    MemoryRowSource itens({"PEDIDO", "A_NOME", "QUANTIDADE"});
    itens.addRow({1, "DIPIRONA", 2});
    itens.addRow({1, "SORO FISIOLÓGICO", 1});
    itens.addRow({2, "LUVA", 10});
    // The filter compares an item's PEDIDO, column 0, with the order pedidos currently stands on.
    // The result changes as the master source advances, so the items have to be filtered again for
    // each master row.
    itens.setFilter([&](const MemoryRowSource &s, int row) { return s.at(row, 0) == pedidos.value("NUMERO"); });

    Report r;
    DataBand &d = r.detail(&pedidos, 6);
    d.band().field("NUMERO", {0, 0, 10, 4});
    d.band().field("SETOR", {15, 0, 60, 4});
    // The child band prints directly under each master row, before the sub-detail, and also under
    // the order that has no items.
    d.band().child(4).label("obs", {0, 0, 20, 4});
    DataBand &sub = d.addSubDetail(&itens, 5);
    sub.header(5).label("Itens", {5, 0, 30, 4});
    sub.band().field("A_NOME", {5, 0, 60, 4});
    sub.band().field("QUANTIDADE", {70, 0, 15, 4});
    // This total starts again for every master row: 2 + 1 = 3 for the first order, 10 for the
    // second.
    sub.footer(5).sum("QUANTIDADE", {70, 0, 15, 4});
    ReportBand &s = r.summary(6);
    // The plain count covers the three master rows, the one with overRows(sub) the item rows of
    // all orders: 2 + 1 + 0 = 3. The two figures are equal by coincidence of the data.
    s.count({0, 0, 10, 4});
    s.count({20, 0, 10, 4}).overRows(sub);
    ReportDocument doc = r.prepare();
    // The third order has no items: nothing of the sub-detail prints for it.
    EXPECT_EQ(bandLines(doc), QStringList({
                                  "D 1 UTI",
                                  "C obs",
                                  "SH Itens",
                                  "SD DIPIRONA 2",
                                  "SD SORO FISIOLÓGICO 1",
                                  "SF 3",
                                  "D 2 CENTRO CIRÚRGICO",
                                  "C obs",
                                  "SH Itens",
                                  "SD LUVA 10",
                                  "SF 10",
                                  "D 3 FARMÁCIA",
                                  "C obs",
                                  "S 3 3",
                              }));
    // Sub-detail rows are numbered within their master row.
    auto rows = doc.pages.front().bandsOf(BandType::SubDetail);
    // Fatal on purpose, since the next lines index three rows. The numbers run 1, 2 for the first
    // order and start again at 1 for the second.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->row, 1);
    EXPECT_EQ(rows[1]->row, 2);
    EXPECT_EQ(rows[2]->row, 1);
}

TEST(ReportLayout, RefusedRowsLeaveTheTotalsButSwitchedOffBandsDoNot)
{
    // The two cases separate refusing a row in its handler, which takes it out of sum and count,
    // from hiding the whole band, which leaves both untouched at 18,50 and 5.
    const struct {
        const char *name;
        bool refuseSmall;
        bool detailVisible;
        QStringList lines;
    } cases[] = {
        {"rows below 3 refused", true, true,
         {"D DIPIRONA 500 MG 2,00", "D PARACETAMOL 750 MG 3,00", "D AMOXICILINA 500 MG 5,00",
          "D LUVA PROCEDIMENTO P 7,00", "S 15,00 3"}},
        {"detail switched off", false, false, {"S 18,50 5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRowSource t;
        fillCatalogue(t);
        Report r;
        DataBand &d = r.detail(&t, 5);
        d.band().field("A_NOME", {0, 0, 80, 4});
        d.band().field("QUANTIDADE", {100, 0, 20, 4}).format("#,##0.00");
        d.band().visible = c.detailVisible;
        if (c.refuseSmall)
            d.band().beforePrint = [&](ReportBand &, bool &print) {
                // Setting print to false refuses the current row. The limit itself passes: 2 and
                // 1.5 are dropped, while 3 + 5 + 7 = 15 remain, counted as 3.
                print = t.value("QUANTIDADE").value<Decimal>() >= Decimal(3);
            };
        ReportBand &s = r.summary(6);
        s.sum("QUANTIDADE", {100, 0, 20, 4}).format("#,##0.00");
        s.count({130, 0, 20, 4});
        // The table entry is const, so the list is copied before its first line, the refused
        // DIPIRONA row, is taken out.
        QStringList expected = c.lines;
        if (c.refuseSmall)
            expected.removeAt(0);
        EXPECT_EQ(bandLines(r.prepare()), expected);
    }
}

TEST(ReportLayout, WrappedTextGrowsItsBand)
{
    const QString longText = QStringLiteral("Produto de uso controlado: dispensar somente com prescrição "
                                            "médica retida e registro no livro de psicotrópicos.");
    MemoryRowSource t({"OBS"});
    t.addRow({longText});
    t.addRow({"curto"});
    Report r;
    ReportBand &det = r.detail(&t, 5).band();
    // The same text is placed twice in boxes of equal size, one allowed to grow and one not, so
    // the two results can be compared within one band.
    det.field("OBS", {0, 0, 30, 4}).wrap();
    det.field("OBS", {40, 0, 30, 4}).named("cortado").wrap(false);
    // The line is drawn 4.5 mm down a 5 mm band, below both fields, so it shows whether elements
    // under a grown text are pushed down.
    det.line(QLineF(0, 4.5, 190, 4.5)).named("separador");
    ReportDocument doc = r.prepare();
    const ReportPage &page = doc.pages.front();
    auto rows = page.bandsOf(BandType::Detail);
    ASSERT_EQ(rows.size(), 2u);
    // Items come in the order they were declared: 0 is the growing field, 1 the fixed one, 2 the
    // line.
    const ReportItem *grown = page.itemsOf(0).at(0);
    QStringList lines = grown->text.split(u'\n');
    // Several lines are needed for the test to mean anything; with one line nothing would grow and
    // the fixed field would lose no text.
    ASSERT_GE(lines.size(), 4);
    // The breaks replace spaces, so joining the lines with spaces has to give back the full text,
    // with no word lost or split.
    EXPECT_EQ(lines.join(u' '), longText);
    for (const QString &line : lines)
        EXPECT_LE(TextMeasure::width(line, grown->font), 30.01) << line.toStdString();
    // The band grows by as much as the text outgrew its element, so the room below stays.
    double lineHeight = TextMeasure::lineHeight(grown->font);
    // The element is 4 mm high in a 5 mm band, which leaves 1 mm below it. If five lines of 4 mm
    // were needed, the band would be 5 + 20 - 4 = 21 mm.
    EXPECT_NEAR(rows[0]->rect.height(), 5 + lines.size() * lineHeight - 4, 1e-6);
    EXPECT_NEAR(rows[1]->rect.top(), rows[0]->rect.bottom(), 1e-9);
    EXPECT_NEAR(rows[1]->rect.height(), 5, 1e-9);
    // Without growth the text keeps the lines that fit the element.
    const ReportItem *cut = page.itemsOf(0).at(1);
    EXPECT_EQ(cut->element, "cortado");
    EXPECT_EQ(cut->text, lines.front());
    EXPECT_NEAR(cut->rect.top(), rows[0]->rect.top(), 1e-9);
    // What lies below the growing text moves down with it.
    const ReportItem *separator = page.itemsOf(0).at(2);
    EXPECT_EQ(separator->element, "separador");
    // The line started 0.5 mm above the bottom of the designed band (5 - 4.5) and has to keep that
    // distance however far the band grows.
    EXPECT_NEAR(separator->rect.top(), rows[0]->rect.bottom() - 0.5, 1e-6);
}

TEST(ReportLayout, GroupOnANewPageStartsAfterTheTitleOnTheFirstPage)
{
    MemoryRowSource t;
    fillCatalogue(t);
    Report r;
    r.titleBand(10).label("Listagem", {0, 0, 60, 6});
    declareCatalogue(r, t);
    // Index 0 is the class group. Two classes have to give two pages: the break is skipped for the
    // first class, which would otherwise leave the title alone on a page of its own.
    r.detail().groups()[0]->forceNewPage = true;
    ReportDocument doc = r.prepare();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].texts().mid(0, 2), QStringList({"Listagem", "MEDICAMENTOS"}));
    EXPECT_EQ(doc.pages[1].texts().front(), "MATERIAIS");
}

TEST(ReportLayout, KeepTogetherMovesAGroupHeaderWithItsFirstRow)
{
    // Nine rows of group A end at 61 mm; group B's header fits below them (to 67 mm of 70),
    // its first row would not.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        MemoryRowSource t({"GRUPO", "A_NOME"});
        // Group A's header takes 10 to 16 mm and its nine 5 mm rows reach 61. B's header would end
        // at 67 and its first row at 72, past the 70 mm limit.
        for (int i = 1; i <= 9; ++i)
            t.addRow({"A", QStringLiteral("A%1").arg(i)});
        t.addRow({"B", "B1"});
        t.addRow({"B", "B2"});
        Report r;
        r.page.setCustomSize(100, 80);
        DataBand &d = r.detail(&t, 5);
        d.band().field("A_NOME", {0, 0, 60, 4});
        ReportGroup &g = d.addGroup("GRUPO", 6);
        g.header().field("GRUPO", {0, 0, 60, 4});
        g.header().keepTogether = keep;
        ReportDocument doc = r.prepare();
        // Both settings give two pages, so the page count cannot tell them apart. What differs is
        // whether the header "B" closes page 1 or opens page 2.
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.pages[0].texts().back(), keep ? "A9" : "B");
        EXPECT_EQ(doc.pages[1].texts().front(), keep ? "B" : "B1");
    }
}

TEST(ReportLayout, KeepTogetherMovesASubDetailHeaderWithItsFirstRow)
{
    // The master row and ten rows of the first sub-detail fill 55 of the page's 60 mm; the
    // second sub-detail's header fits below them, its first row would not.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        MemoryRowSource primeira({"A_NOME"}), segunda({"A_NOME"});
        for (int i = 1; i <= 10; ++i)
            primeira.addRow({QStringLiteral("A%1").arg(i)});
        segunda.addRow({"B1"});
        Report r;
        r.page.setCustomSize(100, 80);
        // With no source, the detail band prints a single master row, which gives the two
        // sub-details something to hang from.
        r.detail(nullptr, 5).band().label("Mestre", {0, 0, 60, 4});
        r.detail().addSubDetail(&primeira, 5).band().field("A_NOME", {0, 0, 60, 4});
        // Sub-details print in the order they were added. The first one ends at 10 + 5 + 50 = 65
        // mm, this header would end at 69 and its row at 74, past the 70 mm limit.
        DataBand &sub = r.detail().addSubDetail(&segunda, 5);
        sub.band().field("A_NOME", {0, 0, 60, 4});
        sub.header(4).label("Segunda", {0, 0, 60, 4});
        sub.header().keepTogether = keep;
        ReportDocument doc = r.prepare();
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.pages[0].texts().back(), keep ? "A10" : "Segunda");
        EXPECT_EQ(doc.pages[1].texts().front(), keep ? "Segunda" : "B1");
    }
}

TEST(ReportLayout, AggregatesOverTheReport)
{
    // The average is 18.5 / 5 = 3.7. Values without a format print with no padding zeros, and
    // minimum and maximum also work on text, by its sort order.
    const struct {
        AggregateFunction function;
        const char *field;
        QString expected;
    } cases[] = {
        {AggregateFunction::Sum, "QUANTIDADE", "18,5"},
        {AggregateFunction::Count, "QUANTIDADE", "5"},
        {AggregateFunction::Average, "QUANTIDADE", "3,7"},
        {AggregateFunction::Minimum, "QUANTIDADE", "1,5"},
        {AggregateFunction::Maximum, "QUANTIDADE", "7"},
        {AggregateFunction::Minimum, "A_NOME", "AMOXICILINA 500 MG"},
        {AggregateFunction::Maximum, "A_NOME", "PARACETAMOL 750 MG"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        MemoryRowSource t;
        fillCatalogue(t);
        Report r;
        // The detail band has no elements, yet its rows still feed the aggregates in the summary.
        r.detail(&t, 5);
        r.summary(6).aggregate(c.function, c.field, {0, 0, 60, 4});
        EXPECT_EQ(r.prepare().pages.front().texts(BandType::Summary), QStringList{c.expected});
    }
}

TEST(ReportLayout, PageFooterSumsRestartOnEachPage)
{
    MemoryRowSource t;
    fillNumbered(t, 20);
    Report r;
    r.page.setCustomSize(100, 80);
    // The 54 mm above the footer hold ten rows a page, so the sums are 1 to 10 = 55 and 11 to 20 =
    // 155. A running total would show 210 on the second page.
    r.pageFooter(6).sum("NUMERO", {0, 1, 30, 4});
    r.detail(&t, 5).band().field("NUMERO", {0, 0, 20, 4});
    ReportDocument doc = r.prepare();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].texts(BandType::PageFooter), QStringList{"55"});
    EXPECT_EQ(doc.pages[1].texts(BandType::PageFooter), QStringList{"155"});
}

TEST(ReportLayout, ExpressionsAndSystemFields)
{
    MemoryRowSource t;
    fillNumbered(t, 2);
    Report r;
    r.title = QStringLiteral("Relatório do QUANDEL");
    // A fixed print time keeps the date and time texts the same on every run.
    r.setPrintTime(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    ReportBand &det = r.detail(&t, 5).band();
    // The function is called for each row and reads the current one through the context. Its
    // result then goes through the format like a field value: row 2 gives 4, printed as "4,00".
    det.expression([](const PrintContext &ctx) { return ctx.value("NUMERO").toInt() * 2; }, {0, 0, 20, 4})
        .format("0.00");
    // The last argument is a prefix set before the system value.
    det.system(SystemField::RowNumber, {30, 0, 20, 4}, "Linha ");
    ReportBand &footer = r.pageFooter(6);
    footer.system(SystemField::Date, {0, 0, 30, 4}, "Data: ");
    footer.system(SystemField::Time, {30, 0, 30, 4}, "Horário: ");
    footer.system(SystemField::ReportTitle, {90, 0, 60, 4});
    footer.system(SystemField::PageNumber, {150, 0, 30, 4}, "Página: ");
    ReportDocument doc = r.prepare();
    const ReportPage &page = doc.pages.front();
    EXPECT_EQ(page.texts(BandType::Detail), QStringList({"2,00", "Linha 1", "4,00", "Linha 2"}));
    EXPECT_EQ(page.texts(BandType::PageFooter), QStringList({"Data: 29/02/2024", "Horário: 13:45:10", "Relatório do QUANDEL",
                                                             "Página: 1"}));
}

TEST(ReportLayout, BarcodesAndImages)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer has to be open for writing before save(), which encodes the picture into the byte
    // array that the row then carries.
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");

    MemoryRowSource t({"CODIGO", "LOGO"});
    t.addRow({"12345", png});
    Report r;
    ReportBand &det = r.detail(&t, 20).band();
    det.barcode(BarcodeType::Code128, "CODIGO", {0, 0, 50, 15}).named("barras").withText();
    // The field name is empty, so the barcode takes its fixed text. Interleaved 2 of 5 encodes
    // digits only, and "ABC" must leave no item on the page.
    det.barcode(BarcodeType::Interleaved2of5, {}, {60, 0, 40, 15}).named("invalido").text = "ABC";
    det.imageField("LOGO", {110, 0, 20, 10});
    // A path that does not exist must neither fail the layout nor add an image item.
    det.imageFile("/nao/existe.png", {140, 0, 20, 10});
    ReportDocument doc = r.prepare();
    const ReportPage &page = doc.pages.front();
    // Element positions are relative to their band, item positions to the page, so the barcode's
    // box is moved by the band's corner before comparing.
    QRectF area = QRectF(0, 0, 50, 15).translated(page.bands.front().rect.topLeft());
    int bars = 0;
    for (const ReportItem &i : page.items) {
        if (i.element == "barras" && i.kind == ReportItem::Kind::Shape) {
            ++bars;
            EXPECT_TRUE(area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(i.rect)) << i.rect.x() << "," << i.rect.y();
        }
        EXPECT_NE(i.element, "invalido");
    }
    // Code 128 uses three bars for each symbol and four for the stop, so five digits with their
    // start and check symbols come to well over 15.
    EXPECT_GT(bars, 15);
    EXPECT_NE(page.findText("12345"), nullptr);
    int images = 0;
    for (const ReportItem &i : page.items)
        if (i.kind == ReportItem::Kind::Image) {
            ++images;
            EXPECT_EQ(i.image.size(), QSize(40, 20));
        }
    // Of the two image elements just the one with valid data counts; its size of 40 x 20 shows
    // that the PNG bytes were decoded.
    EXPECT_EQ(images, 1);
}

TEST(ReportLayout, HandlersRunAroundTheRowsAndAfterAFailure)
{
    MemoryRowSource t({"A_NOME"});
    Report r;
    r.titleBand(8).label("", {0, 0, 60, 5}).named("w_Titulo");
    r.detail(&t, 5).band().field("A_NOME", {0, 0, 60, 4});
    int closed = 0;
    // The handler runs before the rows are read and the texts are placed, so it can still replace
    // both. It clears the source first, as a second prepare() would otherwise add the row again.
    r.beforePrint = [&](Report &rep) {
        t.clear();
        t.addRow({"GAZE ESTÉRIL"});
        rep.element("w_Titulo")->text = QStringLiteral("Listagem de Materiais");
    };
    r.afterPrint = [&](Report &) { ++closed; };
    ReportDocument doc = r.prepare();
    EXPECT_EQ(doc.pages.front().texts(), QStringList({"Listagem de Materiais", "GAZE ESTÉRIL"}));
    EXPECT_EQ(closed, 1);

    // This field is not in the source, so the next prepare() throws. FAIL() is reached if it
    // returns normally instead.
    r.detail().band().field("NAO_EXISTE", {70, 0, 20, 4});
    try {
        r.prepare();
        FAIL() << "a field the data does not have must fail the layout";
    } catch (const DataError &e) {
        EXPECT_TRUE(e.message().contains("NAO_EXISTE")) << e.message().toStdString();
    }
    // afterPrint ran for the failed layout too, taking the count from 1 to 2, so cleanup placed
    // there is not skipped by an exception.
    EXPECT_EQ(closed, 2);
}

} // namespace

TEST(ReportLayout, BodyBandsFillColumnsSideBySideUnderFullWidthFurniture)
{
    MemoryRowSource t;
    fillNumbered(t, 10);
    Report r;
    smallPage(r); // 80 mm of content across, 46 mm down between the page header and footer
    r.page.columns = 3;
    r.page.columnSpacing = 1;
    r.pageHeader(8).label("Listagem", {0, 0, 60, 5});
    // Rows of 20 mm fit twice into the 46 mm of height, giving 2 x 3 = 6 rows on the first page
    // and 4 on the second.
    r.detail(&t, 20).band().field("A_NOME", {0, 0, 20, 4});
    ReportDocument doc = r.prepare();

    // Two rows of 20 mm to a column, three columns to a page.
    ASSERT_EQ(doc.pageCount(), 2);
    // Three columns have two gaps of 1 mm between them, so each is (80 - 2) / 3 = 26 mm wide.
    const double largura = (80 - 2) / 3.0;
    for (const ReportPage &page : doc.pages) {
        SCOPED_TRACE(page.number);
        // The first and last bands are the page header and footer, which span all the columns
        // instead of sitting in one.
        EXPECT_NEAR(page.bands.front().rect.width(), 80, 1e-9);
        EXPECT_NEAR(page.bands.back().rect.width(), 80, 1e-9);
        auto rows = page.bandsOf(BandType::Detail);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Integer division fills a column before moving right: rows 0 and 1 are in column 0,
            // rows 2 and 3 in column 1. The left edges are 10, 37 and 64 mm.
            const int coluna = int(i) / 2;
            EXPECT_NEAR(rows[i]->rect.left(), 10 + coluna * (largura + 1), 1e-9);
            EXPECT_NEAR(rows[i]->rect.width(), largura, 1e-9);
            EXPECT_NEAR(rows[i]->rect.top(), i % 2 == 0 ? 18 : 38, 1e-9);
        }
    }
    EXPECT_EQ(doc.pages[0].bandsOf(BandType::Detail).size(), 6u);
    EXPECT_EQ(doc.pages[1].bandsOf(BandType::Detail).size(), 4u);
    // A column's text sits in its own column.
    const ReportPage &p = doc.pages[0];
    const auto rows = p.bandsOf(BandType::Detail);
    EXPECT_EQ(p.texts(BandType::Detail)[2], QStringLiteral("PRODUTO 003"));
    EXPECT_NEAR(rows[2]->rect.left(), 10 + largura + 1, 1e-9);
}

TEST(ReportLayout, LabelSheetsFillEachRowOfColumnsBeforeTheNext)
{
    MemoryRowSource t;
    fillNumbered(t, 10);
    Report r;
    smallPage(r); // 80 mm of content across, 46 mm down between the page header and footer
    r.page.columns = 3;
    r.page.columnSpacing = 1;
    // Across places the next label to the right instead of below, and goes down when the row of
    // columns is full.
    r.page.columnOrder = ColumnOrder::Across;
    r.pageHeader(8).label("Etiquetas", {0, 0, 60, 5});
    ReportBand &etiqueta = r.detail(&t, 12).band();
    etiqueta.field("A_NOME", {0, 0, 20, 4});
    // The child adds its 3 mm to the 12 mm label, and 46 mm holds three such 15 mm rows. Nine
    // labels fill page 1 and the tenth goes to page 2.
    etiqueta.child(3).label("Lote", {0, 0, 10, 3});
    ReportDocument doc = r.prepare();

    // A label is 15 mm with its child band: three rows of three to a page.
    ASSERT_EQ(doc.pageCount(), 2);
    const double largura = (80 - 2) / 3.0;
    const auto rows = doc.pages[0].bandsOf(BandType::Detail);
    ASSERT_EQ(rows.size(), 9u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // The remainder gives the column and the quotient the row: label 5 is in column 2, row 1,
        // at 64 mm from the left and 33 mm from the top.
        EXPECT_NEAR(rows[i]->rect.left(), 10 + int(i % 3) * (largura + 1), 1e-9);
        EXPECT_NEAR(rows[i]->rect.top(), 18 + int(i / 3) * 15, 1e-9);
    }
    EXPECT_EQ(doc.pages[0].texts(BandType::Detail)[1], QStringLiteral("PRODUTO 002"));
    // The child band stays under its own label.
    const auto filhos = doc.pages[0].bandsOf(BandType::Child);
    ASSERT_EQ(filhos.size(), 9u);
    // Label 4 is the middle one of the grid, with neighbours on every side, so a child placed
    // under the wrong label would show. Its own child starts at 33 + 12 = 45 mm.
    EXPECT_NEAR(filhos[4]->rect.left(), rows[4]->rect.left(), 1e-9);
    EXPECT_NEAR(filhos[4]->rect.top(), rows[4]->rect.bottom(), 1e-9);
    ASSERT_EQ(doc.pages[1].bandsOf(BandType::Detail).size(), 1u);
    // The new page starts again in the first column, at the left margin.
    EXPECT_NEAR(doc.pages[1].bandsOf(BandType::Detail)[0]->rect.left(), 10, 1e-9);
}
