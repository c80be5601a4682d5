#include "core/Cor.h"

#include "data/DbError.h"

#include <iterator>

namespace {

struct Rgb {
    int r, g, b;
};

// The standard scheme of the desktop the colour names come from, by system-colour index.
constexpr Rgb Sistema[] = {
    {200, 200, 200}, // 0  scroll bar
    {0, 0, 0},       // 1  background
    {153, 180, 209}, // 2  active caption
    {191, 205, 219}, // 3  inactive caption
    {240, 240, 240}, // 4  menu
    {255, 255, 255}, // 5  window
    {100, 100, 100}, // 6  window frame
    {0, 0, 0},       // 7  menu text
    {0, 0, 0},       // 8  window text
    {0, 0, 0},       // 9  caption text
    {180, 180, 180}, // 10 active border
    {244, 247, 252}, // 11 inactive border
    {171, 171, 171}, // 12 application workspace
    {0, 120, 215},   // 13 highlight
    {255, 255, 255}, // 14 highlight text
    {240, 240, 240}, // 15 button face
    {160, 160, 160}, // 16 button shadow
    {109, 109, 109}, // 17 grey text
    {0, 0, 0},       // 18 button text
    {0, 0, 0},       // 19 inactive caption text
    {255, 255, 255}, // 20 button highlight
    {105, 105, 105}, // 21 3D dark shadow
    {227, 227, 227}, // 22 3D light
    {0, 0, 0},       // 23 tooltip text
    {255, 255, 225}, // 24 tooltip background
    {0, 0, 0},       // 25 (unused)
    {0, 102, 204},   // 26 hot light
    {185, 209, 234}, // 27 gradient active caption
    {215, 228, 242}, // 28 gradient inactive caption
    {51, 153, 255},  // 29 menu highlight
    {240, 240, 240}, // 30 menu bar
};

struct Nome {
    const char *nome;
    bool sistema;
    quint32 valor; // 0x00BBGGRR, or the system-colour index
};

constexpr Nome Nomes[] = {
    {"clBlack", false, 0x000000},
    {"clMaroon", false, 0x000080},
    {"clGreen", false, 0x008000},
    {"clOlive", false, 0x008080},
    {"clNavy", false, 0x800000},
    {"clPurple", false, 0x800080},
    {"clTeal", false, 0x808000},
    {"clGray", false, 0x808080},
    {"clSilver", false, 0xC0C0C0},
    {"clRed", false, 0x0000FF},
    {"clLime", false, 0x00FF00},
    {"clYellow", false, 0x00FFFF},
    {"clBlue", false, 0xFF0000},
    {"clFuchsia", false, 0xFF00FF},
    {"clAqua", false, 0xFFFF00},
    {"clWhite", false, 0xFFFFFF},
    {"clMoneyGreen", false, 0xC0DCC0},
    {"clSkyBlue", false, 0xF0CAA6},
    {"clCream", false, 0xF0FBFF},
    {"clMedGray", false, 0xA4A0A0},
    {"clLtGray", false, 0xC0C0C0},
    {"clDkGray", false, 0x808080},
    {"clScrollBar", true, 0},
    {"clBackground", true, 1},
    {"clActiveCaption", true, 2},
    {"clInactiveCaption", true, 3},
    {"clMenu", true, 4},
    {"clWindow", true, 5},
    {"clWindowFrame", true, 6},
    {"clMenuText", true, 7},
    {"clWindowText", true, 8},
    {"clCaptionText", true, 9},
    {"clActiveBorder", true, 10},
    {"clInactiveBorder", true, 11},
    {"clAppWorkSpace", true, 12},
    {"clHighlight", true, 13},
    {"clHighlightText", true, 14},
    {"clBtnFace", true, 15},
    {"clBtnShadow", true, 16},
    {"clGrayText", true, 17},
    {"clBtnText", true, 18},
    {"clInactiveCaptionText", true, 19},
    {"clBtnHighlight", true, 20},
    {"cl3DDkShadow", true, 21},
    {"cl3DLight", true, 22},
    {"clInfoText", true, 23},
    {"clInfoBk", true, 24},
    {"clHotLight", true, 26},
    {"clGradientActiveCaption", true, 27},
    {"clGradientInactiveCaption", true, 28},
    {"clMenuHighlight", true, 29},
    {"clMenuBar", true, 30},
};

[[noreturn]] void naoECor(const QString &texto)
{
    throw DataError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
}

} // namespace

Cor CorDoSistema(int indice)
{
    if (indice < 0 || indice >= int(std::size(Sistema)))
        return Cor();
    const Rgb &c = Sistema[indice];
    return Cor::deRGB(c.r, c.g, c.b);
}

Cor StringToColor(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const Nome &n : Nomes) {
        if (t.compare(QLatin1String(n.nome), Qt::CaseInsensitive) == 0)
            return n.sistema ? CorDoSistema(int(n.valor)) : Cor::deBGR(n.valor);
    }

    bool ok = false;
    qint64 numero = 0;
    if (t.startsWith(u'$'))
        numero = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        numero = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("-$")))
        numero = -t.mid(2).toLongLong(&ok, 16);
    else
        numero = t.toLongLong(&ok, 10);
    if (!ok || numero < INT32_MIN || numero > UINT32_MAX)
        naoECor(texto);

    const quint32 valor = quint32(numero);
    if ((valor & 0xFF000000u) == 0xFF000000u) {
        const int indice = int(valor & 0xFFu);
        if (indice >= int(std::size(Sistema)))
            naoECor(texto);
        return CorDoSistema(indice);
    }
    // Anything above 24 bits (no colour, the default colour) cannot paint a grid.
    if (valor > 0xFFFFFFu)
        naoECor(texto);
    return Cor::deBGR(valor);
}
