#pragma once

#include <QRectF>

class QPainter;

// The small pictures of the inpatient list's rows, drawn into the element's rectangle so they
// stay sharp at any zoom and in the PDF: a birthday cake, lungs (suspected respiratory
// infection) and a virus (confirmed infection).
namespace FigurasCenso {

void Bolo(QPainter &p, const QRectF &r);
void Pulmao(QPainter &p, const QRectF &r);
void Virus(QPainter &p, const QRectF &r);

} // namespace FigurasCenso
