/*
 * Prints ready-made text lines as a paged report: before each print the lines of Memo become rows
 * of an in-memory source, which the detail band prints one by one.
 */
#include "patientcare/TFicha_Gastos.h"

#include "report/DataBand.h"
#include "report/ReportElement.h"

TFicha_Gastos::TFicha_Gastos(TDados *dados) : m_linhas({QStringLiteral("LINHA")}), m_mobilia(*this, dados)
{
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(12, 10, 8, 10);
    const double w = page.contentRect().width();
    ReportBand &cab = pageHeader(0);
    cab.height = m_mobilia.BlocoEmpresa(cab, QStringLiteral("Ficha de Gastos")) + 2;
    ReportFont courier;
    courier.family = QStringLiteral("Courier New");
    courier.pointSize = 8;
    detail(&m_linhas, 3.4).band().field(QStringLiteral("LINHA"), {0, 0, w, 3.4}).withFont(courier);
    m_mobilia.Rodape(QStringLiteral("Ficha_Gastos"));
    beforePrint = [this](Report &) {
        // Without this a second print would repeat the earlier sheet before the new one.
        m_linhas.clear();
        for (const QString &l : Memo)
            m_linhas.addRow({l});
    };
}
