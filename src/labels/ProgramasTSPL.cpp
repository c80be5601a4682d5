/*
 * Writes the TSPL commands for one printed row, beginning with the page setup and then placing up
 * to three labels side by side. It keeps no position between calls, so printing a whole list means
 * calling it with `inicio` raised by three each time.
 */
#include "labels/ProgramasTSPL.h"

namespace {

QString aspas(const QString &s)
{
    return u'"' + s + u'"';
}

} // namespace

QStringList ProgramaQuirsel(const ListaEtiquetas &l, int inicio, const AjustesTSPL &a)
{
    static const int x[3] = {20, 290, 560};
    QStringList s{QStringLiteral("SIZE %1 mm, %2 mm").arg(a.largura).arg(a.altura),
                  QStringLiteral("GAP %1mm, 0").arg(a.gap), QStringLiteral("DIRECTION %1").arg(a.direcao),
                  QStringLiteral("REFERENCE 0, %1").arg(a.referencia), QStringLiteral("CLS")};
    // The shared tail of the TEXT commands, from the comma after the vertical position to the one
    // before the data: TEXT 20,70,"1",0,1,1,"Codigo:00012".
    const QString fonte = QStringLiteral(",") + aspas(QStringLiteral("1")) + QStringLiteral(",0,1,1,");
    // With 8 labels and `inicio` 6, only the columns at 20 and 290 are filled. An `inicio` at or
    // past the total gives the page setup alone.
    for (int col = 0; col < 3 && inicio + col < l.total; ++col) {
        const int k = inicio + col;
        const QString xs = QString::number(x[col]);
        const QString &c = l.codigo[k];
        s << QStringLiteral("BARCODE ") + xs + u',' + QStringLiteral("0,") + aspas(QStringLiteral("128"))
                 + QStringLiteral(",45,1,0,2,2,") + aspas(c)
          << QStringLiteral("TEXT ") + xs + QStringLiteral(",70") + fonte + aspas(QStringLiteral("Codigo:") + c)
          << QStringLiteral("TEXT ") + xs + QStringLiteral(",85") + fonte + aspas(TextoFixo(l.nome[k], 25))
          << QStringLiteral("TEXT ") + xs + QStringLiteral(",100") + fonte + aspas(QStringLiteral("Lote:") + l.lote[k])
          << QStringLiteral("TEXT ") + xs + QStringLiteral(",115") + fonte + aspas(QStringLiteral("Venc:") + l.validade[k]);
    }
    return s;
}
