/*
 * Prints the bed identification label as a two-column A4 sheet. The constructor builds the whole
 * layout; the caller then sets the public strings, which the band reads back at print time. The
 * query supplies rows only for their number, and no column of CID is printed.
 */
#include "patientcare/TEtiquetaUTI.h"

#include "report/ReportElement.h"

TEtiquetaUTI::TEtiquetaUTI(Transaction &fatura) : m_repete(fatura), m_fonte(m_repete)
{
    title = QStringLiteral("Etiqueta de Identificação");
    m_repete.setSelectSql(QStringLiteral("select first 8 cid10 from CID"));
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(8, 10, 8, 10);
    page.columns = 2;
    page.columnOrder = ColumnOrder::Across;
    page.columnSpacing = 6;
    const double largura = page.columnWidth();
    ReportBand &b = detail(&m_fonte, 66).band();
    const auto texto = [this](QString TEtiquetaUTI::*membro) {
        return [this, membro](const PrintContext &) -> QVariant { return this->*membro; };
    };
    // The label twice, one above the other, as the sheet is cut.
    for (double topo : {1.0, 33.0}) {
        const std::pair<const char *, QString TEtiquetaUTI::*> linhas[] = {
            {"Nome:", &TEtiquetaUTI::Nome}, {"Leito:", &TEtiquetaUTI::Leito}, {"Data:", &TEtiquetaUTI::Data},
            {"Convênio:", &TEtiquetaUTI::Convenio},
            {"CPS:", topo < 2 ? &TEtiquetaUTI::CPS : &TEtiquetaUTI::CPS2}};
        double y = topo;
        for (const auto &[rotulo, membro] : linhas) {
            b.label(QString::fromUtf8(rotulo), {0, y, 18, 5}).bold();
            b.expression(texto(membro), {18, y, largura - 18, 5});
            y += 6;
        }
    }
    afterPrint = [this](Report &) { m_repete.close(); };
}
