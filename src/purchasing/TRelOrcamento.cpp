/*
 * Prints a blank price form for suppliers from the rows of a dataset it does not own. The
 * constructor lays out the header and the line table, with the rows switched off until setItens()
 * supplies a dataset. On each run beforePrint reads the company data, contacts and colours again
 * and notes where the dataset's cursor stands; the header callback then writes those values into
 * its named labels page by page, and afterPrint puts the cursor back. The dataset has to stay
 * alive for as long as the report can be printed.
 */
#include "purchasing/TRelOrcamento.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "data/Dataset.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

#include <QImage>

namespace {

// Makes an empty label whose name is the key: the header's beforePrint finds it by that name and
// sets its text, so the names have to match its table.
ReportElement &valor(ReportBand &banda, const QString &nome, const QRectF &onde)
{
    return banda.label(QString(), onde).named(nome);
}

} // namespace

TRelOrcamento::TRelOrcamento(TDados *dados, const IniFile *config)
    : m_config(config ? config : (ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr)),
      m_mobilia(*this, dados)
{
    title = QStringLiteral("Pedido/Orçamento de Compras");
    page.paper = PaperSize::Letter;
    montaCabecalho();
    montaLinhas();

    beforePrint = [this](Report &) {
        m_pagina = 0;
        m_empresa = m_mobilia.DadosEmpresa();
        // Without a config.ini the company's e-mail is used and the fax stays blank.
        m_email = m_config ? m_config->readString(QStringLiteral("main"), QStringLiteral("emailcompras"), m_empresa.EMAIL)
                           : m_empresa.EMAIL;
        m_fax = m_config ? m_config->readString(QStringLiteral("main"), QStringLiteral("faxcompras")) : QString();
        // Just the value S, spaces aside, shows the rule; it is decided again at each run.
        if (ReportElement *regua = element(QStringLiteral("LinhaItem")))
            regua->visible = LeParametroEmpresa(QStringLiteral("imprimelinhaped")).trimmed() == u"S";
        if (ReportBand *titulos = columnHeaderIfAny())
            titulos->background = m_empresa.CorRelatorio1;
        // True only when there is a row to return to. afterPrint tests it, so that
        // enableControls() is called just when disableControls() was.
        m_devolve = m_itens && m_itens->active() && !m_itens->isEmpty();
        if (m_devolve) {
            m_volta = m_itens->bookmark();
            m_itens->disableControls();
        }
    };
    afterPrint = [this](Report &) {
        if (!m_devolve)
            return;
        m_devolve = false;
        if (m_itens->bookmarkValid(m_volta))
            m_itens->gotoBookmark(m_volta);
        m_itens->enableControls();
    };
}

void TRelOrcamento::setItens(Dataset &itens)
{
    m_itens = &itens;
    // The detail keeps a plain pointer to the source owned here, so both are replaced together.
    // Enabling the detail undoes the switch-off made by montaLinhas().
    m_fonte = std::make_unique<DatasetRowSource>(itens);
    detail().source = m_fonte.get();
    detail().enabled = true;
}

void TRelOrcamento::montaCabecalho()
{
    const double largura = page.contentRect().width();
    ReportBand &topo = pageHeader(AlturaPrimeiraPagina);
    topo.image(QImage(), {0, 0, 28, 18}).named(QStringLiteral("LOGO")).stretched();
    valor(topo, QStringLiteral("RazaoSocial"), {30, 0, 130, 5}).fontSize(11).bold();
    struct Par {
        const char *rotulo, *nome;
        double x, y, wRotulo, wValor;
    };
    const Par pares[] = {
        {"Endereço:", "Endereco", 30, 5.5, 16, 64}, {"Bairro..:", "Bairro", 111, 5.5, 14, 35},
        {"Cidade..:", "Cidade", 30, 9, 16, 64},     {"CEP:", "CEP", 111, 9, 14, 35},
        {"CNPJ:", "CNPJ", 30, 12.5, 16, 64},        {"Telefone:", "Telefone", 111, 12.5, 14, 35},
        {"E-mail..:", "Email", 30, 16, 16, 64},     {"Fax.....:", "Fax", 111, 16, 14, 35},
    };
    // A value starts where its caption ends: Endereço at 30 with a caption 16 wide puts its value
    // at 46.
    for (const Par &p : pares) {
        topo.label(QString::fromUtf8(p.rotulo), {p.x, p.y, p.wRotulo, 3.5}).bold().fontSize(7);
        valor(topo, QLatin1String(p.nome), {p.x + p.wRotulo, p.y, p.wValor, 3.5}).fontSize(7);
    }
    const double xd = 161;
    topo.label(QStringLiteral("Data:"), {xd, 5.5, 9, 3.5}).bold().fontSize(7);
    topo.system(SystemField::Date, {xd + 9, 5.5, largura - xd - 9, 3.5}).fontSize(7);
    topo.label(QStringLiteral("Hora:"), {xd, 9, 9, 3.5}).bold().fontSize(7);
    topo.system(SystemField::Time, {xd + 9, 9, largura - xd - 9, 3.5}).fontSize(7);
    topo.label(QStringLiteral("Gerado conf. Cotação:"), {xd, 12.5, 25, 3.5}).bold().fontSize(7);
    // Read at print time, so the caller can set NumeroCotacao after the report is built.
    topo.expression([this](const PrintContext &) { return NumeroCotacao ? QString::number(NumeroCotacao) : QString(); },
                    {xd + 25, 12.5, largura - xd - 25, 3.5})
        .named(QStringLiteral("Cotacao"))
        .fontSize(7);
    topo.shape(ShapeKind::Rectangle, {0, 21, largura, 7.5}).named(QStringLiteral("QuadroTitulo"));
    // title is read here, during construction, so it has to be set before montaCabecalho() runs.
    topo.label(title, {0, 21.5, largura, 6.5}).named(QStringLiteral("w_Titulo")).fontSize(12).bold().alignCenter();

    // The first page's header is the shorter one; each page after it takes the taller height.
    topo.beforePrint = [this](ReportBand &b, bool &) {
        // Counts the headers of this run. The report's beforePrint sets it to 0, so the first
        // header sees 1 and takes the first-page height, in a second run too.
        ++m_pagina;
        b.height = m_pagina == 1 ? AlturaPrimeiraPagina : AlturaOutrasPaginas;
        const std::pair<const char *, QString> textos[] = {
            {"RazaoSocial", m_empresa.RazaoSocial}, {"Endereco", m_empresa.Endereco}, {"Bairro", m_empresa.Bairro},
            {"Cidade", m_empresa.Cidade},           {"CEP", m_empresa.CEP},           {"CNPJ", m_empresa.CNPJ},
            {"Telefone", m_empresa.Telefone},       {"Email", m_email},              {"Fax", m_fax},
        };
        for (const auto &[nome, texto] : textos)
            if (ReportElement *el = b.element(QLatin1String(nome)))
                el->text = texto;
        // An empty logo clears the image rather than keeping the one of an earlier run.
        if (ReportElement *logo = b.element(QStringLiteral("LOGO")))
            logo->image = m_empresa.LOGO.isEmpty() ? QImage() : QImage::fromData(m_empresa.LOGO);
        // These two results are used without a test, so the elements must keep their names.
        b.element(QStringLiteral("QuadroTitulo"))->background = m_empresa.CorRelatorio;
        b.element(QStringLiteral("w_Titulo"))->background = m_empresa.CorRelatorio;
    };
}

void TRelOrcamento::montaLinhas()
{
    // The factor, unit price and subtotal are left blank for the supplier to fill in.
    const auto direita = Qt::AlignRight;
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Nº"), .x = 0, .largura = 8, .alinhamento = direita},
                 {.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("CODIGOMM"), .x = 9, .largura = 15, .alinhamento = direita},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 26, .largura = 80},
                 {.titulo = QStringLiteral("Marca"), .campo = QStringLiteral("MARCA"), .x = 107, .largura = 30},
                 {.titulo = QStringLiteral("Quant."), .campo = QStringLiteral("QTDEAUTORIZ"), .x = 138, .largura = 15,
                  .alinhamento = direita, .formato = QStringLiteral("#,##0.####")},
                 {.titulo = QStringLiteral("Fator"), .x = 154, .largura = 11, .alinhamento = direita},
                 {.titulo = QStringLiteral("Unitário"), .x = 166, .largura = 14, .alinhamento = direita},
                 {.titulo = QStringLiteral("Sub-Total"), .x = 181, .largura = 15, .alinhamento = direita}};
    // The titles take the company's second report colour, set as the report prints.
    t.titulosCorRelatorio = false;
    t.yTitulos = 0.8;
    t.alturaLinha = 6;
    t.yLinha = 0.8;
    t.rodape = QStringLiteral("RelOrcamento");
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // No rows until setItens() gives them their lines.
    bandas.dados->enabled = false;
    // Drawn at 5.8 of the 6 mm row, just inside its lower edge. beforePrint finds it by name and
    // shows it or not for the run.
    bandas.dados->band().line(QLineF(0, 5.8, page.contentRect().width(), 5.8)).named(QStringLiteral("LinhaItem"));
}
