#include "stockreports/TListaMedidas.h"

TListaMedidas::TListaMedidas(Transaction &trZelva, TDados *dados)
    : IBQuery1(trZelva), m_mobilia(*this, dados)
{
    IBQuery1.setObjectName(QStringLiteral("IBQuery1"));
    IBQuery1.setReadOnly(true);
    IBQuery1.selectSql() = QStringList{QStringLiteral("select * from MEDIDAS"), QStringLiteral("ORDER BY UNIDADE"),
                                       QStringLiteral("ASC")};
    ReportBand &topo = pageHeader(0);
    topo.height = m_mobilia.BlocoEmpresa(topo, QStringLiteral("Listagem de Medidas")) + 2;
    title = QStringLiteral("Listagem de Medidas");
    ReportBand &colunas = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(colunas);
    colunas.label(QStringLiteral("Produto"), {1, 1, 20, 4}).bold();
    colunas.label(QStringLiteral("Descrição"), {23, 1, 120, 4}).bold();
    colunas.label(QStringLiteral("Fator"), {145, 1, 25, 4}).bold().alignRight();
    DataBand &d = detail(&m_fonte, 5);
    d.band().field(QStringLiteral("UNIDADE"), {1, 0.5, 20, 4}).alignRight();
    d.band().field(QStringLiteral("NOME"), {23, 0.5, 120, 4});
    d.band().field(QStringLiteral("FATOR"), {145, 0.5, 25, 4}).alignRight();
    m_mobilia.Zebrado(d.band(), MobiliaRelatorio::CorZebrado::CorRelatorio1);
    m_mobilia.Rodape(QStringLiteral("ListaMedidas"), MobiliaRelatorio::CorRodape::CorRelatorio);
    beforePrint = [this](Report &) {
        m_mobilia.ReiniciaZebrado();
        IBQuery1.close();
        IBQuery1.open();
    };
    afterPrint = [this](Report &) { IBQuery1.close(); };
}
