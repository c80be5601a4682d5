/*
 * Lays out the list of free beds once, in the constructor, and reads the data again at each print.
 * The layout takes its rows from LEITOS through m_fonte, and the hooks around printing open and
 * close that same dataset.
 */
#include "patientcare/TMapaDesocupacao.h"

#include "reportkit/RelatorioTabular.h"

#include <QDateTime>

TMapaDesocupacao::TMapaDesocupacao(Transaction &fatura, TDados *dados)
    : LEITOS(fatura), m_fonte(LEITOS), m_mobilia(*this, dados)
{
    // The right join keeps a bed even when the census has no row for it, and the IS NULL test then
    // leaves just those beds. Sorting by ward name first keeps a ward's beds together under one
    // group heading.
    LEITOS.setSelectSql(QStringLiteral(
        "SELECT ALAS.A_NOME AS ALASNOME, LEITOS.A_NOME AS LEITOSNOME\n"
        "FROM OcupLeito2020(:AGORA, 'S') OcupLeito2020\n"
        "RIGHT JOIN LEITOS ON (OcupLeito2020.CODLEITO = LEITOS.LEITO)\n"
        "INNER JOIN ALAS ON (ALAS.A_ALA = LEITOS.A_GRUPO)\n"
        "WHERE (OcupLeito2020.CODLEITO IS NULL) AND LEITOS.A_ATIVO = 'S'\n"
        "ORDER BY ALAS.A_NOME, LEITOS.A_NOME"));
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(13.5, 10, 5, 15);
    printIfEmpty = false;
    const double w = page.contentRect().width();
    m_mobilia.Titulo(QStringLiteral("Relatório de Leitos Vagos"), MobiliaRelatorio::LinhaData::Nenhuma);
    RelatorioTabular t;
    t.faixaTitulos = {6, {}, {}, {{.texto = QStringLiteral("Alas:"), .rect = Milimetros::r(0, 1, 20), .negrito = true}}};
    t.colunas = {{.campo = QStringLiteral("LEITOSNOME"), .x = 12, .largura = w - 12}};
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    t.grupos = {{.campo = QStringLiteral("ALASNOME"),
                 .cabecalho = {6,
                               {},
                               {},
                               {{.campo = QStringLiteral("ALASNOME"), .rect = Milimetros::r(2, 1, w - 2),
                                 .negrito = true}}}}};
    t.rodape = QStringLiteral("MapaDesocupacoa");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);
    // Closing and reopening here gives each print the current date and fresh rows.
    beforePrint = [this](Report &) {
        LEITOS.close();
        LEITOS.setParam(QStringLiteral("AGORA"), QDate::currentDate());
        LEITOS.open();
    };
    afterPrint = [this](Report &) { LEITOS.close(); };
}
