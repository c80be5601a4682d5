/*
 * Checks the furniture shared by reports: zebra rows, company colour, title and footer, and the
 * optional text copy of a report. The layout tests declare bands through MobiliaRelatorio, call
 * prepare() and inspect the resulting document, repeating the run to show what is reset or read
 * again. Company and user data come from the demo databases, with changes committed before the
 * dataset is reloaded. The text export tests go through FiltroRelatorio::Saida with a counting
 * output, so nothing reaches a screen or printer.
 */
#include "report/ReportTestHelpers.h"
#include "core/TDadosAmbiente.h"

#include "reportkit/FiltroRelatorio.h"
#include "report/MemoryRowSource.h"
#include "reportkit/ExportaRelatorioTxt.h"
#include "reportkit/MobiliaRelatorio.h"
#include "report/PdfRenderer.h"
#include "report/Report.h"
#include "report/ReportColor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

const QColor Branco(Qt::white);

// Backgrounds of the detail rows, "B" white, "Z" the zebra colour, "?" anything else.
QString linhas(const ReportDocument &doc, const QColor &zebra)
{
    // One letter per printed detail row, in page order, lets a whole run be compared as a string
    // such as "BZBZ". A "?" exposes a row that kept some third colour.
    QString s;
    for (const ReportPage &p : doc.pages)
        for (const BandInstance *b : p.bandsOf(BandType::Detail))
            s += b->background == Branco ? u'B' : b->background == zebra ? u'Z' : u'?';
    return s;
}

TEST(MobiliaRelatorio, ZebradoComecaBrancoEmCadaExecucao)
{
    // With no current context, the expected zebra colour cannot come from the settings of one left
    // behind by another test.
    ASSERT_FALSE(ContextoSistema::existe());
    const QColor zebra = ReportColor::fromTColor(16767927);
    ASSERT_EQ(MobiliaRelatorio::CorZebra(), zebra);
    MemoryRowSource t;
    fillNumbered(t, 4);
    Report r;
    MobiliaRelatorio mobilia(r);
    mobilia.Titulo(QStringLiteral("Listagem"), MobiliaRelatorio::LinhaData::Nenhuma);
    ReportBand &d = r.detail(&t, 5).band();
    // The red fill is a colour no row may have, so the later checks can tell that the row's colour
    // replaced it.
    ReportElement &opaco = d.field(QStringLiteral("A_NOME"), {0, 0, 60, 4}).fill(Qt::red);
    int zebrado = 1;
    // The condition reads zebrado by reference on later runs, which is how setting it to 0 below
    // turns the stripes off without declaring the band again. The variable must outlive those
    // runs.
    mobilia.Zebrado(d, MobiliaRelatorio::CorZebrado::Fixa, [&zebrado] { return zebrado == 1; });
    EXPECT_EQ(d.background, zebra) << "designed in the zebra colour";

    // An even and then an odd number of rows: every run starts white.
    EXPECT_EQ(linhas(r.prepare(), zebra), QStringLiteral("BZBZ"));
    t.addRow({5, QStringLiteral("PRODUTO 005")});
    EXPECT_EQ(linhas(r.prepare(), zebra), QStringLiteral("BZBZB"));
    // This repeat is the telling one. Five rows end on white, so an alternation carried over from
    // the run before would start with the zebra colour and give "ZBZBZ". After four rows the
    // carry-over would not show.
    EXPECT_EQ(linhas(r.prepare(), zebra), QStringLiteral("BZBZB"));
    // Opaque elements take the row's colour.
    ReportDocument doc = r.prepare();
    const ReportPage &p = doc.pages.front();
    std::vector<QColor> fundos;
    for (const ReportItem &i : p.items)
        if (i.text.startsWith(u"PRODUTO"))
            fundos.push_back(i.background);
    ASSERT_EQ(fundos.size(), 5u);
    EXPECT_EQ(fundos[0], Branco);
    EXPECT_EQ(fundos[1], zebra);
    // The fifth and last row is white, and the element still holds that colour after the run
    // instead of its designed red.
    EXPECT_EQ(opaco.background, Branco);
    // x_Zebra 0: every row white.
    zebrado = 0;
    EXPECT_EQ(linhas(r.prepare(), zebra), QStringLiteral("BBBBB"));
    zebrado = 1;

    // A row a handler of the band refuses is not counted in the alternation.
    Report r2;
    MobiliaRelatorio m2(r2);
    ReportBand &d2 = r2.detail(&t, 5).band();
    d2.field(QStringLiteral("NUMERO"), {0, 0, 20, 4});
    int linha = 0;
    // Set before Zebrado is called, so Zebrado has to keep this handler working. Row 2 of 5 is
    // refused and rows 1, 3, 4 and 5 print as "BZBZ"; had the refused row been counted, they would
    // print as "BBZB".
    d2.beforePrint = [&linha](ReportBand &, bool &imprime) { imprime = ++linha != 2; };
    m2.Zebrado(d2);
    // Without a title band the report starts the zebra itself.
    r2.beforePrint = [&](Report &) {
        // The row counter restarts together with the zebra, otherwise the second run would count
        // from 6 and refuse no row.
        linha = 0;
        m2.ReiniciaZebrado();
    };
    EXPECT_EQ(linhas(r2.prepare(), zebra), QStringLiteral("BZBZ"));
    EXPECT_EQ(linhas(r2.prepare(), zebra), QStringLiteral("BZBZ"));
}

// Blank text and unknown names give the fallback colour. Numbers follow the TColor layout, with
// red in the lowest byte: 255 is pure red, while $FF0000 fills the highest byte and is pure blue.
TEST(MobiliaRelatorio, CorDaEmpresa)
{
    const QColor padrao(1, 2, 3);
    const struct {
        QString texto;
        QColor cor;
    } casos[] = {
        {"", padrao}, {"  ", padrao}, {"azul", padrao}, {"255", QColor(255, 0, 0)},
        {"16767927", ReportColor::fromTColor(16767927)}, {"clRed", QColor(255, 0, 0)}, {"$FF0000", QColor(0, 0, 255)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(MobiliaRelatorio::CorDaEmpresa(c.texto, padrao), c.cor) << c.texto.toStdString();
}

// Builds a small solid green picture in memory. PNG is lossless, so a pixel of the printed logo
// can be compared with the exact colour.
QByteArray logoPng()
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Lays out a full page for one company and user, checks it in the document and in the PDF, then
// switches company and prepares the same report again without declaring anything anew.
TEST(MobiliaRelatorio, TituloERodapeComADadosDaEmpresaEDoUsuario)
{
    AmbienteDados a(TestDatabases::Content::Demo);
    a.cria();
    a.ctx.NomeEmpresa = QStringLiteral("Tarnisco Sistemas");
    a.ctx.sitecoorporativo = QStringLiteral("www.tarnisco.com.br");
    {
        // The change is made in a transaction of its own and committed before MudaEmpresa reads
        // the row. CORRELATORIO '255' is the red expected later in the footer and column header.
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("UPDATE EMPRESAS SET LOGO = :LOGO, CORRELATORIO = '255' WHERE CODIGO = 1"));
        q.setParam(QStringLiteral("LOGO"), logoPng());
        ASSERT_DB(q.exec());
        tr.commit();
    }
    // The central company dataset reads the row again, as after the company register saves.
    ASSERT_DB(a.dados->MudaEmpresa(1));
    Dataset &vendedor = a.dados->Vendedor();
    // Seller 2 is the user whose name, MARIA FARMACÊUTICA, is expected in the footer.
    vendedor.setParam(QStringLiteral("CODIGO"), 2);
    ASSERT_DB(vendedor.open());
    ASSERT_FALSE(vendedor.isEmpty());

    MemoryRowSource t;
    fillNumbered(t, 3);
    Report r;
    MobiliaRelatorio mobilia(r, a.dados.get());
    EXPECT_EQ(r.title, QStringLiteral("Relatório do QUANDEL"));
    mobilia.Titulo(QStringLiteral("Relação de Teste"));
    mobilia.ColoreComCorRelatorio(r.columnHeader(6));
    r.columnHeader().label(QStringLiteral("Produto"), {0, 1, 30, 4});
    r.detail(&t, 5).band().field(QStringLiteral("A_NOME"), {0, 0, 60, 4});
    mobilia.Rodape(QStringLiteral("ListaTeste"), MobiliaRelatorio::CorRodape::CorRelatorio);
    // These elements are found by name and used without a null check, so Titulo must already have
    // created them with its default date line.
    r.element(QStringLiteral("w_DataInicial"))->text = QStringLiteral("01/03/2024");
    r.element(QStringLiteral("w_DataFinal"))->text = QStringLiteral("31/03/2024");
    ReportDocument doc;
    ASSERT_DB(doc = r.prepare());
    ASSERT_EQ(doc.pageCount(), 1);
    // p points into doc and must not be used once doc is assigned again below; the second run
    // takes its own p2.
    const ReportPage &p = doc.pages.front();

    QStringList titulo = p.texts(BandType::Title);
    EXPECT_EQ(titulo, (QStringList{"HOSPITAL SÃO LUCAS LTDA", "Endereço:", "AVENIDA BRASIL", "Cidade..:", "BELO HORIZONTE",
                                   "E-mail..:", "contato@hsaolucas.com.br", "CNPJ:", "15473628000181", "Telefone:",
                                   "3132145000", "Relação de Teste", "Data:", "de", "01/03/2024", "até", "31/03/2024"}));
    bool logo = false;
    // The picture is recognised by its element name and by one pixel well inside the 40 x 20
    // image, which shows that the bytes stored in the database were decoded and not merely that an
    // image item exists.
    for (const ReportItem &i : p.items)
        if (i.kind == ReportItem::Kind::Image && i.element == u"LOGO")
            logo = !i.image.isNull() && i.image.pixelColor(5, 5) == QColor(Qt::darkGreen);
    EXPECT_TRUE(logo);
    QStringList rodape = p.texts(BandType::PageFooter);
    for (const QString &esperado : {QStringLiteral("MARIA FARMACÊUTICA"), QStringLiteral("ListaTeste"),
                                    QStringLiteral("Página: 1"), QStringLiteral("Tarnisco Sistemas"),
                                    QStringLiteral("www.tarnisco.com.br")})
        EXPECT_TRUE(rodape.contains(esperado)) << esperado.toStdString() << " in " << rodape.join(" | ").toStdString();
    // Time and date depend on the clock, so their form is matched instead of a value, and exactly
    // one text of each must be present.
    EXPECT_TRUE(rodape.filter(QRegularExpression(QStringLiteral("^Horário: \\d\\d:\\d\\d"))).size() == 1);
    EXPECT_TRUE(rodape.filter(QRegularExpression(QStringLiteral("^Data: \\d\\d/\\d\\d/\\d{4}$"))).size() == 1);
    EXPECT_EQ(p.bandsOf(BandType::PageFooter).front()->background, QColor(255, 0, 0));
    EXPECT_EQ(p.bandsOf(BandType::ColumnHeader).front()->background, QColor(255, 0, 0));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("relatorio.pdf"));
    ASSERT_TRUE(PdfRenderer::render(doc, arquivo).ok);
    const QString texto = runTool(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    for (const char *esperado : {"HOSPITAL SÃO LUCAS LTDA", "MARIA FARMACÊUTICA", "Página: 1", "Relação de Teste"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;

    // The company is read at every run: another company and no report colour (silver).
    ASSERT_DB(a.dbs.fatura().executeImmediate(
        "INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, CNPJ, CIDADE) VALUES (2, 'CLÍNICA FILIAL LTDA', '11222333000144', 'CONTAGEM')"));
    ASSERT_DB(a.dados->MudaEmpresa(2));
    ASSERT_DB(doc = r.prepare());
    const ReportPage &p2 = doc.pages.front();
    // The new company has no address, and its empty text keeps its place in the list after the
    // label.
    EXPECT_EQ(p2.texts(BandType::Title).mid(0, 5),
              (QStringList{"CLÍNICA FILIAL LTDA", "Endereço:", "", "Cidade..:", "CONTAGEM"}));
    EXPECT_EQ(p2.bandsOf(BandType::PageFooter).front()->background, MobiliaRelatorio::Prata());
    // An image item may remain on the page, but it must hold no picture: the logo of the first
    // company must not carry over to one without a logo.
    for (const ReportItem &i : p2.items) {
        if (i.kind == ReportItem::Kind::Image) {
            EXPECT_TRUE(i.image.isNull());
        }
    }
}

// ---------------------------------------------------------------- text export

class FiltroComRelatorio : public FiltroRelatorio {
public:
    using FiltroRelatorio::FiltroRelatorio;
    MemoryRowSource linhas{{QStringLiteral("A_NOME")}};
    Report relatorio;
};

// Counts the outputs it receives and reports success for those that return a result. The comma
// expression raises the counter first and then yields the result.
struct SaidaNula : SaidaRelatorio {
    int vezes = 0;
    void tela(const ReportDocument &) override { ++vezes; }
    ExportResult impressora(const ReportDocument &) override { return ++vezes, ExportResult::success(); }
    ExportResult pdf(const ReportDocument &, const QString &) override { return ++vezes, ExportResult::success(); }
    ExportResult planilha(const ReportDocument &) override { return ++vezes, ExportResult::success(); }
};

// Paths with a drive letter move under the home folder and lose the drive:
// c:\Tarnisco\relatorio.txt becomes Tarnisco/relatorio.txt there. An absolute local path stays as
// it is, and a relative one only has its backslashes turned.
TEST(MobiliaRelatorio, CaminhoDoArquivoTexto)
{
    QTemporaryDir casa;
    const QByteArray anterior = qgetenv("HOME");
    // HOME points to a temporary folder during the test, so the expected paths do not depend on
    // who runs it. The checks below do not stop the test when they fail, so the line that puts the
    // old value back is still reached.
    qputenv("HOME", casa.path().toUtf8());
    const struct {
        QString windows, local;
    } casos[] = {
        {"c:\\Tarnisco\\relatorio.txt", casa.path() + "/Tarnisco/relatorio.txt"},
        {"D:/dados/saida.txt", casa.path() + "/dados/saida.txt"},
        {"/var/tmp/relatorio.txt", "/var/tmp/relatorio.txt"},
        {"relatorios\\hoje.txt", "relatorios/hoje.txt"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(MobiliaRelatorio::CaminhoLocal(c.windows), c.local) << c.windows.toStdString();
    IniFile semChave(casa.filePath(QStringLiteral("user.ini")));
    // Without the key in the ini, the path is the same as the one the first case above gives.
    EXPECT_EQ(MobiliaRelatorio::ArquivoTxt(&semChave), casa.path() + "/Tarnisco/relatorio.txt");
    qputenv("HOME", anterior);
}

// Calls Saida three times with the same report and changes only the user ini in between, so the
// differences come from settings read at each call.
TEST(MobiliaRelatorio, SaidaGravaOTextoDoRelatorio)
{
    AmbienteDados a(TestDatabases::Content::Demo);
    a.cria();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("relatorio.txt"));
    a.ctx.setIniUsuario(std::make_unique<IniFile>(dir.filePath(QStringLiteral("user.ini"))));
    IniFile &usuario = *a.ctx.IniUsuario();
    // The file name alone does not switch the export on; exportatxt is still absent for the first
    // call.
    usuario.writeString(QStringLiteral("main"), QStringLiteral("arquivotxt"), arquivo);

    FiltroComRelatorio filtro(*a.dados, nullptr, nullptr);
    filtro.linhas.addRow({QStringLiteral("DIPIRONA 500 MG")});
    filtro.relatorio.detail(&filtro.linhas, 5).band().field(QStringLiteral("A_NOME"), {0, 0, 80, 4});
    SaidaNula saida;
    filtro.setSaida(&saida);
    ExportaRelatorioTxt texto;
    texto.Inicia();
    // The text line is added by hand and not taken from the layout, so the file shows what the
    // text object holds.
    texto.AdicionaLinha(QStringLiteral("DIPIRONA 500 MG"));

    // off: nothing written; on: the run's lines once the report is laid out
    OpcoesSaida opcoes;
    opcoes.exportaTexto = &texto;
    EXPECT_TRUE(filtro.Saida(filtro.relatorio, FiltroRelatorio::TagTela, opcoes));
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    usuario.writeString(QStringLiteral("main"), QStringLiteral("exportatxt"), QStringLiteral("1"));
    EXPECT_TRUE(filtro.Saida(filtro.relatorio, FiltroRelatorio::TagTela, opcoes));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each line ends in CR LF, the last one included.
    EXPECT_EQ(f.readAll(), QByteArray("DIPIRONA 500 MG\r\n"));
    EXPECT_TRUE(a.prompter.texts().isEmpty());

    // A file that cannot be written is shown; the report still goes out.
    usuario.writeString(QStringLiteral("main"), QStringLiteral("arquivotxt"), dir.filePath(QStringLiteral("nao/existe.txt")));
    EXPECT_TRUE(filtro.Saida(filtro.relatorio, FiltroRelatorio::TagTela, opcoes));
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Error);
    // One output per call: export off, export on, and export to a folder that does not exist.
    EXPECT_EQ(saida.vezes, 3);
}

} // namespace
