/*
 * Paints three small pictures with QPainter: a cake, a pair of lungs and a virus. Each function
 * takes the largest centred square of the target rectangle and measures everything in tenths of
 * its side, so the shapes and the line widths scale together. Later shapes cover earlier ones, so
 * the drawing order is part of the picture. The painter's state is saved first and restored at the
 * end, leaving the caller's pen, brush and hints unchanged.
 */
#include "patientcare/FigurasCenso.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace FigurasCenso {

namespace {

// The figures are drawn on a 10 by 10 grid centred in the target.
QRectF quadrado(const QRectF &r)
{
    // The shorter side decides, so the picture is never stretched: a 20 by 10 target gives a 10 by
    // 10 square starting 5 from the left edge.
    const double lado = std::min(r.width(), r.height());
    return QRectF(r.center().x() - lado / 2, r.center().y() - lado / 2, lado, lado);
}

} // namespace

void Bolo(QPainter &p, const QRectF &r)
{
    const QRectF q = quadrado(r);
    const double u = q.width() / 10;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 60, 20), u * 0.4));
    p.setBrush(QColor(240, 170, 190));
    p.drawRoundedRect(QRectF(q.left() + u, q.top() + 5 * u, 8 * u, 4 * u), u * 0.6, u * 0.6);
    p.setBrush(QColor(250, 240, 220));
    // Drawn over the top 1.2 units of the rounded body, so it must follow it.
    p.drawRect(QRectF(q.left() + u, q.top() + 5 * u, 8 * u, 1.2 * u));
    // The candle and the flame are filled without an outline; at one unit wide, the 0.4 unit pen
    // would take up much of the candle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 120, 200));
    p.drawRect(QRectF(q.left() + 4.5 * u, q.top() + 2.2 * u, u, 2.8 * u));
    p.setBrush(QColor(255, 150, 0));
    p.drawEllipse(QRectF(q.left() + 4.3 * u, q.top() + 0.4 * u, 1.4 * u, 1.8 * u));
    p.restore();
}

void Pulmao(QPainter &p, const QRectF &r)
{
    const QRectF q = quadrado(r);
    const double u = q.width() / 10;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 40, 60), u * 0.4));
    p.setBrush(QColor(235, 120, 140));
    // The two ellipses mirror each other around the middle at 5 units: 0.8 to 4.6 on the left and
    // 5.4 to 9.2 on the right.
    p.drawEllipse(QRectF(q.left() + 0.8 * u, q.top() + 2.5 * u, 3.8 * u, 7 * u));
    p.drawEllipse(QRectF(q.left() + 5.4 * u, q.top() + 2.5 * u, 3.8 * u, 7 * u));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 40, 60), u * 0.8, Qt::SolidLine, Qt::RoundCap));
    // The windpipe and its two branches meet at (5, 3.5), and the round caps close that joint.
    // They come after the ellipses so that the branch ends lie on top of the lungs.
    p.drawLine(QPointF(q.left() + 5 * u, q.top() + 0.5 * u), QPointF(q.left() + 5 * u, q.top() + 3.5 * u));
    p.drawLine(QPointF(q.left() + 5 * u, q.top() + 3.5 * u), QPointF(q.left() + 3.6 * u, q.top() + 4.8 * u));
    p.drawLine(QPointF(q.left() + 5 * u, q.top() + 3.5 * u), QPointF(q.left() + 6.4 * u, q.top() + 4.8 * u));
    p.restore();
}

void Virus(QPainter &p, const QRectF &r)
{
    const QRectF q = quadrado(r);
    const double u = q.width() / 10;
    const QPointF c = q.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor cor(200, 30, 30);
    p.setPen(QPen(cor, u * 0.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(cor);
    // Eight spikes, one every 45 degrees, each from 2.8 to 4.2 units from the centre with a knob
    // at its outer end.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const QPointF dentro(c.x() + std::cos(a) * 2.8 * u, c.y() + std::sin(a) * 2.8 * u);
        const QPointF fora(c.x() + std::cos(a) * 4.2 * u, c.y() + std::sin(a) * 4.2 * u);
        p.drawLine(dentro, fora);
        p.drawEllipse(fora, 0.7 * u, 0.7 * u);
    }
    p.setBrush(QColor(240, 90, 90));
    // The body comes last: its radius of 3 units hides the inner spike ends, which start at 2.8.
    p.drawEllipse(c, 3 * u, 3 * u);
    p.restore();
}

} // namespace FigurasCenso
