/*
 * Builds the bands that reports share and fills them at print time. The layout methods place named
 * elements and wrap the band's `beforePrint` handler, keeping the earlier one in the chain; when
 * the band prints, the handlers find the elements by name and write company and user values into
 * them. The company row sits in a cache that the title band refreshes when it prints, and the
 * other bands take their colours from that cache. Widths are measured when a band is declared, so
 * the paper must be set first.
 */
#include "reportkit/MobiliaRelatorio.h"

#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportColor.h"
#include "report/ReportDocument.h"

#include "core/ContextoSistema.h"
#include "core/Cor.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

const QString ArquivoTxtPadrao = QStringLiteral("c:\\Tarnisco\\relatorio.txt");

// A column the dataset does not have reads as empty text, the same as an empty one.
QString campo(Dataset &ds, const char *nome)
{
    const Field *f = ds.findField(QLatin1String(nome));
    return f ? f->asString() : QString();
}

const IniFile *iniUsuario(const IniFile *usuario)
{
    if (usuario)
        return usuario;
    return ContextoSistema::existe() ? ContextoSistema::atual().IniUsuario() : nullptr;
}

// Opaque elements of a zebra band take the row's colour; transparent ones show it anyway.
void pinta(ReportBand &banda, const QColor &cor)
{
    banda.background = cor;
    for (const auto &el : banda.elements())
        if (el->background.isValid())
            el->background = cor;
}

ReportElement &texto(ReportBand &banda, const QString &nome, const QRectF &rect)
{
    return banda.label(QString(), rect).named(nome);
}

} // namespace

QColor MobiliaRelatorio::CorZebra()
{
    return ReportColor::fromTColor(CorZebraPadrao);
}

QColor MobiliaRelatorio::Prata()
{
    return QColor(0xC0, 0xC0, 0xC0);
}

// Without an explicit data module or a running context `m_dados` stays null, and the methods that
// read data test for that.
MobiliaRelatorio::MobiliaRelatorio(Report &relatorio, TDados *dados)
    : m_relatorio(relatorio),
      m_dados(dados ? dados : (ContextoSistema::existe() ? ContextoSistema::atual().dados : nullptr))
{
    if (m_relatorio.title.isEmpty())
        m_relatorio.title = TituloPadrao;
}

QColor MobiliaRelatorio::CorDaEmpresa(const QString &texto, const QColor &padrao)
{
    if (texto.trimmed().isEmpty())
        return padrao;
    // StringToColor throws DataError for text that is no colour; catching it here keeps one bad
    // value in the company row from stopping the report.
    try {
        const Cor c = StringToColor(texto);
        return QColor(c.red(), c.green(), c.blue());
    } catch (const DataError &) {
        return padrao;
    }
}

void MobiliaRelatorio::leEmpresa() const
{
    // Values are gathered in a local and moved into the cache at the end, so if opening the
    // dataset throws, the previously read company stays intact. The two colours are set first
    // because they must be valid even with no data module or no row.
    Empresa e;
    e.CorRelatorio = Prata();
    e.CorRelatorio1 = CorZebra();
    if (m_dados) {
        Dataset &empresas = m_dados->Empresas();
        // A closed dataset is opened and stays open afterwards. The row read is the one it stands
        // on, since nothing here moves it.
        if (!empresas.active())
            empresas.open();
        if (!empresas.isEmpty()) {
            e.RazaoSocial = campo(empresas, "RAZAOSOCIAL");
            e.CNPJ = campo(empresas, "CNPJ");
            e.Endereco = campo(empresas, "ENDERECO");
            e.Cidade = campo(empresas, "CIDADE");
            e.Telefone = campo(empresas, "TELEFONE");
            e.EMAIL = campo(empresas, "EMAIL");
            e.Numero = campo(empresas, "NUMERO");
            e.Bairro = campo(empresas, "BAIRRO");
            e.CEP = campo(empresas, "CEP");
            e.UF = campo(empresas, "UF");
            e.Site = campo(empresas, "HTML1");
            if (const Field *logo = empresas.findField("LOGO"))
                e.LOGO = logo->asBytes();
            e.CorRelatorio = CorDaEmpresa(campo(empresas, "CORRELATORIO"), Prata());
            e.CorRelatorio1 = CorDaEmpresa(campo(empresas, "CORRELATORIO1"), CorZebra());
        }
    }
    m_empresa = std::move(e);
    m_empresaLida = true;
}

const MobiliaRelatorio::Empresa &MobiliaRelatorio::empresa() const
{
    // Reads only the first time. A later change of company shows once `leEmpresa` runs again,
    // through ReiniciaZebrado or DadosEmpresa.
    if (!m_empresaLida)
        leEmpresa();
    return m_empresa;
}

MobiliaRelatorio::Empresa MobiliaRelatorio::DadosEmpresa() const
{
    leEmpresa();
    return m_empresa;
}

QString MobiliaRelatorio::NomeUsuario() const
{
    if (!m_dados)
        return {};
    Dataset &vendedor = m_dados->Vendedor();
    // Unlike the company dataset, this one is not opened on demand: closed or empty, it gives an
    // empty name.
    if (!vendedor.active() || vendedor.isEmpty())
        return {};
    return campo(vendedor, "A_NOME");
}

// ---------------------------------------------------------------- title

ReportBand &MobiliaRelatorio::Titulo(const QString &titulo, LinhaData linha)
{
    // The company block takes 31 mm; the period line is placed at 31 and needs 5 more, making a
    // band of 36.
    const double comPeriodo = linha == LinhaData::Periodo ? 5 : 0;
    ReportBand &banda = m_relatorio.titleBand(31 + comPeriodo);
    BlocoEmpresa(banda, titulo);
    if (linha == LinhaData::Periodo)
        LinhaIntervalo(banda, 31, QStringLiteral("Data:"), QStringLiteral("w_DataInicial"), QStringLiteral("w_DataFinal"));

    // `anterior` is the handler BlocoEmpresa has just installed. ReiniciaZebrado must run before
    // it because it re-reads the company; in the other order the title would print the company
    // cached by the previous run.
    auto anterior = banda.beforePrint;
    banda.beforePrint = [this, anterior](ReportBand &b, bool &imprime) {
        ReiniciaZebrado();
        if (anterior)
            anterior(b, imprime);
    };
    return banda;
}

double MobiliaRelatorio::BlocoEmpresa(ReportBand &banda, const QString &titulo)
{
    const double largura = m_relatorio.page.contentRect().width();
    banda.image(QImage(), {0, 0, 30, 20}).named(QStringLiteral("LOGO")).stretched();
    // Text starts to the right of the 30 mm logo, in two columns of legend and value. With a
    // content width of 190, `valor` is 50 and `coluna2` is 33 + 157 * 0.58 = 124.06, so the left
    // values are 73.06 wide and the right ones run from 140.06 to the edge.
    const double x = 33;
    const double valor = x + 17;
    const double coluna2 = x + (largura - x) * 0.58;
    texto(banda, QStringLiteral("RazaoSocial"), {x, 0, largura - x, 6}).fontSize(12).bold();
    banda.label(QStringLiteral("Endereço:"), {x, 7, 17, 4}).bold();
    texto(banda, QStringLiteral("Endereco"), {valor, 7, coluna2 - valor - 1, 4});
    banda.label(QStringLiteral("Cidade..:"), {x, 11, 17, 4}).bold();
    texto(banda, QStringLiteral("Cidade"), {valor, 11, coluna2 - valor - 1, 4});
    banda.label(QStringLiteral("E-mail..:"), {x, 15, 17, 4}).bold();
    texto(banda, QStringLiteral("EMAIL"), {valor, 15, coluna2 - valor - 1, 4});
    banda.label(QStringLiteral("CNPJ:"), {coluna2, 7, 16, 4}).bold();
    texto(banda, QStringLiteral("CNPJ"), {coluna2 + 16, 7, largura - coluna2 - 16, 4});
    banda.label(QStringLiteral("Telefone:"), {coluna2, 11, 16, 4}).bold();
    texto(banda, QStringLiteral("Telefone"), {coluna2 + 16, 11, largura - coluna2 - 16, 4});
    banda.line(QLineF(0, 21.5, largura, 21.5), 0.3);
    banda.label(titulo, {0, 23, largura, 7}).named(QStringLiteral("w_Titulo")).fontSize(12).bold().alignCenter();

    // Elements are looked up at print time and skipped when absent, so a report may remove one
    // from the band. A handler set before this call runs last and can override the texts written
    // here.
    auto anterior = banda.beforePrint;
    banda.beforePrint = [this, anterior](ReportBand &b, bool &imprime) {
        const Empresa &e = empresa();
        const std::pair<const char *, const QString *> textos[] = {
            {"RazaoSocial", &e.RazaoSocial}, {"Endereco", &e.Endereco}, {"Cidade", &e.Cidade},
            {"EMAIL", &e.EMAIL},             {"CNPJ", &e.CNPJ},         {"Telefone", &e.Telefone},
        };
        for (const auto &[nome, valor] : textos)
            if (ReportElement *el = b.element(QLatin1String(nome)))
                el->text = *valor;
        // A company without a logo gets an empty image, which also clears the logo left by an
        // earlier run.
        if (ReportElement *logo = b.element(QStringLiteral("LOGO")))
            logo->image = e.LOGO.isEmpty() ? QImage() : QImage::fromData(e.LOGO);
        if (anterior)
            anterior(b, imprime);
    };
    // The title label ends at 23 + 7 = 30, leaving 1 mm before whatever the caller places next.
    return 31;
}

void MobiliaRelatorio::LinhaIntervalo(ReportBand &banda, double y, const QString &legenda, const QString &nome1,
                                      const QString &nome2, double x, double larguraLegenda)
{
    banda.label(legenda, {x, y, larguraLegenda, 4}).bold();
    // The offsets below assume a 13 mm legend, so only the excess shifts them. With `x` 0 and the
    // default width, "de" starts at 13 and the two values at 18 and 51; a 20 mm legend moves them
    // all by 7.
    x += larguraLegenda - 13;
    banda.label(QStringLiteral("de"), {x + 13, y, 5, 4});
    texto(banda, nome1, {x + 18, y, 25, 4});
    banda.label(QStringLiteral("até"), {x + 44, y, 7, 4});
    texto(banda, nome2, {x + 51, y, 25, 4});
}

// ---------------------------------------------------------------- footer

ReportBand &MobiliaRelatorio::Rodape(const QString &identificador, CorRodape cor)
{
    const double largura = m_relatorio.page.contentRect().width();
    ReportBand &banda = m_relatorio.pageFooter(9);
    banda.background = Prata();
    banda.system(SystemField::Time, {1, 1, 30, 4}, QStringLiteral("Horário: "));
    banda.system(SystemField::Date, {32, 1, 30, 4}, QStringLiteral("Data: "));
    texto(banda, QStringLiteral("NomeUsuario"), {63, 1, 65, 4});
    // The identifier fills what is left between the user's name and the page number: with a width
    // of 190 it is 30 mm wide, ending at 159, and the page number starts at 160.
    banda.label(identificador, {129, 1, largura - 129 - 31, 4}).named(QStringLiteral("Identificador")).fontSize(6);
    banda.system(SystemField::PageNumber, {largura - 30, 1, 29, 4}, QStringLiteral("Página: ")).alignRight();
    texto(banda, QStringLiteral("NomeFabricante"), {1, 5.5, largura / 2 - 1, 3}).fontSize(6);
    texto(banda, QStringLiteral("SiteFabricante"), {largura / 2, 5.5, largura / 2 - 1, 3}).fontSize(6).alignRight();

    auto anterior = banda.beforePrint;
    banda.beforePrint = [this, cor, anterior](ReportBand &b, bool &imprime) {
        // The colour is chosen at each print and not at declaration, so the footer follows the
        // company that the title band has just read.
        b.background = cor == CorRodape::CorRelatorio ? empresa().CorRelatorio : Prata();
        if (ReportElement *el = b.element(QStringLiteral("NomeUsuario")))
            el->text = NomeUsuario();
        if (ContextoSistema::existe()) {
            const ContextoSistema &ctx = ContextoSistema::atual();
            b.element(QStringLiteral("NomeFabricante"))->text = ctx.NomeEmpresa;
            b.element(QStringLiteral("SiteFabricante"))->text = ctx.sitecoorporativo;
        }
        if (anterior)
            anterior(b, imprime);
    };
    return banda;
}

void MobiliaRelatorio::ColoreComCorRelatorio(ReportBand &banda)
{
    // This first assignment already needs the company row, so declaring the band can open the
    // dataset. The handler repeats it because the company may differ by the time the band prints.
    banda.background = empresa().CorRelatorio;
    auto anterior = banda.beforePrint;
    banda.beforePrint = [this, anterior](ReportBand &b, bool &imprime) {
        b.background = empresa().CorRelatorio;
        if (anterior)
            anterior(b, imprime);
    };
}

// ---------------------------------------------------------------- zebra rows

QColor MobiliaRelatorio::corZebra(CorZebrado cor) const
{
    switch (cor) {
    case CorZebrado::CorRelatorio1: return empresa().CorRelatorio1;
    case CorZebrado::Clara: return ReportColor::fromTColor(16772055);
    case CorZebrado::Verde: return ReportColor::fromTColor(14548957);
    // The fixed colour leaves the switch and shares the return below, which also covers a value
    // outside the enumeration.
    case CorZebrado::Fixa: break;
    }
    return CorZebra();
}

void MobiliaRelatorio::Zebrado(ReportBand &banda, CorZebrado cor, std::function<bool()> ativo, PrimeiraLinha primeira)
{
    // The list keeps a pointer to the band for ReiniciaZebrado, so the band must outlive this
    // object's use of it. Register a band once: a second handler would toggle the colour again
    // before the same row prints.
    m_zebras.push_back({&banda, cor, primeira});
    // The band starts in the opposite of the first row's colour, because the handler flips it
    // before that row prints. Starting coloured gives white, coloured, white; starting white gives
    // coloured, white, coloured.
    pinta(banda, primeira == PrimeiraLinha::Colorida ? QColor(Qt::white) : corZebra(cor));
    auto anterior = banda.beforePrint;
    banda.beforePrint = [this, anterior, cor, ativo](ReportBand &b, bool &imprime) {
        if (anterior) {
            anterior(b, imprime);
            // A row the earlier handler suppresses leaves before the flip, so the printed rows
            // still alternate.
            if (!imprime)
                return;
        }
        // The band's own background is the only record of the previous row's colour, so code that
        // changes it between rows shifts the pattern. When `ativo` returns false the result is
        // white whatever came before, and an empty `ativo` counts as true.
        const bool branca = b.background == QColor(Qt::white);
        pinta(b, branca && (!ativo || ativo()) ? corZebra(cor) : QColor(Qt::white));
    };
}

void MobiliaRelatorio::ReiniciaZebrado()
{
    // The re-read comes before the repaint because `corZebra` may take its colour from the company
    // cache.
    leEmpresa();
    for (const Zebra &z : m_zebras)
        pinta(*z.banda, z.primeira == PrimeiraLinha::Colorida ? QColor(Qt::white) : corZebra(z.cor));
}

// ---------------------------------------------------------------- text export

QString MobiliaRelatorio::CaminhoLocal(const QString &caminhoWindows)
{
#ifdef Q_OS_WIN
    return caminhoWindows;
#else
    // The slashes after the drive are stripped too, so that the remainder is relative;
    // QDir::filePath would return an absolute path unchanged instead of placing it under the home
    // folder. "c:\Tarnisco\relatorio.txt" leaves "Tarnisco/relatorio.txt". A path without a drive
    // only has its backslashes turned.
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:[\\\\/]*"));
    const QRegularExpressionMatch m = unidade.match(caminhoWindows);
    QString resto = caminhoWindows.mid(m.hasMatch() ? m.capturedLength() : 0);
    resto.replace(u'\\', u'/');
    return m.hasMatch() ? QDir::home().filePath(resto) : resto;
#endif
}

QString MobiliaRelatorio::ArquivoTxt(const IniFile *usuario)
{
    const IniFile *ini = iniUsuario(usuario);
    // A setting of blanks only is trimmed to empty and so counts as missing. Configured and
    // default paths both go through CaminhoLocal.
    QString arquivo = ini ? ini->readString(QStringLiteral("main"), QStringLiteral("arquivotxt")).trimmed() : QString();
    return CaminhoLocal(arquivo.isEmpty() ? ArquivoTxtPadrao : arquivo);
}

void MobiliaRelatorio::TituloPeriodo(const QString &titulo, const QDate &data1, const QDate &data2)
{
    m_relatorio.title = titulo;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // Elements the report lacks are skipped, so a title band declared without a period line takes
    // just the title. An invalid date formats as empty text and clears its label.
    for (const auto &[nome, texto] : {std::pair{QStringLiteral("w_Titulo"), titulo},
                                      std::pair{QStringLiteral("w_DataInicial"), data1.toString(formato)},
                                      std::pair{QStringLiteral("w_DataFinal"), data2.toString(formato)}})
        if (ReportElement *e = m_relatorio.element(nome))
            e->text = texto;
}
