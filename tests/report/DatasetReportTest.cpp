/*
 * Prints reports from live datasets of the demo database and compares the laid-out bands with
 * figures that separate queries compute in the same transaction. Rows pass from a dataset through
 * its row source into the report, whose prepare call returns the document that the tests walk band
 * by band. One test takes a grouped listing on to PDF text, the other nests a detail dataset under
 * its master.
 */
#include "ReportTestHelpers.h"
#include "support/TestDatabases.h"

#include "report/DatasetRowSource.h"
#include "report/PdfRenderer.h"
#include "report/Report.h"

#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QTemporaryDir>

#include <map>

namespace {

// The demo catalogue listed by class with each product's balance in the central stockroom.
TEST(DatasetReport, CatalogueListingFromTheDemoDatabase)
{
    TestDatabases dbs(TestDatabases::Content::Demo);
    Transaction tr(dbs.zelva());
    Dataset produtos(tr);
    // The stockroom filter sits in the ON clause, so a product with no balance there stays in the
    // listing with 0; in a WHERE it would drop out. Class name leads the sort because a group
    // breaks when its key changes between neighbouring rows.
    produtos.setSelectSql("SELECT C.NOME AS NOMECLASSE, P.NUMERO, P.A_NOME, COALESCE(S.SALDO, 0) AS QUANTIDADE\n"
                          "FROM PRODUTOS P\n"
                          "INNER JOIN CLASSES C ON C.CLASSE = P.TIPO\n"
                          "LEFT JOIN PRODSTOK S ON S.PRODUTO = P.NUMERO AND S.STOK = 1\n"
                          "ORDER BY C.NOME, P.A_NOME");
    DatasetRowSource fonte(produtos);
    Report r;
    declareListing(r, fonte);
    // Added after declareListing, the count is the footer's last item, which the loop below reads
    // with back().
    r.detail().groups().front()->footer().count({90, 1.5, 15, 4}).named("itens");
    r.afterPrint = [&](Report &) { produtos.close(); };
    ReportDocument doc;
    ASSERT_DB(doc = r.prepare());
    EXPECT_FALSE(produtos.active());

    // Each class total and row count equals what the database sums.
    std::map<QString, std::pair<QString, QString>> expected;
    Query q(tr);
    q.setSql("SELECT C.NOME, COUNT(*), SUM(COALESCE(S.SALDO, 0)) FROM PRODUTOS P\n"
             "INNER JOIN CLASSES C ON C.CLASSE = P.TIPO\n"
             "LEFT JOIN PRODSTOK S ON S.PRODUTO = P.NUMERO AND S.STOK = 1 GROUP BY C.NOME");
    ASSERT_DB(q.open());
    for (; !q.eof(); q.next())
        expected[q.value(0).toString()] = {q.value(1).toString(), q.fieldByName("SUM").asDecimal().toBrString(2)};
    ASSERT_GE(expected.size(), 3u);
    std::map<QString, std::pair<QString, QString>> printed;
    QString current;
    int rows = 0;
    for (const ReportPage &page : doc.pages)
        for (int b = 0; b < int(page.bands.size()); ++b) {
            const BandInstance &band = page.bands[size_t(b)];
            auto items = page.itemsOf(b);
            // The header's second item is the class name, remembered until the group's footer,
            // which may fall on a later page.
            if (band.type == BandType::GroupHeader)
                current = items.at(1)->text;
            else if (band.type == BandType::Detail)
                ++rows;
            else if (band.type == BandType::GroupFooter)
                printed[current] = {items.back()->text, items.at(2)->text};
        }
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(rows, 200);
    EXPECT_GT(doc.pageCount(), 3);

    QTemporaryDir dir;
    QString file = dir.filePath("catalogo.pdf");
    ASSERT_TRUE(PdfRenderer::render(doc, file).ok);
    QString text = runTool("pdftotext", {file, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("DIPIRONA SÓDICA 500 MG COMPRIMIDO")));
    EXPECT_TRUE(text.contains(QStringLiteral("SOLUÇÕES PARENTERAIS")));
    // arg fills both markers, so this looks for the last page's number: with 5 pages, "Página 5 de
    // 5".
    EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %1").arg(doc.pageCount())));
}

// Exits with their lines: the lines' dataset is a detail of the exits' and follows each exit.
TEST(DatasetReport, SubDetailOverAMasterDetailDataset)
{
    TestDatabases dbs(TestDatabases::Content::Demo);
    Transaction tr(dbs.zelva());
    Dataset saidas(tr);
    saidas.setSelectSql("SELECT FIRST 4 CODSAIDA FROM SAIDA1 ORDER BY CODSAIDA");
    Dataset itens(tr);
    itens.setSelectSql("SELECT S2.CODSAIDA, P.A_NOME, S2.QUANTIDADE FROM SAIDA2 S2\n"
                       "INNER JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM\n"
                       "WHERE S2.CODSAIDA = :CODSAIDA ORDER BY S2.SEQUENCIA");
    itens.setMaster(&saidas);
    DatasetRowSource fonteSaidas(saidas), fonteItens(itens);
    Report r;
    DataBand &d = r.detail(&fonteSaidas, 6);
    d.band().field("CODSAIDA", {0, 0, 20, 4});
    DataBand &linhas = d.addSubDetail(&fonteItens, 5);
    linhas.band().field("CODSAIDA", {10, 0, 20, 4});
    linhas.band().field("A_NOME", {30, 0, 100, 4});
    linhas.footer(5).count({10, 0, 20, 4});
    ReportDocument doc;
    ASSERT_DB(doc = r.prepare());

    Query q(tr);
    // The subquery gives 0 for an exit without lines, where an inner join would lose the exit. The
    // order must match the one above so that both pick the same four.
    q.setSql("SELECT S1.CODSAIDA, (SELECT COUNT(*) FROM SAIDA2 S2 WHERE S2.CODSAIDA = S1.CODSAIDA)\n"
             "FROM SAIDA1 S1 ORDER BY S1.CODSAIDA ROWS 4");
    QStringList expected;
    ASSERT_DB(q.open());
    for (; !q.eof(); q.next()) {
        // Exit 7 with 3 lines gives "D 7" then "SF 3"; without lines it gives no footer entry.
        expected << "D " + q.value(0).toString();
        if (q.value(1).toInt() > 0)
            expected << "SF " + q.value(1).toString();
    }
    ASSERT_EQ(expected.size(), 8) << "the demo's first exits have lines";
    QStringList printed;
    for (const QString &line : bandLines(doc)) {
        // Detail lines stay out of the sequence, so the last printed entry is still their exit's D
        // line; word 1 of both is the exit number.
        if (line.startsWith("SD ")) {
            // Every line printed under an exit belongs to it.
            EXPECT_EQ(line.section(u' ', 1, 1), printed.last().section(u' ', 1, 1)) << line.toStdString();
            continue;
        }
        printed << line;
    }
    EXPECT_EQ(printed, expected);
}

} // namespace
