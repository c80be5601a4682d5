#include "integrations/TListaNotasEstoque.h"

#include "core/Parametros.h"
#include "integrations/TImportaNotasEstoque.h"
#include "report/PrintContext.h"

#include <QLocale>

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

    struct Coluna {
        const char *titulo, *campo, *formato;
        double x, w;
        bool direita;
    };
    const double largura = page.contentRect().width();
    const Coluna colunas[] = {{"Data", "DATA", "dd/mm/yyyy", 0, 18, false},
                              {"Lanc.", "NUMERO", nullptr, 19, 14, true},
                              {"Documento", "NUMERONF", nullptr, 35, 22, false},
                              {"Data Entrada", "DATAENTR", "dd/mm/yyyy", 58, 20, false},
                              {"Fornecedor", "NOME", nullptr, 80, 70, false},
                              {"Importada", "IMPORTADA", nullptr, 151, 15, false},
                              {"Total", "TOTAL", "#,##0.00", 167, largura - 167, true}};
    ReportBand &titulos = titleBand(6);
    m_mobilia.ColoreComCorRelatorio(titulos);
    DataBand &linhas = detail(&m_fonte, 5);
    for (const Coluna &c : colunas) {
        ReportElement &t = titulos.label(QString::fromUtf8(c.titulo), {c.x, 0.8, c.w, 4.5}).bold().fontSize(8);
        ReportElement &v = linhas.band().field(QLatin1String(c.campo), {c.x, 0.5, c.w, 4.5}).fontSize(8);
        if (c.formato)
            v.format(QLatin1String(c.formato));
        if (c.direita) {
            t.alignRight();
            v.alignRight();
        }
        if (QLatin1String(c.campo) == QLatin1String("IMPORTADA")) {
            m_tituloImportada = &t;
            m_wImport = &v.named(QStringLiteral("wImport"));
        }
    }
    linhas.band().beforePrint = [this](ReportBand &, bool &) { QRBand5BeforePrint(); };

    ReportBand &resumo = summary(7);
    resumo.line(QLineF(0, 0.5, largura, 0.5));
    resumo.expression([this](const PrintContext &) { return QRBand4BeforePrint(); }, {0, 1.5, largura, 4.5})
        .named(QStringLiteral("wTotalGeral"))
        .bold()
        .fontSize(9)
        .alignRight();

    m_mobilia.Rodape(QString(), MobiliaRelatorio::CorRodape::Prata);

    beforePrint = [this](Report &) {
        Dataset &e = m_tela.Entradas;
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
    m_soma += m_tela.Entradas.fieldByName("TOTAL").asFloat();
    ++m_quantidade;
}

QString TListaNotasEstoque::QRBand4BeforePrint() const
{
    const QString soma = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(m_soma, 'f', 2);
    if (m_lnp == u"S")
        return QStringLiteral("TOTAL - ") + soma;
    return QStringLiteral("TOTAL GERAL - QUANT.: ") + QString::number(m_quantidade) + QStringLiteral(" - ") + soma;
}
