/*
 * Builds the page layout once in the constructor and fills its one-column row source from Lista
 * just before each output.
 */
#include "patientcare/TRelAuditoria.h"

#include "report/DataBand.h"
#include "report/ReportElement.h"

TRelAuditoria::TRelAuditoria(TDados *dados) : m_linhas({QStringLiteral("LINHA")}), m_mobilia(*this, dados)
{
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(10, 10, 4, 12);
    m_mobilia.Titulo(QStringLiteral("Resumo de Consumo"), MobiliaRelatorio::LinhaData::Nenhuma);
    ReportFont courier;
    courier.family = QStringLiteral("Courier New");
    courier.pointSize = 9;
    detail(&m_linhas, 3.8).band().field(QStringLiteral("LINHA"), {0, 0, page.contentRect().width(), 3.8}).withFont(courier);
    m_mobilia.Rodape(QStringLiteral("RelAuditoria"), MobiliaRelatorio::CorRodape::CorRelatorio);
    // Lista may be filled after construction, since it is read only here; clearing first keeps a
    // second output from repeating the earlier lines.
    beforePrint = [this](Report &) {
        m_linhas.clear();
        for (const QString &l : Lista)
            m_linhas.addRow({l});
    };
}
