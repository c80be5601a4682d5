#include "graficos/GraficoRelatorio.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>

namespace GraficoRelatorio {

DrawingFunction Desenho(std::shared_ptr<QChart> grafico)
{
    grafico->setAnimationOptions(QChart::NoAnimation);
    return [grafico](QPainter &p, const QRectF &alvo) {
        // Laid out at screen density, so the fonts and margins keep their window proportions
        // whatever the resolution of the page.
        const double dpi = p.device() ? p.device()->logicalDpiX() : 96.0;
        const double fator = 96.0 / (dpi > 0 ? dpi : 96.0);
        const QRectF area(0, 0, alvo.width() * fator, alvo.height() * fator);

        QGraphicsScene cena;
        cena.addItem(grafico.get());
        grafico->setGeometry(area);
        cena.setSceneRect(area);
        // The chart places its axes, series and legend on a posted layout request; a window
        // would run it before painting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        p.setRenderHint(QPainter::Antialiasing);
        cena.render(&p, alvo, area);
        cena.removeItem(grafico.get());
    };
}

} // namespace GraficoRelatorio
