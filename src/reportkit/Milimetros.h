#pragma once

#include <QRectF>

// Boxes of report bands, positioned in millimetres from the band's top-left corner.
namespace Milimetros {

// One text line high unless told otherwise.
inline QRectF r(double x, double y, double w, double h = 4)
{
    return {x, y, w, h};
}

} // namespace Milimetros
