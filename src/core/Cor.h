#pragma once

#include <QString>
#include <QtGlobal>

// A colour as the company register and the stock register store it: the classic desktop
// colour integer 0x00BBGGRR (blue in the high byte), written as a colour name ("clRed",
// "clWindow"), a decimal number or "$BBGGRR". System colours ("clWindow", "clHighlight", or
// their numbers 0xFF0000nn) are resolved to the standard desktop scheme's values, so a Cor is
// always a plain colour. QtCore only: a window turns it into a QColor with red(), green(), blue().
//
//   Cor c = StringToColor(QStringLiteral("clRed"));   // c.bgr() == 0x0000FF
//   QColor q(c.red(), c.green(), c.blue());
class Cor {
public:
    constexpr Cor() = default;
    static constexpr Cor deBGR(quint32 bgr) { return Cor(bgr & 0xFFFFFFu); }
    static constexpr Cor deRGB(int r, int g, int b)
    {
        return Cor(quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16));
    }

    constexpr quint32 bgr() const { return m_bgr; }
    constexpr int red() const { return int(m_bgr & 0xFF); }
    constexpr int green() const { return int((m_bgr >> 8) & 0xFF); }
    constexpr int blue() const { return int((m_bgr >> 16) & 0xFF); }

    constexpr bool operator==(const Cor &o) const { return m_bgr == o.m_bgr; }
    constexpr bool operator!=(const Cor &o) const { return m_bgr != o.m_bgr; }

private:
    constexpr explicit Cor(quint32 bgr) : m_bgr(bgr) {}
    quint32 m_bgr = 0;
};

// The colour a text names: a colour name of the classic palette or system scheme, without
// regard to case; a whole number (decimal, "$" or "0x" hexadecimal, negative for system
// colours). Blanks around it are ignored. Throws DataError when the text is no colour.
Cor StringToColor(const QString &texto);

// The standard desktop scheme's value of a system colour (clHighlight is COLOR_HIGHLIGHT 13).
Cor CorDoSistema(int indice);
