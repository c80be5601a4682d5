#pragma once

#include <QColor>

// Colours as the database and the report designs store them: an integer in the classic
// Windows layout $00BBGGRR (the company's report colours, the zebra colour 16767927).
namespace ReportColor {

inline QColor fromTColor(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace ReportColor
