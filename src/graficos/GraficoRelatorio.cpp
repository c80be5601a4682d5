#include "graficos/GraficoRelatorio.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>

namespace GraficoRelatorio {

QPicture Desenha(QChart &grafico, const QSizeF &tamanhoMm)
{
    // Laid out at screen density, so the chart's fonts and margins keep the proportions they
    // have in a window; the engine scales the picture to the element.
    constexpr double PontosPorMm = 96.0 / 25.4;
    const QRectF area(0, 0, tamanhoMm.width() * PontosPorMm, tamanhoMm.height() * PontosPorMm);

    grafico.setAnimationOptions(QChart::NoAnimation);
    QGraphicsScene cena;
    cena.addItem(&grafico);
    grafico.setGeometry(area);
    cena.setSceneRect(area);

    QPicture desenho;
    {
        QPainter p(&desenho);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        cena.render(&p, area, area);
    }
    // The whole element, not only what was drawn: an empty corner keeps its place.
    desenho.setBoundingRect(area.toAlignedRect());
    cena.removeItem(&grafico);
    return desenho;
}

} // namespace GraficoRelatorio
