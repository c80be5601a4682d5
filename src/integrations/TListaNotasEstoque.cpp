/*
 * Lays out a tabular listing of the rows in the screen's Entradas dataset and totals them while it
 * prints. The constructor builds the bands once and installs the hooks. Each run then goes through
 * beforePrint, which holds the screen still and resets the figures, the data band's hook, which
 * adds up the rows, the summary function, which turns the sums into text, and afterPrint, which
 * puts the cursor back. The figures are reset only at the next run, so they can be read after
 * printing.
 */
#include "integrations/TListaNotasEstoque.h"

#include "core/Parametros.h"
#include "integrations/TImportaNotasEstoque.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"


TListaNotasEstoque::TListaNotasEstoque(TImportaNotasEstoque &tela, TDados *dados)
    : m_tela(tela), m_fonte(tela.Entradas), m_mobilia(*this, dados)
{
    title = MobiliaRelatorio::TituloPadrao;
    printIfEmpty = true;

    ReportBand &topo = pageHeader(0);
    const double altura = m_mobilia.BlocoEmpresa(topo, QStringLiteral("Listagem de Notas"));
    topo.label(QStringLiteral("Estoque:"), {0, altura + 0.5, 18, 4.5}).bold().fontSize(9);
    // Nothing names the stock of the list: the label stays empty.
    topo.label(QString(), {19, altura + 0.5, 80, 4.5}).named(QStringLiteral("xestoque")).fontSize(9);
    topo.height = altura + 6;

    const double largura = page.contentRect().width();
    RelatorioTabular t;
    t.titulos = RelatorioTabular::Titulos::Titulo;
    t.yTitulos = 0.8;
    t.colunas = {{.titulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .x = 0, .largura = 18,
                  .formato = QStringLiteral("dd/mm/yyyy")},
                 {.titulo = QStringLiteral("Lanc."), .campo = QStringLiteral("NUMERO"), .x = 19, .largura = 14,
                  .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Documento"), .campo = QStringLiteral("NUMERONF"), .x = 35, .largura = 22},
                 {.titulo = QStringLiteral("Data Entrada"), .campo = QStringLiteral("DATAENTR"), .x = 58, .largura = 20,
                  .formato = QStringLiteral("dd/mm/yyyy")},
                 {.titulo = QStringLiteral("Fornecedor"), .campo = QStringLiteral("NOME"), .x = 80, .largura = 70},
                 {.titulo = QStringLiteral("Importada"), .campo = QStringLiteral("IMPORTADA"), .x = 151, .largura = 15},
                 {.titulo = QStringLiteral("Total"), .campo = QStringLiteral("TOTAL"), .x = 167,
                  .largura = largura - 167, .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.00")}};
    // The index counts from zero in the list above, so 5 is "Importada"; a column inserted before
    // it must move this index too. The two names are what the element() lookups after monta()
    // search for.
    t.colunas[5].nome = QStringLiteral("wImport");
    t.colunas[5].nomeTitulo = QStringLiteral("wTituloImport");
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    // The total is given as a function, not as text, because the sum is not known until the rows
    // have gone through the data band.
    t.sumario = {7,
                 {},
                 {QLineF(0, 0.5, largura, 0.5)},
                 {{.funcao = [this](const PrintContext &) { return QRBand4BeforePrint(); },
                   .rect = Milimetros::r(0, 1.5, largura, 4.5), .alinhamento = Qt::AlignRight, .negrito = true,
                   .nome = QStringLiteral("wTotalGeral")}}};
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    m_tituloImportada = bandas.titulos->element(QStringLiteral("wTituloImport"));
    m_wImport = bandas.dados->band().element(QStringLiteral("wImport"));
    bandas.sumario->element(QStringLiteral("wTotalGeral"))->fontSize(9);
    bandas.dados->band().beforePrint = [this](ReportBand &, bool &) { QRBand5BeforePrint(); };

    m_mobilia.Rodape(QString(), MobiliaRelatorio::CorRodape::Prata);

    beforePrint = [this](Report &) {
        Dataset &e = m_tela.Entradas;
        // On a closed dataset m_segura stays false, so afterPrint does not enable controls that
        // were not disabled here.
        if (e.active()) {
            // The screen stays on its entry, and its lists do not follow the printed rows.
            m_marca = e.bookmark();
            e.disableControls();
            m_segura = true;
        }
        QuickRepBeforePrint();
    };
    afterPrint = [this](Report &) {
        if (!m_segura)
            return;
        m_segura = false;
        Dataset &e = m_tela.Entradas;
        // The bookmark is checked because its row may no longer be there; the controls are enabled
        // in either case, and after the move, so that they pair with the disable and do not show
        // the passing position.
        if (e.active() && e.bookmarkValid(m_marca))
            e.gotoBookmark(m_marca);
        e.enableControls();
    };
}

void TListaNotasEstoque::QuickRepBeforePrint()
{
    m_lnp = LeParametroEmpresa(QStringLiteral("ListaNotasPersonalizado"));
    m_quantidade = 0;
    m_soma = 0;
    m_mostraImportada = m_lnp != u"S" || m_tela.status == TImportaNotasEstoque::Status::Todos;
    m_tituloImportada->visible = m_mostraImportada;
    m_wImport->visible = m_mostraImportada;
}

void TListaNotasEstoque::QRBand5BeforePrint()
{
    // Depends on the band hook running once per printed row: rows of 100 and 50.50 leave a sum of
    // 150.50 and a count of 2.
    m_soma += m_tela.Entradas.fieldByName("TOTAL").asDecimal();
    ++m_quantidade;
}

QString TListaNotasEstoque::QRBand4BeforePrint() const
{
    const QString soma = m_soma.toBrString(2);
    if (m_lnp == u"S")
        return QStringLiteral("TOTAL - ") + soma;
    return QStringLiteral("TOTAL GERAL - QUANT.: ") + QString::number(m_quantidade) + QStringLiteral(" - ") + soma;
}
