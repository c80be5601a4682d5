/*
 * Sets an element's kind, rectangle and font; other members keep their defaults.
 */
#include "report/ReportElement.h"

ReportElement::ReportElement(ElementKind kind, const QRectF &rect, const ReportFont &font)
    : kind(kind), rect(rect), font(font)
{
}
