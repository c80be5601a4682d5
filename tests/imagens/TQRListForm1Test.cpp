/*
 * Tests the printed image report at three levels: the scaling arithmetic alone, the laid-out page
 * read as bands and items, and the exported PDF read back with outside tools. The page and PDF
 * tests store documents with gravaDocumento, hand the returned key to setNumero and then call
 * prepara or ImprimeImagem, so options and key must be set before that call. The page test keeps
 * one report object throughout, and an option set for one case stays in force for the later ones
 * until changed. pdftotext and pdfimages must be installed where the PDF test runs.
 */
#include "imagens/ImagensTeste.h"

#include "core/TDadosAmbiente.h"
#include "imagens/TQRListForm1.h"
#include "reportkit/FuncoesRelatorio.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Searches the first page alone and gives null when no item has that element name. The pointer
// leads into doc's own items, so it is lost once doc is assigned again.
const ReportItem *itemDe(const ReportDocument &doc, const QString &nome)
{
    for (const ReportItem &i : doc.pages.front().items)
        if (i.element == nome)
            return &i;
    return nullptr;
}

// -1 marks a band absent from the first page: no expected height is negative, so the comparison
// fails cleanly.
double alturaDaBanda(const ReportDocument &doc, const QString &nome)
{
    for (const BandInstance &b : doc.pages.front().bands)
        if (b.name == nome)
            return b.rect.height();
    return -1;
}

} // namespace

TEST(TQRListForm1, AjusteMantemProporcaoEmUnidadesInteiras)
{
    // 400 × 1000 at the full width of 698 would be 1745 high, over 915, so the height rules and
    // the width is 400 × 915 / 1000 = 366. 100 × 100 shows that small pictures are enlarged, and 0
    // × 0, which has no ratio, gets the whole box.
    const struct {
        QSize figura, caixa, esperado;
    } casos[] = {
        {{1396, 698}, {698, 915}, {698, 349}}, // twice as wide as high
        {{400, 1000}, {698, 915}, {366, 915}},
        {{698, 915}, {698, 915}, {698, 915}},
        {{100, 100}, {698, 915}, {698, 698}},
        {{3, 7}, {698, 915}, {392, 915}}, // 3 × 915 / 7 = 392.1, truncated
        {{0, 0}, {698, 915}, {698, 915}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TQRListForm1::ajusta(c.figura, c.caixa), c.esperado) << c.figura.width() << "x" << c.figura.height();
}

TEST(TQRListForm1, FiguraAjustadaCabecalhoENotasNaPagina)
{
    AmbienteDados a(TestDatabases::Content::Demo,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                     QStringLiteral("imagens")});
    a.cria();
    Database &db = a.dbs.imagens();
    const int comNotas = gravaDocumento(db, QStringLiteral("EST11"), QStringLiteral("NOTA FISCAL"), QString(),
                                        figuraBytes(1396, 698), QStringLiteral("Recebida com avaria na caixa"));
    const int semFigura = gravaDocumento(db, QStringLiteral("EST11"), QStringLiteral("VAZIA"), QString(), {});
    const int pdf = gravaDocumento(db, QStringLiteral("EST11"), QStringLiteral("PDF"), QStringLiteral("PDF"), "%PDF-1.4");

    TQRListForm1 r(*a.sgbd->TransImagens(), a.dados.get());
    r.AjusteImagem = true;
    r.ImprimeRodape = false;
    r.setNumero(comNotas);
    ReportDocument doc = r.prepara();
    // ASSERT, because the helpers take pages.front(), which is undefined on an empty document.
    ASSERT_EQ(doc.pages.size(), 1u);
    const ReportItem *foto = itemDe(doc, QStringLiteral("FOTOGRAFIA"));
    ASSERT_TRUE(foto);
    EXPECT_NEAR(foto->rect.width(), TQRListForm1::mm(698), 0.01);
    EXPECT_NEAR(foto->rect.height(), TQRListForm1::mm(349), 0.01);
    EXPECT_NEAR(foto->rect.center().x(), doc.pages.front().size.width() / 2, 0.5) << "centred";
    const QString razao = a.dados->Empresas().fieldByName("RAZAOSOCIAL").asString();
    ASSERT_FALSE(razao.isEmpty());
    const QStringList textos = doc.pages.front().texts();
    EXPECT_TRUE(textos.contains(razao)) << "the header names the current company";
    EXPECT_TRUE(textos.contains(QStringLiteral("Descrição:")));
    EXPECT_TRUE(textos.contains(QStringLiteral("NOTA FISCAL")));
    EXPECT_TRUE(textos.contains(QStringLiteral("EST11")));
    // The notes may be split over several items, so the word is sought in the joined texts; the
    // checks above need an item that equals the whole text.
    EXPECT_TRUE(textos.join(u' ').contains(QStringLiteral("avaria")));
    EXPECT_FALSE(textos.contains(QStringLiteral("RelImagem"))) << "footer off";
    EXPECT_GE(alturaDaBanda(doc, QStringLiteral("ChildBand1")), TQRListForm1::mm(42) - 0.01);

    // Without stretching the picture keeps its own size, cut by the box.
    r.AjusteImagem = false;
    r.setNumero(comNotas);
    // Assigning doc destroys the items foto points into; from here on the item is looked up again
    // after each prepara.
    doc = r.prepara();
    // Of the 1396 × 698 picture the width is cut at the box's 698, while the height of 698 fits
    // within 915 and stays.
    EXPECT_NEAR(itemDe(doc, QStringLiteral("FOTOGRAFIA"))->rect.width(), TQRListForm1::mm(698), 0.01);
    EXPECT_NEAR(itemDe(doc, QStringLiteral("FOTOGRAFIA"))->rect.height(), TQRListForm1::mm(698), 0.01);

    // An empty document prints the header alone, 16 high without notes.
    r.setNumero(semFigura);
    doc = r.prepara();
    EXPECT_EQ(itemDe(doc, QStringLiteral("FOTOGRAFIA")), nullptr);
    EXPECT_NEAR(alturaDaBanda(doc, QStringLiteral("ChildBand1")), TQRListForm1::mm(16), 0.01);
    EXPECT_TRUE(doc.pages.front().texts().contains(QStringLiteral("VAZIA")));

    // Without header, landscape.
    r.ImprimeCabecalho = false;
    r.Paisagem = true;
    r.setNumero(comNotas);
    doc = r.prepara();
    EXPECT_FALSE(doc.pages.front().texts().contains(QStringLiteral("Descrição:")));
    EXPECT_GT(doc.pages.front().size.width(), doc.pages.front().size.height());

    // A document that is no picture stops the print.
    r.setNumero(pdf);
    // The bytes "%PDF-1.4" were stored with the type PDF; prepara itself throws, before there is
    // any document to export.
    EXPECT_THROW(r.prepara(), std::runtime_error);
}

TEST(TQRListForm1, PdfExportadoLidoDeVolta)
{
    TestDatabases dbs;
    Transaction tr(dbs.imagens());
    const int numero = gravaDocumento(dbs.imagens(), QStringLiteral("USUARIO1"), QStringLiteral("LAUDO"), QString(),
                                      figuraBytes(200, 300, "JPEG", Qt::red));
    // Built from a transaction alone, without the data module that the page test passes.
    TQRListForm1 r(tr);
    r.AjusteImagem = true;
    r.ImprimeRodape = true;
    r.setNumero(numero);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("laudo.pdf"));
    ASSERT_TRUE(ExportaRelatorioPDF(r.ImprimeImagem(), arquivo).ok);
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    // waitForFinished also returns false when the program could not be started, so a missing
    // pdftotext fails here and not in the text checks.
    ASSERT_TRUE(texto.waitForFinished());
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(lido.contains(QStringLiteral("Descrição:")));
    EXPECT_TRUE(lido.contains(QStringLiteral("LAUDO")));
    EXPECT_TRUE(lido.contains(QStringLiteral("RelImagem")));
    QProcess figuras;
    figuras.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arquivo});
    ASSERT_TRUE(figuras.waitForFinished());
    // SkipEmptyParts drops the empty piece after the last line break, which would otherwise make
    // the count 4.
    EXPECT_EQ(QString::fromUtf8(figuras.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), 3)
        << "two heading lines and the picture";
}
