/*
 * Checks the stock balance report from the choice of product, stock and period through to the
 * chart series, the PDF and the preview window. Abre accepts or refuses the choices, and prepare
 * then reads the movements into series() and returns the document. The fixture books movements in
 * two stocks, so a figure of stock 2 that slips into the chart of stock 1 is noticed.
 */
#include "LivroMovimentos.h"

#include "report/ReportPreviewWindow.h"
#include "report/ReportTestHelpers.h"
#include "reportkit/RelatoriosProduto.h"
#include "stockreports/TGraficoSal.h"
#include "stockreports/TelasGraficosProduto.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString n(const char *texto) { return QString::fromUtf8(texto); }

class TGraficoSalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = l.amoxicilina;
        l.entrada(p, {2026, 1, 5}, "100", "2");
        l.entrada(p, {2026, 1, 6}, "50", "2", "1", 2);
        l.saida(p, {2026, 2, 2}, "30");
        l.devolucao(p, {2026, 2, 3}, "5");
        l.saida(p, {2026, 2, 10}, "20", 2);
        l.zelva(n("UPDATE PRODSTOK SET RESUPRIMENTO = 40 WHERE PRODUTO = :P AND STOK = 1"), {{n("P"), p}});
        // The report gets its chart drawing through this hook, so it is set before a test prepares
        // or prints anything.
        rel.desenhaGrafico = DesenhaGraficoSaldos;
    }
    // Writes each point as day=value, for example "02/02=70", so a whole series compares as one
    // list and a failure prints readably. The year is left out, which works because the periods
    // stay within 2026.
    QStringList serie(int i) const
    {
        QStringList pontos;
        for (const auto &[dia, valor] : rel.series().at(i).pontos)
            pontos << dia.toString(n("dd/MM")) + u'=' + QString::number(valor);
        return pontos;
    }

    LivroMovimentos l;
    int p = 0;
    TGraficoSal rel{l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get()};
};

TEST_F(TGraficoSalTest, ReadsTheFourSeriesOfTheStockAndPeriod)
{
    ASSERT_TRUE(rel.Abre(1, QString::number(p), n("AMOXICILINA 500 MG"), {2026, 1, 1}, {2026, 3, 31}));
    ReportDocument doc;
    ASSERT_DB(doc = rel.prepare());
    ASSERT_EQ(rel.series().size(), 5);
    // The balance holds to the end of the period.
    EXPECT_EQ(serie(0), (QStringList{n("01/01=0"), n("05/01=100"), n("02/02=70"), n("03/02=75"), n("31/03=75")}));
    // The resupply level of 40 is repeated on each day the balance has a point, which draws it as
    // a level line.
    EXPECT_EQ(serie(1), (QStringList{n("01/01=40"), n("05/01=40"), n("02/02=40"), n("03/02=40"), n("31/03=40")}));
    EXPECT_EQ(serie(2), (QStringList{n("05/01=100")}));
    EXPECT_EQ(serie(3), (QStringList{n("02/02=30")})) << "stock 2's exit left out";
    EXPECT_EQ(serie(4), (QStringList{n("03/02=5")}));
    // After the output the queries are closed again.
    EXPECT_FALSE(rel.CCMU.active());
    EXPECT_FALSE(rel.Devolucao.active());

    // The purchase-order screen's callers chart exits in the third series.
    ASSERT_TRUE(rel.Abre(1, QString::number(p), n("AMOXICILINA 500 MG"), {2026, 1, 1}, {2026, 3, 31}, n("S")));
    ASSERT_DB(rel.prepare());
    EXPECT_EQ(serie(4), (QStringList{n("02/02=30")}));
}

TEST_F(TGraficoSalTest, PdfShowsTitleProductAndAVectorChart)
{
    ASSERT_TRUE(rel.Abre(1, QString::number(p), n("AMOXICILINA 500 MG"), {2026, 1, 1}, {2026, 3, 31}));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(n("saldos.pdf"));
    ASSERT_TRUE(geraPdf(rel, arquivo));
    // The "-" makes pdftotext write to standard output, which is the text checked below.
    const QString texto = runTool(n("pdftotext"), {arquivo, n("-")});
    EXPECT_TRUE(texto.contains(n("Gráfico de Saldos")));
    EXPECT_TRUE(texto.contains(n("Produto:")));
    EXPECT_TRUE(texto.contains(n("AMOXICILINA 500 MG")));
    EXPECT_TRUE(texto.contains(n("GraficoSal")));
    // The chart's legend and axis labels are text in the PDF, not pixels.
    for (const char *legenda : {"Saldo", "Ressuprimento", "Entradas", "Saídas", "Devoluções", "01/01/26"})
        EXPECT_TRUE(texto.contains(n(legenda))) << legenda;

    // The chart area is drawn: plenty of coloured pixels in the middle of the page.
    runTool(n("pdftoppm"), {n("-r"), n("40"), n("-png"), n("-singlefile"), arquivo, dir.filePath(n("pagina"))});
    const QImage pagina(dir.filePath(n("pagina.png")));
    ASSERT_FALSE(pagina.isNull());
    int coloridos = 0;
    // Only the middle half of the height is scanned, which keeps the top and bottom quarters out
    // of the count. Black, grey and white have no saturation, so plain text and paper do not count
    // either.
    for (int y = pagina.height() / 4; y < pagina.height() * 3 / 4; ++y)
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            if (c.saturation() > 80)
                ++coloridos;
        }
    EXPECT_GT(coloridos, 200);
}

TEST_F(TGraficoSalTest, AProductWithoutMovementsGivesAnEmptyChartAndBadInputIsRefused)
{
    ASSERT_TRUE(rel.Abre(1, QString::number(l.dipirona), n("DIPIRONA GOTAS"), {2026, 1, 1}, {2026, 3, 31}));
    ReportDocument doc;
    ASSERT_DB(doc = rel.prepare());
    // Without movements the balance still has its two end points, both 0, while the entries series
    // has no point at all.
    EXPECT_EQ(serie(0), (QStringList{n("01/01=0"), n("31/03=0")}));
    EXPECT_TRUE(rel.series().at(2).pontos.isEmpty());
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].findText(n("DIPIRONA GOTAS")));

    auto &mostradas = l.ambiente.prompter.shown;
    EXPECT_FALSE(rel.Abre(1, n("12; DROP"), n("X"), {2026, 1, 1}, {2026, 3, 31}));
    EXPECT_FALSE(rel.Abre(1, QString::number(p), n("X"), {2026, 3, 31}, {2026, 1, 1}));
    // One message for the code that is not a number and one for the period that ends before it
    // starts; the accepted call above showed none.
    ASSERT_EQ(mostradas.size(), 2u);
    EXPECT_EQ(mostradas[0].text, n("O código do produto \"12; DROP\" não é um número."));
    EXPECT_EQ(doc.pages[0].findText(n("X")), nullptr);
}

TEST_F(TGraficoSalTest, TheHookPreviewsTheSharedReport)
{
    RegistraGraficosProduto();
    QString titulo, produto;
    // Queued before the call because the preview is modal and blocks until closed: the timer fires
    // inside its event loop, reads the document and closes it. Without the close the call would
    // not return.
    QTimer::singleShot(0, [&] {
        if (auto *j = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            titulo = j->document().title;
            // "não" means the preview opened without the product; an empty string means this code
            // never reached it.
            produto = j->document().pages.at(0).findText(n("AMOXICILINA 500 MG")) ? n("sim") : n("não");
            j->close();
        }
    });
    RelatoriosProduto::GraficoSaldos({QString::number(p), n("AMOXICILINA 500 MG"), {2026, 1, 1}, {2026, 3, 31}, 1},
                                     nullptr);
    EXPECT_EQ(titulo, n("Gráfico de Saldos"));
    EXPECT_EQ(produto, n("sim"));
    EXPECT_EQ(&GraficoSal(), &GraficoSal()) << "one report for the run";
    DescartaGraficosProduto();
}

TEST_F(TGraficoSalTest, OnePagePerRowOfTheCompanyDataset)
{
    ASSERT_TRUE(rel.Abre(1, QString::number(p), n("AMOXICILINA 500 MG"), {2026, 1, 1}, {2026, 3, 31}));
    ReportDocument doc;
    ASSERT_DB(doc = rel.prepare());
    EXPECT_EQ(doc.pageCount(), 1);

    // A company dataset that holds every company: the chart once for each.
    l.fatura(n("UPDATE OR INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (1, 'MATRIZ') MATCHING (CODIGO)"));
    l.fatura(n("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (2, 'FILIAL NORTE')"));
    Dataset &empresas = l.ambiente.dados->Empresas();
    // Closed before its SQL changes, so that the rows are read again with the new text. Abre is
    // not repeated: prepare works from the choices already made.
    empresas.close();
    empresas.selectSql()[0] = n("SELECT * from EMPRESAS");
    ASSERT_DB(doc = rel.prepare());
    EXPECT_EQ(doc.pageCount(), 2);
}

} // namespace
