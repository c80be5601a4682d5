#include "patientcare/TMapaDesocupacao.h"

#include "report/ReportElement.h"
#include "report/ReportGroup.h"

#include <QDateTime>

TMapaDesocupacao::TMapaDesocupacao(Transaction &fatura, TDados *dados)
    : LEITOS(fatura), m_fonte(LEITOS), m_mobilia(*this, dados)
{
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
    ReportBand &alas = columnHeader(6);
    alas.label(QStringLiteral("Alas:"), {0, 1, 20, 4}).bold();
    m_mobilia.ColoreComCorRelatorio(alas);
    ReportGroup &g = detail(&m_fonte, 5).addGroup(QStringLiteral("ALASNOME"), 6);
    g.header().field(QStringLiteral("ALASNOME"), {2, 1, w - 2, 4}).bold();
    detail().band().field(QStringLiteral("LEITOSNOME"), {12, 0.5, w - 12, 4});
    m_mobilia.Rodape(QStringLiteral("MapaDesocupacoa"), MobiliaRelatorio::CorRodape::CorRelatorio);
    beforePrint = [this](Report &) {
        LEITOS.close();
        LEITOS.setParam(QStringLiteral("AGORA"), QDate::currentDate());
        LEITOS.open();
    };
    afterPrint = [this](Report &) { LEITOS.close(); };
}
