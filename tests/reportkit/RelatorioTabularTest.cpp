#include "report/ReportInkHelpers.h"
#include "report/ReportTestHelpers.h"
#include "core/TDadosAmbiente.h"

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

namespace {

using Milimetros::r;

QString n(const char *s) { return QString::fromUtf8(s); }

// 30 medicines and 40 materials, product i of quantity i, names wider than their column.
void preencheLinhas(MemoryRowSource &t)
{
    t.addColumn(n("NOMECLASSE"));
    t.addColumn(n("NUMERO"), FieldType::Integer);
    t.addColumn(n("A_NOME"));
    t.addColumn(n("QUANTIDADE"), FieldType::Numeric);
    for (int i = 1; i <= 70; ++i)
        t.addRow({i <= 30 ? n("MEDICAMENTOS") : n("MATERIAIS"), i,
                  n("PRODUTO DE NOME MUITO LONGO %1").arg(i, 3, 10, QChar(u'0')), QVariant::fromValue(Decimal(i))});
}

class Listagem : public Report {
public:
    Listagem(RelatorioTabular::Titulos onde, TDados *dados) : m_mobilia(*this, dados)
    {
        preencheLinhas(m_linhas);
        RelatorioTabular t;
        t.colunas = {
            {.titulo = n("Número"), .campo = n("NUMERO"), .x = 0, .largura = 15},
            {.titulo = n("Produto"), .campo = n("A_NOME"), .x = 17, .largura = 25, .nome = n("w_Nome")},
            {.titulo = n("Quant."), .campo = n("QUANTIDADE"), .x = 150, .largura = 40, .alinhamento = Qt::AlignRight,
             .formato = n("#,##0.00"), .total = true, .nomeTitulo = n("w_TituloQuant"), .alinhamentoTitulo = Qt::AlignHCenter},
        };
        t.titulos = onde;
        t.fonte = &m_linhas;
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

    RelatorioTabular::Bandas bandas;

private:
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};

} // namespace

TEST(RelatorioTabular, GroupsTotalsRepeatedTitlesAndCutColumns)
{
    AmbienteDados a(TestDatabases::Content::Demo);
    a.cria();
    {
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
        EXPECT_EQ(rel.bandas.titulos->element(n("w_TituloQuant"))->alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        ReportDocument doc;
        ASSERT_DB(doc = rel.prepare());
        ASSERT_GE(doc.pageCount(), 2) << "70 rows of 5 mm do not fit one page";

        // the groups with their totals, then the grand total, under the quantity column
        const QStringList linhas = bandLines(doc);
        EXPECT_EQ(linhas.filter(QRegularExpression(n("^(GF|S) "))),
                  (QStringList{n("GF Total da classe: 465,00"), n("GF Total da classe: 2.020,00"), n("S Total geral: 2.485,00")}));
        EXPECT_EQ(linhas.filter(QRegularExpression(n("^D "))).size(), 70);
        // a total stands under its column: the same box as the column's
        const ReportItem *linha70 = nullptr, *total = nullptr;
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
            if (c.gruposComTitulos == 0 && textos == titulos) {
                ++paginas;
                EXPECT_EQ(p.bandsOf(c.banda).front()->background, QColor(255, 0, 0)) << p.number;
            }
            EXPECT_TRUE(p.texts(BandType::PageFooter).contains(n("ListaTabular"))) << p.number;
        }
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
                EXPECT_TRUE(i.text.startsWith(u"PRODUTO DE NOME MUITO LONGO ")) << i.text.toStdString();
                EXPECT_FALSE(i.text.contains(u'\n'));
                EXPECT_DOUBLE_EQ(i.rect.width(), 25);
            }
    EXPECT_EQ(nomes, 70);
    // every name runs past its column, and nothing else of the rows does
    const QStringList cortados = inkCut(doc, BandType::Detail);
    EXPECT_EQ(cortados.size(), 70);
    EXPECT_TRUE(cortados.filter(n("PRODUTO DE NOME")).size() == cortados.size()) << cortados.join(n(" | ")).toStdString();
    // painted, no ink of a row passes the name column's edge before the quantity column
    const ReportPage &pagina = doc.pages.front();
    const double pontos = 8;
    QImage imagem(int(pagina.size.width() * pontos), int(pagina.size.height() * pontos), QImage::Format_RGB32);
    imagem.setDotsPerMeterX(int(pontos * 1000));
    imagem.setDotsPerMeterY(int(pontos * 1000));
    imagem.fill(Qt::white);
    {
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
    int tinta = 0;
    for (const BandInstance *b : pagina.bandsOf(BandType::Detail))
        for (int y = int(b->rect.top() * pontos) + 1; y < int(b->rect.bottom() * pontos) - 1; ++y)
            for (int x = de; x < ate; ++x)
                tinta += qGray(imagem.pixel(x, y)) < 160;
    EXPECT_EQ(tinta, 0);
    // the PDF keeps the whole text under the clip
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(n("tabular.pdf"));
    ASSERT_TRUE(PdfRenderer::render(doc, arquivo).ok);
    EXPECT_TRUE(runTool(n("pdftotext"), {arquivo, n("-")}).contains(n("PRODUTO DE NOME MUITO LONGO 070")));
}
