#pragma once

#include <QString>

class QFont;

// A font as a report declares it: family, size in points and style. "Arial" and "Courier New"
// are served by the metric-compatible Liberation fonts through fontconfig.
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // The font for painting and measuring, without hinting so that its metrics scale
    // linearly from the layout's reference resolution to any device.
    QFont toQFont() const;

    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};
