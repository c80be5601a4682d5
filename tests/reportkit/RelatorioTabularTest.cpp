/*
 * Builds small tabular reports from rows in memory, lays them out and checks the resulting pages:
 * order of bands, texts, boxes, colours and sums. The report classes do their work in the
 * constructor: they fill the row sources, index the detail rows where there are any, describe the
 * table in a RelatorioTabular and have monta() turn it into bands. The tests then call prepare()
 * and read the ReportDocument it returns. One test goes further and paints a page to an image and
 * a PDF, because clipping does not show in the laid out items.
 */
#include "report/ReportInkHelpers.h"
#include "report/ReportTestHelpers.h"
#include "core/TDadosAmbiente.h"

#include "report/LinhasDoMestre.h"
#include "report/MemoryRowSource.h"
#include "report/PagePainter.h"
#include "report/PdfRenderer.h"
#include "report/Report.h"
#include "report/ReportGroup.h"
#include "reportkit/MobiliaRelatorio.h"
#include "reportkit/RelatorioTabular.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using Milimetros::r;

// UTF-8 and not Latin-1, because titles such as "Número" carry accents in the source and are
// compared with the page's text character by character.
QString n(const char *s) { return QString::fromUtf8(s); }

// The first item of an element on the page (with that text, when given).
const ReportItem *primeiro(const ReportPage &p, const char *elemento, const char *texto = nullptr)
{
    // The search follows the page's item order, so of an element repeated on several rows the
    // first one is returned. The pointer aims into the page and lasts only as long as the document
    // that owns it.
    const auto achado = std::find_if(p.items.begin(), p.items.end(), [&](const ReportItem &i) {
        return i.element == QLatin1String(elemento) && (!texto || i.text == QString::fromUtf8(texto));
    });
    return achado == p.items.end() ? nullptr : &*achado;
}

// 30 medicines and 40 materials, product i of quantity i, names wider than their column.
void preencheLinhas(MemoryRowSource &t)
{
    t.addColumn(n("NOMECLASSE"));
    t.addColumn(n("NUMERO"), FieldType::Integer);
    t.addColumn(n("A_NOME"));
    t.addColumn(n("QUANTIDADE"), FieldType::Numeric);
    // The rows of a class lie together, so each class forms one group. The quantities give sums
    // that can be worked out by hand: 1 to 30 add up to 465, 31 to 70 to 2,020, and all of them to
    // 2,485. Numbers are padded to three digits, so the last name ends in 070.
    for (int i = 1; i <= 70; ++i)
        t.addRow({i <= 30 ? n("MEDICAMENTOS") : n("MATERIAIS"), i,
                  n("PRODUTO DE NOME MUITO LONGO %1").arg(i, 3, 10, QChar(u'0')), QVariant::fromValue(Decimal(i))});
}

// Products grouped by class, with a quantity total for each class and one for the whole list. The
// parameter onde moves the titles between the column header, the title and the group header, so a
// single table can be run through the three placements.
class Listagem : public Report {
public:
    Listagem(RelatorioTabular::Titulos onde, TDados *dados) : m_mobilia(*this, dados)
    {
        preencheLinhas(m_linhas);
        RelatorioTabular t;
        // The name column ends at 17 + 25 = 42 while the quantity column starts at 150. The blank
        // stretch between them is where an unclipped name would leave ink, and the painting test
        // counts pixels there, so moving a column into it would break that test.
        t.colunas = {
            {.titulo = n("Número"), .campo = n("NUMERO"), .x = 0, .largura = 15},
            {.titulo = n("Produto"), .campo = n("A_NOME"), .x = 17, .largura = 25, .nome = n("w_Nome")},
            {.titulo = n("Quant."), .campo = n("QUANTIDADE"), .x = 150, .largura = 40, .alinhamento = Qt::AlignRight,
             .formato = n("#,##0.00"), .total = true, .alinhamentoTitulo = Qt::AlignHCenter, .nomeTitulo = n("w_TituloQuant")},
        };
        t.titulos = onde;
        t.fonte = &m_linhas;
        // With the titles in the group header the band needs 12 mm and not 6.5: the class name
        // takes the upper part and the titles start at 6.5, as yTitulos says below.
        FaixaTabular cabecalho{onde == RelatorioTabular::Titulos::PrimeiroGrupo ? 12.0 : 6.5};
        cabecalho.celulas = {{.texto = n("Classe:"), .rect = r(0, 1, 15), .negrito = true},
                             {.campo = n("NOMECLASSE"), .rect = r(16, 1, 100), .negrito = true}};
        if (onde == RelatorioTabular::Titulos::PrimeiroGrupo)
            t.yTitulos = 6.5;
        FaixaTabular total{6.5, n("TotalClasse"), {QLineF(110, 0.5, 190, 0.5)},
                           {{.texto = n("Total da classe:"), .rect = r(110, 1.5, 38), .negrito = true}}, 1.5};
        t.grupos = {{.campo = n("NOMECLASSE"), .nome = n("Classe"), .cabecalho = cabecalho, .rodape = total}};
        t.sumario = {7, {}, {}, {{.texto = n("Total geral:"), .rect = r(110, 1.5, 38), .negrito = true}}, 1.5};
        t.rodape = n("ListaTabular");
        t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
        bandas = t.monta(*this, &m_mobilia);
    }

    // Kept from monta() so that a test can look at the bands themselves, before prepare() has laid
    // anything out.
    RelatorioTabular::Bandas bandas;

private:
    // The table was given the address of this source, and prepare() runs after the constructor has
    // ended, so the rows have to live in the report and not in a local variable.
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};

} // namespace

TEST(RelatorioTabular, GroupsTotalsRepeatedTitlesAndCutColumns)
{
    AmbienteDados a(TestDatabases::Content::Demo);
    a.cria();
    {
        // The colour is committed before MudaEmpresa(1) selects the company, and the test relies
        // on that order. The stored 255 is expected back as QColor(255, 0, 0), so red sits in the
        // low byte.
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(n("UPDATE EMPRESAS SET CORRELATORIO = '255' WHERE CODIGO = 1"));
        ASSERT_DB(q.exec());
        tr.commit();
    }
    ASSERT_DB(a.dados->MudaEmpresa(1));
    const QStringList titulos{n("Número"), n("Produto"), n("Quant.")};

    const struct {
        RelatorioTabular::Titulos onde;
        BandType banda;
        // pages (0: every page) and groups whose bands carry the titles
        int paginasComTitulos;
        // Just zero or non-zero matters here: zero makes the test count the pages that carry the
        // titles, any other value makes it compare the group header lines instead.
        int gruposComTitulos;
    } casos[] = {
        {RelatorioTabular::Titulos::CabecalhoColunas, BandType::ColumnHeader, 0, 0},
        {RelatorioTabular::Titulos::Titulo, BandType::Title, 1, 0},
        {RelatorioTabular::Titulos::PrimeiroGrupo, BandType::GroupHeader, 0, 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.onde));
        Listagem rel(c.onde, a.dados.get());
        ASSERT_NE(rel.bandas.titulos, nullptr);
        EXPECT_EQ(rel.bandas.titulos->type(), c.banda);
        // a named title is the one the titles' band prints for its column, in its own alignment
        ASSERT_NE(rel.bandas.titulos->element(n("w_TituloQuant")), nullptr);
        EXPECT_EQ(rel.bandas.titulos->element(n("w_TituloQuant"))->text, n("Quant."));
        // The mask drops the vertical flags before comparing. The title is centred although the
        // numbers under it align right, which shows that alinhamentoTitulo wins over alinhamento
        // for the title.
        EXPECT_EQ(rel.bandas.titulos->element(n("w_TituloQuant"))->alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        ReportDocument doc;
        ASSERT_DB(doc = rel.prepare());
        ASSERT_GE(doc.pageCount(), 2) << "70 rows of 5 mm do not fit one page";

        // the groups with their totals, then the grand total, under the quantity column
        const QStringList linhas = bandLines(doc);
        // The lines open with a code for their band, GF for a group footer and S for the summary.
        // The space after the code in the pattern keeps S from also taking longer codes such as SD
        // or SF.
        EXPECT_EQ(linhas.filter(QRegularExpression(n("^(GF|S) "))),
                  (QStringList{n("GF Total da classe: 465,00"), n("GF Total da classe: 2.020,00"), n("S Total geral: 2.485,00")}));
        EXPECT_EQ(linhas.filter(QRegularExpression(n("^D "))).size(), 70);
        // a total stands under its column: the same box as the column's
        const ReportItem *linha70 = nullptr, *total = nullptr;
        // The rows and totals give each of these two texts once: 70,00 is the quantity of the last
        // product and 2.020,00 the total of the second class. The search can therefore go by text
        // alone.
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items) {
                if (i.text == u"70,00")
                    linha70 = &i;
                if (i.text == u"2.020,00")
                    total = &i;
            }
        ASSERT_TRUE(linha70 && total);
        EXPECT_DOUBLE_EQ(total->rect.left(), linha70->rect.left());
        EXPECT_DOUBLE_EQ(total->rect.width(), linha70->rect.width());

        // the titles where the table puts them, in the company's report colour
        int paginas = 0;
        for (const ReportPage &p : doc.pages) {
            const QStringList textos = p.texts(c.banda);
            // The whole list has to match, so a page counts only when the band holds exactly these
            // three titles in this order; a page without the band gives some other list and is
            // passed over.
            if (c.gruposComTitulos == 0 && textos == titulos) {
                ++paginas;
                // Reached only after the band's texts matched, so there is at least one such band
                // on the page and front() is valid.
                EXPECT_EQ(p.bandsOf(c.banda).front()->background, QColor(255, 0, 0)) << p.number;
            }
            EXPECT_TRUE(p.texts(BandType::PageFooter).contains(n("ListaTabular"))) << p.number;
        }
        // In the group case two header lines are expected for a list of two or more pages, so the
        // header must not come back on a new page. The filter is case-sensitive and looks for a
        // capital C, which leaves out the footers' "Total da classe:".
        if (c.gruposComTitulos == 0)
            EXPECT_EQ(paginas, c.paginasComTitulos ? c.paginasComTitulos : doc.pageCount());
        else
            EXPECT_EQ(linhas.filter(n("Classe: ")),
                      (QStringList{n("GH Classe: MEDICAMENTOS Número Produto Quant."),
                                   n("GH Classe: MATERIAIS Número Produto Quant.")}));
    }
}

TEST(RelatorioTabular, AColumnNarrowerThanItsTextKeepsTheTextAndThePageCutsIt)
{
    AmbienteDados a(TestDatabases::Content::Demo);
    a.cria();
    Listagem rel(RelatorioTabular::Titulos::CabecalhoColunas, a.dados.get());
    ReportDocument doc;
    ASSERT_DB(doc = rel.prepare());
    int nomes = 0;
    for (const ReportPage &p : doc.pages)
        for (const ReportItem &i : p.items)
            if (i.element == u"w_Nome") {
                ++nomes;
                // This column does not set quebra, so the layout leaves the string whole on one
                // line and the box at 25 mm. In Entradas the same flag is set and the row grows
                // instead.
                EXPECT_TRUE(i.text.startsWith(u"PRODUTO DE NOME MUITO LONGO ")) << i.text.toStdString();
                EXPECT_FALSE(i.text.contains(u'\n'));
                EXPECT_DOUBLE_EQ(i.rect.width(), 25);
            }
    EXPECT_EQ(nomes, 70);
    // every name runs past its column, and nothing else of the rows does
    const QStringList cortados = inkCut(doc, BandType::Detail);
    EXPECT_EQ(cortados.size(), 70);
    // If filtering by product name removes nothing, the cut items are all names and no number or
    // quantity was cut.
    EXPECT_TRUE(cortados.filter(n("PRODUTO DE NOME")).size() == cortados.size()) << cortados.join(n(" | ")).toStdString();
    // painted, no ink of a row passes the name column's edge before the quantity column
    const ReportPage &pagina = doc.pages.front();
    // Eight pixels to the millimetre. The image's own resolution is set to the matching 8 x 1000 =
    // 8000 dots per metre, about 203 dpi, so that anything sized in points follows the same scale
    // as the boxes.
    const double pontos = 8;
    QImage imagem(int(pagina.size.width() * pontos), int(pagina.size.height() * pontos), QImage::Format_RGB32);
    imagem.setDotsPerMeterX(int(pontos * 1000));
    imagem.setDotsPerMeterY(int(pontos * 1000));
    // A new QImage has undefined pixels, so without this fill leftover memory could be counted as
    // ink further down.
    imagem.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends the painting before the pixels are
        // read.
        QPainter pintor(&imagem);
        PagePainter::render(pintor, pagina, pontos);
    }
    const ReportItem *nome = nullptr;
    for (const ReportItem &i : pagina.items)
        if (!nome && i.element == u"w_Nome")
            nome = &i;
    ASSERT_NE(nome, nullptr);
    // from the column's edge to where the quantities could start (x 140 of the band)
    const int de = int((nome->rect.right() + 0.5) * pontos), ate = int((nome->rect.left() - 17 + 140) * pontos);
    // The strip examined goes from 42.5 to 140 in band terms. Half a millimetre past the box
    // leaves out smoothed edges, and taking the column's x of 17 from the box's left gives the
    // band's origin on the page.
    int tinta = 0;
    // A pixel at the top and bottom of each row is left out, so neighbouring bands do not count.
    // Ink means a grey level below 160 on a scale of 0 to 255, so white and light tints are
    // ignored.
    for (const BandInstance *b : pagina.bandsOf(BandType::Detail))
        for (int y = int(b->rect.top() * pontos) + 1; y < int(b->rect.bottom() * pontos) - 1; ++y)
            for (int x = de; x < ate; ++x)
                tinta += qGray(imagem.pixel(x, y)) < 160;
    EXPECT_EQ(tinta, 0);
    // the PDF keeps the whole text under the clip
    QTemporaryDir dir;
    // The folder is deleted with its contents when dir goes out of scope, so the file has to be
    // read back within this test.
    const QString arquivo = dir.filePath(n("tabular.pdf"));
    ASSERT_TRUE(PdfRenderer::render(doc, arquivo).ok);
    // The "-" sends the tool's result to standard output. Row 070 is the last one, so finding it
    // shows that the text survived on the later pages too.
    EXPECT_TRUE(runTool(n("pdftotext"), {arquivo, n("-")}).contains(n("PRODUTO DE NOME MUITO LONGO 070")));
}

namespace {

// Three entries of two kinds, the first two with items: each column extra of the table and a
// sub-table of the items.
class Entradas : public Report {
public:
    // The detail source matches the ENTRADA of an item with the NUMERO of an entry, which is how
    // the sub-table finds the items of the row being printed.
    Entradas()
        : m_entradas({n("TIPO"), n("NUMERO"), n("NOME"), n("VALOR"), n("PESO")}),
          m_itens({n("ENTRADA"), n("PRODUTO"), n("QUANT")}), m_fonteItens(m_itens, n("ENTRADA"), m_entradas, n("NUMERO"))
    {
        // VALOR covers a negative, a positive and zero, the last being the edge of the highlight's
        // "less than zero" test. PESO gives 2 + 3 = 5 for kind A and 7 for kind B. Entry 3 gets no
        // items, which tests an empty sub-table.
        m_entradas.addRow({n("A"), 1, n("PRIMEIRA ENTRADA DE NOME LONGO QUE NÃO CABE NA SUA COLUNA"), QVariant::fromValue(Decimal(-5)),
                           QVariant::fromValue(Decimal(2))});
        m_entradas.addRow({n("A"), 2, n("SEGUNDA"), QVariant::fromValue(Decimal(10)), QVariant::fromValue(Decimal(3))});
        m_entradas.addRow({n("B"), 3, n("TERCEIRA"), QVariant::fromValue(Decimal(0)), QVariant::fromValue(Decimal(7))});
        m_itens.addRow({1, n("GAZE"), 4});
        m_itens.addRow({1, n("LUVA"), 6});
        m_itens.addRow({2, n("SERINGA"), 1});
        // Called after the last item has been added, so that the index covers all of them.
        m_fonteItens.indexa();

        RelatorioTabular t;
        // Content comes from a field or from a fixed text: Conferido names no field and repeats
        // its brackets. The destaque function is asked with the row's own context, and corDestaque
        // applies when it answers true.
        t.colunas = {
            {.titulo = n("Número"), .campo = n("NUMERO"), .x = 0, .largura = 15, .alinhamento = Qt::AlignRight, .nome = n("d_Numero"),
             .alinhamentoTitulo = Qt::AlignLeft, .nomeTitulo = n("t_Numero"), .negrito = true},
            {.titulo = n("Nome"), .campo = n("NOME"), .x = 17, .largura = 40, .nome = n("d_Nome"), .quebra = true},
            {.titulo = n("Conferido"), .x = 60, .largura = 20, .nome = n("d_Caixa"), .texto = n("[    ]")},
            {.titulo = n("Valor"), .campo = n("VALOR"), .x = 150, .largura = 40, .alinhamento = Qt::AlignRight,
             .formato = n("#,##0.00"), .nome = n("d_Valor"),
             .destaque = [](const PrintContext &c) { return c.value(n("VALOR")).value<Decimal>() < Decimal(); },
             .corDestaque = Qt::blue},
        };
        t.fonte = &m_entradas;
        // GrupoRotulado returns a ready group by value, so the footer can be set on this copy
        // before it goes into t.grupos.
        GrupoTabular tipo = GrupoRotulado(n("TIPO"), n("Tipo:"), 0, 12, 50);
        // a sum of a value no column prints
        tipo.rodape = {6, {}, {}, {{.texto = n("Peso:"), .rect = r(100, 1, 20)},
                                   {.campo = n("PESO"), .rect = r(120, 1, 20), .alinhamento = Qt::AlignRight, .nome = n("f_Peso"), .soma = true}}};
        t.grupos = {tipo};
        // The name given to the rows matters to the test: sub-table rows are Detail bands like the
        // entries' own, and "Itens" is what tells them apart.
        t.subTabelas = {{.colunas = {{.titulo = n("Produto"), .campo = n("PRODUTO"), .x = 20, .largura = 60},
                                     {.titulo = n("Quant."), .campo = n("QUANT"), .x = 90, .largura = 20, .alinhamento = Qt::AlignRight}},
                         .fonte = &m_fonteItens,
                         .alturaLinha = 4,
                         .nomeLinha = n("Itens"),
                         .faixaTitulos = {4.5},
                         .titulosItalico = true}};
        // Without a MobiliaRelatorio the report needs no data object, so the test runs without a
        // database.
        bandas = t.monta(*this, nullptr);
    }

    RelatorioTabular::Bandas bandas;

private:
    // m_fonteItens is built from these two sources, and C++ initialises members in the order they
    // are declared, so they have to stay above it.
    MemoryRowSource m_entradas, m_itens;
    LinhasDoMestre m_fonteItens;
};

} // namespace

TEST(RelatorioTabular, ColumnExtrasHighlightSumsOfHiddenValuesAndSubTables)
{
    Entradas rel;
    ReportDocument doc;
    ASSERT_NO_THROW(doc = rel.prepare());
    // The checks below read the first page alone, so the layout has to fit on it.
    ASSERT_EQ(doc.pageCount(), 1);
    const ReportPage &p = doc.pages.front();
    const auto item = [&p](const char *elemento, const char *texto = nullptr) { return primeiro(p, elemento, texto); };

    // a code titled on the left over numbers on the right, the numbers in bold; the title named
    const ReportItem *titulo = item("t_Numero");
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text, n("Número"));
    // Alignment is a set of flags that may also hold a vertical part, so the bit is tested and the
    // value is not compared as a whole.
    EXPECT_TRUE(titulo->alignment & Qt::AlignLeft);
    const ReportItem *numero = item("d_Numero", "2");
    ASSERT_NE(numero, nullptr);
    EXPECT_TRUE(numero->alignment & Qt::AlignRight);
    EXPECT_TRUE(numero->font.bold);
    EXPECT_FALSE(item("d_Nome", "SEGUNDA")->font.bold);

    // the fixed box on every row; the long name breaks into lines and its row grows
    int caixas = 0;
    for (const ReportItem &i : p.items)
        caixas += i.element == u"d_Caixa" && i.text == u"[    ]";
    EXPECT_EQ(caixas, 3);
    // Without a text the lookup stops at the first d_Nome, which is the long name of entry 1.
    const ReportItem *longo = item("d_Nome");
    ASSERT_NE(longo, nullptr);
    EXPECT_GT(longo->rect.height(), 5) << longo->text.toStdString();
    std::vector<const BandInstance *> linhas;
    // Bands are collected in page order, so linhas[0] is the entry with the long name and
    // linhas[1] the short "SEGUNDA" that its height is compared with.
    for (const BandInstance &b : p.bands)
        if (b.type == BandType::Detail && b.name != u"Itens")
            linhas.push_back(&b);
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_GT(linhas[0]->rect.height(), linhas[1]->rect.height());

    // the negative value in the highlight colour, the others in black, each value once
    QStringList valores;
    // The Valor column starts at 150 in its band, and 149 picks it out with a millimetre to spare.
    // The band number is tested for being negative before it is used as an index. A colour that is
    // neither blue nor black becomes " ?", so a failure shows which value had it.
    for (const ReportItem &i : p.items)
        if (i.kind == ReportItem::Kind::Text && i.band >= 0 && p.bands[size_t(i.band)].type == BandType::Detail
            && p.bands[size_t(i.band)].name != u"Itens" && i.rect.left() >= 149 && !i.text.isEmpty())
            valores << i.text + (i.color == QColor(Qt::blue) ? n(" destaque") : i.color == QColor(Qt::black) ? n(" preto") : n(" ?"));
    EXPECT_EQ(valores, (QStringList{n("-5,00 destaque"), n("10,00 preto"), n("0,00 preto")}));

    // the kinds' footers sum a value no column shows
    QStringList pesos;
    for (const ReportItem &i : p.items)
        if (i.element == u"f_Peso")
            pesos << i.text;
    EXPECT_EQ(pesos, (QStringList{n("5"), n("7")}));

    // the items under their entries, their titles in italics once over each entry's items
    const QStringList textos = p.texts();
    EXPECT_EQ(textos.filter(QRegularExpression(n("^(GAZE|LUVA|SERINGA)$"))), (QStringList{n("GAZE"), n("LUVA"), n("SERINGA")}));
    int titulosItens = 0;
    for (const ReportItem &i : p.items)
        if (i.text == u"Produto") {
            ++titulosItens;
            EXPECT_TRUE(i.font.italic);
            EXPECT_FALSE(i.font.bold);
        }
    // Two and not three: entry 3 has no items, so no titles are printed for it.
    EXPECT_EQ(titulosItens, 2);
    ASSERT_EQ(rel.bandas.subTabelas.size(), 1u);
    EXPECT_EQ(rel.bandas.subTabelas.front()->band().name, n("Itens"));
}

TEST(RelatorioTabular, TitlesInABandOfTheReportsOwnHeadOnlyTheFirstPage)
{
    class SoNaPrimeira : public Report {
    public:
        SoNaPrimeira()
        {
            preencheLinhas(m_linhas);
            RelatorioTabular t;
            t.colunas = {{.titulo = n("Número"), .campo = n("NUMERO"), .x = 0, .largura = 15},
                         {.titulo = n("Produto"), .campo = n("A_NOME"), .x = 17, .largura = 100}};
            // With Nenhum the table places no titles of its own, and titulosEm below puts them in
            // a band chosen by the report. The cells of faixaTitulos go there with them, which is
            // why "Lista" is expected on the page.
            t.titulos = RelatorioTabular::Titulos::Nenhum;
            t.faixaTitulos.celulas = {{.texto = n("Lista"), .rect = r(130, 1, 30)}};
            t.fonte = &m_linhas;
            ReportBand &titulo = titleBand(10);
            titulo.label(n("Relatório"), r(0, 1, 50));
            // Works from what t holds at this point, so the columns and faixaTitulos have to be
            // filled in before the call. A child of the title band prints right after it and, like
            // it, on the first page only.
            t.titulosEm(titulo.child(6));
            t.monta(*this, nullptr);
        }

    private:
        MemoryRowSource m_linhas;
    };
    SoNaPrimeira rel;
    ReportDocument doc;
    ASSERT_NO_THROW(doc = rel.prepare());
    // The second page is read below, so a shorter document has to stop the test here.
    ASSERT_GE(doc.pageCount(), 2);
    // The order is the report's own label, then the cell of the titles' band, then the column
    // titles. Taking four texts leaves the product rows out of the comparison.
    EXPECT_EQ(doc.pages[0].texts().mid(0, 4), (QStringList{n("Relatório"), n("Lista"), n("Número"), n("Produto")}));
    EXPECT_FALSE(doc.pages[1].texts().contains(n("Número")));
}

namespace {

// A month's column titled as the run finds it, a description titled over two lines below a
// caption, named sums and a thick rule over the titles.
class PorMes : public Report {
public:
    // The second name is longer than its 20 mm column so that its row has to grow, while the first
    // stays on one line and keeps the plain height. The values add up to 30,00.
    PorMes() : m_linhas({n("DESCRICAO"), n("VALOR")})
    {
        m_linhas.addRow({n("CURTO"), QVariant::fromValue(Decimal(10))});
        m_linhas.addRow({n("UM PRODUTO DE DESCRIÇÃO BEM MAIS LONGA QUE A COLUNA"), QVariant::fromValue(Decimal(20))});
        RelatorioTabular t;
        t.colunas = {
            {.titulo = n("Descrição do produto"), .campo = n("DESCRICAO"), .x = 0, .largura = 20, .nome = n("d_Desc"),
             .quebra = true, .nomeTitulo = n("t_Desc"), .alturaTitulo = 8, .yTitulo = 4, .altura = 3.8},
            {.campo = n("VALOR"), .x = 40, .largura = 20, .alinhamento = Qt::AlignRight, .formato = n("#,##0.00"), .total = true,
             .nomeTitulo = n("t_Mes"), .funcaoTitulo = [this](const PrintContext &) { return QVariant(mes); },
             .nomeTotal = n("TotalValor")},
        };
        // The band has to hold the deepest title: the description's starts at 4 and is 8 high, so
        // it ends at 12, inside the 13 mm.
        t.faixaTitulos = {.altura = 13, .linhas = {QLineF(0, 0.2, 100, 0.2)}, .celulas = {{.texto = n("Produto"), .rect = r(0, 0.5, 20)}},
                          .espessuraLinhas = 0.5};
        t.fonte = &m_linhas;
        // The row is 4.2 high, and the boxes start 0.2 down; the description's 3.8 therefore ends
        // at 4.0, still inside the row.
        t.alturaLinha = 4.2;
        t.yLinha = 0.2;
        // The summary has no cells of its own. What it prints is the sum asked for by the column's
        // total flag, under the name given in nomeTotal.
        t.sumario = {6, {}, {}, {}, 1};
        t.monta(*this, nullptr);
    }

    // Read by the title's function while the report runs and not when it is built, so it can be
    // changed between two runs. That function holds this, so the report must stay where it was
    // created.
    QString mes;

private:
    MemoryRowSource m_linhas;
};

} // namespace

TEST(RelatorioTabular, TitlesComputedBrokenOrPlacedApartNamedSumsAndThickRules)
{
    PorMes rel;
    // One report is prepared twice on purpose. A title fixed at construction would fail in the
    // second round, and so would a sum that was not reset, which would read 60,00.
    for (const char *mes : {"11/2026", "12/2026"}) {
        rel.mes = n(mes);
        ReportDocument doc;
        ASSERT_NO_THROW(doc = rel.prepare());
        const ReportPage &p = doc.pages.front();
        const auto item = [&p](const char *elemento, const char *texto = nullptr) { return primeiro(p, elemento, texto); };
        const ReportItem *titulo = item("t_Mes");
        ASSERT_NE(titulo, nullptr);
        EXPECT_EQ(titulo->text, n(mes)) << "the title is the run's";
        // the description's title sits 3 mm lower than the others, in a box of two lines
        const ReportItem *descricao = item("t_Desc");
        ASSERT_NE(descricao, nullptr);
        // The description's title is placed at 4 and the month's, which sets no yTitulo, stands at
        // 1, hence the 3 mm.
        EXPECT_NEAR(descricao->rect.top() - titulo->rect.top(), 3, 0.001);
        EXPECT_NEAR(descricao->rect.height(), 8, 0.001);
        // a short row keeps its box; the long one grows from it
        ASSERT_NE(item("d_Desc", "CURTO"), nullptr);
        EXPECT_NEAR(item("d_Desc", "CURTO")->rect.height(), 3.8, 0.001);
        ASSERT_NE(item("TotalValor"), nullptr);
        EXPECT_EQ(item("TotalValor")->text, n("30,00"));
        // The rule over the titles is the one line this report draws, so the first Line item is
        // the right one; its width comes from espessuraLinhas.
        const auto regua = std::find_if(p.items.begin(), p.items.end(), [](const ReportItem &i) { return i.kind == ReportItem::Kind::Line; });
        ASSERT_NE(regua, p.items.end());
        EXPECT_NEAR(regua->penWidth, 0.5, 0.001);
    }
}

namespace {

// Two products, each with its months on a line of its own under it and its orders after them,
// the orders closed by their sum.
class ProdutosPorMes : public Report {
public:
    // The quantities are chosen so that a sum taken over the wrong rows shows: the orders give 7 +
    // 8 = 15 for the first product and 9 for the second, against 24 if the sum did not start
    // again.
    ProdutosPorMes()
        : m_produtos({n("NUMERO"), n("NOME"), n("JAN"), n("FEV")}), m_pedidos({n("PRODUTO"), n("PEDIDO"), n("QUANT")}),
          m_fontePedidos(m_pedidos, n("PRODUTO"), m_produtos, n("NUMERO"))
    {
        m_produtos.addRow({1, n("GAZE"), QVariant::fromValue(Decimal(3)), QVariant::fromValue(Decimal(4))});
        m_produtos.addRow({2, n("LUVA"), QVariant::fromValue(Decimal(5)), QVariant::fromValue(Decimal(6))});
        m_pedidos.addRow({1, 10, QVariant::fromValue(Decimal(7))});
        m_pedidos.addRow({1, 11, QVariant::fromValue(Decimal(8))});
        m_pedidos.addRow({2, 12, QVariant::fromValue(Decimal(9))});
        m_fontePedidos.indexa();

        RelatorioTabular t;
        t.colunas = {{.titulo = n("Número"), .campo = n("NUMERO"), .x = 0, .largura = 15},
                     {.titulo = n("Produto"), .campo = n("NOME"), .x = 17, .largura = 60}};
        // Builds a month's column named after its field, so FEV becomes d_FEV, the name the test
        // looks up. Its title goes at 5, on a second line under the titles that stand at 1, which
        // needs the 10 mm given to faixaTitulos.
        const auto mes = [](const char *titulo, const char *campo, double x) {
            return ColunaTabular{.titulo = n(titulo), .campo = n(campo), .x = x, .largura = 20, .alinhamento = Qt::AlignRight,
                                 .formato = n("#,##0.00"), .total = true, .nome = n("d_") + n(campo), .yTitulo = 5};
        };
        // The following line becomes a child of the data band, so it prints directly under its
        // product and before the orders. Its columns still add to the table's summary: 3 + 5 = 8
        // and 4 + 6 = 10.
        t.linhasSeguintes = {{.colunas = {mes("Janeiro", "JAN", 0), mes("Fevereiro", "FEV", 22)}, .altura = 4.5, .y = 0.2,
                              .nome = n("Meses")}};
        t.faixaTitulos.altura = 10;
        t.fonte = &m_produtos;
        // These columns have no titles, so the orders start without a header. The total flag sums
        // QUANT into the sub-table's own footer, next to "Soma:", and not into the table's
        // summary.
        t.subTabelas = {{.colunas = {{.campo = n("PEDIDO"), .x = 20, .largura = 20},
                                     {.campo = n("QUANT"), .x = 50, .largura = 20, .alinhamento = Qt::AlignRight, .formato = n("0"),
                                      .total = true}},
                         .fonte = &m_fontePedidos,
                         .alturaLinha = 4,
                         .rodape = {5, n("FimPedidos"), {}, {{.texto = n("Soma:"), .rect = r(20, 0.5, 20)}}, 0.5}}};
        t.sumario = {6, {}, {}, {}, 1};
        bandas = t.monta(*this, nullptr);
    }

    RelatorioTabular::Bandas bandas;

private:
    MemoryRowSource m_produtos, m_pedidos;
    LinhasDoMestre m_fontePedidos;
};

} // namespace

TEST(RelatorioTabular, RowsGoOnOverFollowingLinesAndSubTablesCloseWithTheirFooter)
{
    ProdutosPorMes rel;
    ASSERT_EQ(rel.bandas.linhasSeguintes.size(), 1u);
    EXPECT_EQ(rel.bandas.linhasSeguintes.front(), rel.bandas.dados->band().childBand());
    ReportDocument doc;
    ASSERT_NO_THROW(doc = rel.prepare());
    ASSERT_EQ(doc.pageCount(), 1);

    // each product's months right under it, its orders after them, each stretch closed by its
    // own sum; the months summed with the table
    EXPECT_EQ(bandLines(doc), (QStringList{n("D 1 GAZE"), n("C 3,00 4,00"), n("SD 10 7"), n("SD 11 8"), n("SF Soma: 15"),
                                           n("D 2 LUVA"), n("C 5,00 6,00"), n("SD 12 9"), n("SF Soma: 9"), n("S 8,00 10,00")}));

    // the months titled with the others, on the line under theirs, each over its column
    const ReportPage &p = doc.pages.front();
    EXPECT_EQ(p.texts(BandType::ColumnHeader), (QStringList{n("Número"), n("Produto"), n("Janeiro"), n("Fevereiro")}));
    const ReportItem *numero = p.findText(n("Número"));
    const ReportItem *fevereiro = p.findText(n("Fevereiro"));
    const ReportItem *valor = primeiro(p, "d_FEV");
    // February's grand total, 4 + 6. The order numbered 10 prints without decimals, so its text is
    // a different one.
    const ReportItem *total = p.findText(n("10,00"));
    ASSERT_TRUE(numero && fevereiro && valor && total);
    EXPECT_NEAR(fevereiro->rect.top() - numero->rect.top(), 4, 0.001);
    EXPECT_DOUBLE_EQ(fevereiro->rect.left(), valor->rect.left());
    EXPECT_DOUBLE_EQ(total->rect.left(), valor->rect.left());
    EXPECT_DOUBLE_EQ(total->rect.width(), valor->rect.width());
    EXPECT_EQ(p.bands[size_t(valor->band)].name, n("Meses"));
}

namespace {

// Three products: each number as a barcode with its digits, a computed label as a barcode for
// the odd ones only, and the name level with the middle of the bars.
class Etiquetas : public Report {
public:
    Etiquetas() : m_produtos({n("NUMERO"), n("NOME")})
    {
        for (int i = 1; i <= 3; ++i)
            m_produtos.addRow({1000 + i, n("PRODUTO %1").arg(i)});
        // An even number gives a null QVariant, and the column then draws no bars for that row. An
        // odd one gives a text such as P1001.
        const auto etiqueta = [](const PrintContext &c) {
            const int numero = c.value(n("NUMERO")).toInt();
            return numero % 2 ? QVariant(n("P%1").arg(numero)) : QVariant();
        };
        RelatorioTabular t;
        // A column's y and altura replace the table's for that column alone: the name is placed at
        // 4, while the number's bars start at yLinha, 1, and with a height of 10 end at 11 in a
        // row of 13.
        t.colunas = {{.titulo = n("Código"), .campo = n("NUMERO"), .x = 5, .largura = 40, .nome = n("b_Numero"), .altura = 10,
                      .barras = BarcodeType::Code128, .textoBarras = true},
                     {.titulo = n("Etiqueta"), .funcao = etiqueta, .x = 50, .largura = 30, .nome = n("b_Etiqueta"), .altura = 6,
                      .barras = BarcodeType::Code39},
                     {.titulo = n("Nome"), .campo = n("NOME"), .x = 90, .largura = 60, .nome = n("d_Nome"), .y = 4},
                     {.campo = n("NUMERO"), .x = 160, .largura = 20, .nome = n("d_Numero")}};
        t.fonte = &m_produtos;
        t.alturaLinha = 13;
        t.yLinha = 1;
        t.monta(*this, nullptr);
    }

private:
    MemoryRowSource m_produtos;
};

} // namespace

TEST(RelatorioTabular, ColumnsAtTheirOwnHeightInTheRowAndAsBarcodes)
{
    Etiquetas rel;
    ReportDocument doc;
    ASSERT_NO_THROW(doc = rel.prepare());
    ASSERT_EQ(doc.pageCount(), 1);
    const ReportPage &p = doc.pages.front();
    // The fourth column sets no title, so the header holds three texts for four columns.
    EXPECT_EQ(p.texts(BandType::ColumnHeader), (QStringList{n("Código"), n("Etiqueta"), n("Nome")}));

    const std::vector<const BandInstance *> linhas = p.bandsOf(BandType::Detail);
    ASSERT_EQ(linhas.size(), 3u);
    for (size_t l = 0; l < linhas.size(); ++l) {
        // Items refer to their band by its position in p.bands. bandsOf returns pointers into that
        // same vector, so subtracting its start gives the number to compare with.
        const int banda = int(linhas[l] - p.bands.data());
        const QRectF linha = linhas[l]->rect;
        const QString numero = QString::number(1001 + int(l));
        SCOPED_TRACE(numero.toStdString());
        int barras = 0, barrasEtiqueta = 0;
        const ReportItem *digitos = nullptr, *nome = nullptr, *codigo = nullptr;
        for (const ReportItem &i : p.items) {
            if (i.band != banda)
                continue;
            // Bars and digits share the column's element name, and the kind of item tells them
            // apart: the bars are shapes, the digits a text.
            if (i.element == u"b_Numero" && i.kind == ReportItem::Kind::Shape) {
                ++barras;
                // the bars fill the column's box above the digits
                EXPECT_GE(i.rect.left(), linha.left() + 5 - 0.001);
                // The right limit is the column's x of 5 plus its width of 40.
                EXPECT_LE(i.rect.right(), linha.left() + 45 + 0.001);
                EXPECT_NEAR(i.rect.top(), linha.top() + 1, 0.001);
            } else if (i.element == u"b_Numero" && i.kind == ReportItem::Kind::Text) {
                digitos = &i;
            } else if (i.element == u"b_Etiqueta") {
                EXPECT_EQ(i.kind, ReportItem::Kind::Shape) << "no digits without textoBarras";
                ++barrasEtiqueta;
            } else if (i.element == u"d_Nome") {
                nome = &i;
            } else if (i.element == u"d_Numero") {
                codigo = &i;
            }
        }
        // Code 128 draws three bars for a symbol and four for the stop, so four digits need at
        // least 16 bars even when packed in pairs. More than ten therefore means that a real
        // barcode was drawn.
        EXPECT_GT(barras, 10);
        ASSERT_NE(digitos, nullptr);
        EXPECT_EQ(digitos->text, numero);
        EXPECT_NEAR(digitos->rect.bottom(), linha.top() + 11, 0.001);
        // Position 1 is number 1002, the even one, whose label is null.
        EXPECT_EQ(barrasEtiqueta > 0, l != 1) << "the label's barcode is computed for each row";
        ASSERT_TRUE(nome && codigo);
        EXPECT_EQ(nome->text, n("PRODUTO %1").arg(l + 1));
        EXPECT_NEAR(nome->rect.top(), linha.top() + 4, 0.001);
        EXPECT_NEAR(codigo->rect.top(), linha.top() + 1, 0.001) << "a column without its own height sits at the table's";
    }
}

namespace {

// Two products, only the first with orders; the orders' titles on each product's row or once
// in the column header, never in a header of the orders.
class PedidosTituladosAParte : public Report {
public:
    // The flag decides which band receives the orders' titles and, with it, the height of the row
    // and the height of the titles in their band.
    explicit PedidosTituladosAParte(bool naLinha)
        : m_produtos({n("NUMERO"), n("NOME")}), m_pedidos({n("PRODUTO"), n("PEDIDO"), n("QUANT")}),
          m_fontePedidos(m_pedidos, n("PRODUTO"), m_produtos, n("NUMERO"))
    {
        m_produtos.addRow({1, n("GAZE")});
        m_produtos.addRow({2, n("LUVA")});
        m_pedidos.addRow({1, 10, 7});
        m_pedidos.addRow({1, 11, 8});
        m_fontePedidos.indexa();

        RelatorioTabular t;
        t.colunas = {{.titulo = n("Número"), .campo = n("NUMERO"), .x = 0, .largura = 15},
                     {.titulo = n("Produto"), .campo = n("NOME"), .x = 17, .largura = 60}};
        t.fonte = &m_produtos;
        // Titles placed at 5 on the product's row need room under its own texts, so the row
        // doubles to 10.
        t.alturaLinha = naLinha ? 10 : 5;
        // No faixaTitulos is given here, so the sub-table prints no header of its own although its
        // columns have titles; they appear just where titulosEm puts them.
        t.subTabelas = {{.colunas = {{.titulo = n("Pedido"), .campo = n("PEDIDO"), .x = 20, .largura = 20},
                                     {.titulo = n("Quant."), .campo = n("QUANT"), .x = 50, .largura = 20,
                                      .alinhamento = Qt::AlignRight}},
                         .fonte = &m_fontePedidos,
                         .alturaLinha = 4,
                         .yTitulos = naLinha ? 5.0 : 1.0}};
        bandas = t.monta(*this, nullptr);
        // Has to come after monta(), because the data band and the column header it writes to are
        // made there. The titles go at the sub-table's yTitulos, 5 on the row or 1 in the header.
        RelatorioTabular::titulosEm(naLinha ? bandas.dados->band() : *bandas.titulos, t.subTabelas.front());
    }

    RelatorioTabular::Bandas bandas;

private:
    MemoryRowSource m_produtos, m_pedidos;
    LinhasDoMestre m_fontePedidos;
};

} // namespace

TEST(RelatorioTabular, SubTableTitledOnItsRowWithOrWithoutRowsOrOnceInTheColumnHeader)
{
    // LUVA has no orders, yet in the first case its row shows the titles, because they belong to
    // the product's band and not to the orders. In the second case they move to the column header,
    // after the table's own.
    const struct {
        bool naLinha;
        QStringList linhas, cabecalho;
    } casos[] = {
        {true,
         {n("D 1 GAZE Pedido Quant."), n("SD 10 7"), n("SD 11 8"), n("D 2 LUVA Pedido Quant.")},
         {n("Número"), n("Produto")}},
        {false,
         {n("D 1 GAZE"), n("SD 10 7"), n("SD 11 8"), n("D 2 LUVA")},
         {n("Número"), n("Produto"), n("Pedido"), n("Quant.")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.naLinha);
        PedidosTituladosAParte rel(c.naLinha);
        ReportDocument doc;
        ASSERT_NO_THROW(doc = rel.prepare());
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(bandLines(doc), c.linhas);
        const ReportPage &p = doc.pages.front();
        EXPECT_EQ(p.texts(BandType::ColumnHeader), c.cabecalho);

        // in bold at the sub-table's height in the band, each over its column, in its alignment
        const ReportItem *pedido = p.findText(n("Pedido"));
        const ReportItem *quant = p.findText(n("Quant."));
        // The quantity of order 11, chosen because no other field of this report prints 8. Its box
        // is what the Quant. title has to line up with.
        const ReportItem *valor = p.findText(n("8"));
        ASSERT_TRUE(pedido && quant && valor);
        EXPECT_TRUE(pedido->font.bold);
        EXPECT_NEAR(pedido->rect.top() - p.bands[size_t(pedido->band)].rect.top(), c.naLinha ? 5 : 1, 0.001);
        EXPECT_DOUBLE_EQ(quant->rect.left(), valor->rect.left());
        EXPECT_TRUE(quant->alignment & Qt::AlignRight);
    }
}
