#pragma once

#include "report/ReportElement.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// Barcode symbols drawn by zint as vectors: the bars as rectangles in the symbol's own units
// (0..size), which the layout scales into the element.
namespace Barcode {

struct Symbol {
    QSizeF size;
    std::vector<QRectF> bars;
    // zint's message when the data cannot be encoded (the symbol is then empty).
    QString error;

    bool isEmpty() const { return bars.empty(); }
};

Symbol encode(BarcodeType type, const QString &data);

} // namespace Barcode
