/*
 * Lays out a strip of product labels and feeds it from the ETIQUETA table. The constructor fixes
 * the query, the page and one detail band once; the two print hooks then open the rows as a run
 * starts and close them as it ends, so no rows stay open between runs.
 */
#include "labels/TRelatorioEtiqueta2.h"

#include "data/Field.h"

namespace {

// The label's texts were drawn in pixel sizes on a 96 dpi screen.
ReportFont arial(double pixels)
{
    ReportFont f;
    // A pixel here is 1/96 inch and a point 1/72, so 8 pixels become 6 points and 5 become 3.75.
    f.pointSize = pixels * 72.0 / 96.0;
    return f;
}

} // namespace

TRelatorioEtiqueta2::TRelatorioEtiqueta2(Transaction &tr) : Etiqueta(tr), m_fonte(Etiqueta)
{
    Etiqueta.setObjectName(QStringLiteral("Etiqueta"));
    Etiqueta.setSelectSql(QStringLiteral("SELECT * FROM ETIQUETA\nORDER BY INDICE DESC"));
    Etiqueta.setReadOnly(true);
    Etiqueta.addField(QStringLiteral("VALIDADE")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));

    title = QStringLiteral("Etiquetas");
    page.setCustomSize(120.1, 24.0);
    page.orientation = PageOrientation::Portrait;
    page.margins = QMarginsF(1.0, 1.0, 5.0, 1.0);
    page.columns = 3;
    page.columnOrder = ColumnOrder::Across;
    page.columnSpacing = 0;

    // The margins leave 120.1 - 1 - 5 = 114.1 across, about 38.03 per column, enough for the
    // widest item (33.87); 24 - 1 - 1 = 22 in height takes one band of 21.7.
    ReportBand &b = detail(&m_fonte, 21.7).band();
    b.barcode(BarcodeType::Code128A, QStringLiteral("CODIGO"), {1.06, 2.38, 32.01, 7.67}).stretched();
    b.field(QStringLiteral("PRODUTO"), {0, 10.32, 33.87, 6.88}).withFont(arial(5)).wrap(false);
    b.field(QStringLiteral("LOTE"), {0, 14.29, 31.75, 3.97}).withFont(arial(7));
    b.label(QStringLiteral("Val:"), {0.53, 16.14, 3.70, 2.91}).withFont(arial(8));
    b.field(QStringLiteral("VALIDADE"), {4.76, 16.40, 27.52, 2.91}).withFont(arial(8));

    // Read at each run: the table holds what the screen stored just before.
    beforePrint = [this](Report &) {
        Etiqueta.close();
        Etiqueta.open();
    };
    afterPrint = [this](Report &) { Etiqueta.close(); };
}
