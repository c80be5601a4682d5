#include "report/Barcode.h"

#include <QHash>

#include <zint.h>

#include <memory>
#include <optional>

namespace Barcode {

namespace {

int symbology(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Code128: return BARCODE_CODE128;
    // Only data set A cannot hold (lower case, characters past DEL) reaches zint under this
    // type; the subset without set C keeps it closest to what was asked.
    case BarcodeType::Code128A: return BARCODE_CODE128B;
    case BarcodeType::Code39: return BARCODE_CODE39;
    case BarcodeType::Interleaved2of5: return BARCODE_C25INTER;
    }
    return BARCODE_CODE128;
}

// Bar and space widths, in modules, of the Code 128 symbol values 0 to 105 and of the stop.
// zint chooses its code sets itself, so a symbol that must stay in set A is built here.
constexpr const char *Padroes[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232",
};
constexpr const char *Parada = "2331112";
constexpr int InicioA = 103;
// zint's vector units: two per module, bars 50 modules high.
constexpr double Unidade = 2;
constexpr double Altura = 100;

// Set A holds the control characters (values 64 to 95) and ASCII 32 to 95 (values 0 to 63).
std::optional<std::vector<int>> valoresConjuntoA(const QString &data)
{
    std::vector<int> valores;
    valores.reserve(size_t(data.size()));
    for (QChar c : data) {
        const char16_t u = c.unicode();
        if (u < 32)
            valores.push_back(u + 64);
        else if (u <= 95)
            valores.push_back(u - 32);
        else
            return std::nullopt;
    }
    return valores;
}

Symbol conjuntoA(const std::vector<int> &valores)
{
    std::vector<const char *> padroes{Padroes[InicioA]};
    int soma = InicioA;
    for (size_t i = 0; i < valores.size(); ++i) {
        padroes.push_back(Padroes[valores[i]]);
        soma += valores[i] * int(i + 1);
    }
    padroes.push_back(Padroes[soma % 103]);
    padroes.push_back(Parada);
    Symbol out;
    double x = 0;
    for (const char *p : padroes)
        for (int i = 0; p[i]; ++i) {
            const double largura = (p[i] - '0') * Unidade;
            if (i % 2 == 0)
                out.bars.emplace_back(x, 0, largura, Altura);
            x += largura;
        }
    out.size = QSizeF(x, Altura);
    return out;
}

Symbol build(BarcodeType type, const QString &data)
{
    Symbol out;
    if (data.isEmpty())
        return out;
    if (type == BarcodeType::Code128A)
        if (const auto valores = valoresConjuntoA(data))
            return conjuntoA(*valores);
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym)
        return out;
    sym->symbology = symbology(type);
    sym->show_hrt = 0;
    sym->input_mode = UNICODE_MODE;
    QByteArray bytes = data.toUtf8();
    int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                               int(bytes.size()), 0);
    if (rc >= ZINT_ERROR || !sym->vector) {
        out.error = QString::fromUtf8(sym->errtxt);
        return out;
    }
    const zint_vector *v = sym->vector;
    out.size = QSizeF(v->width, v->height);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        out.bars.emplace_back(r->x, r->y, r->width, r->height);
    return out;
}

} // namespace

Symbol encode(BarcodeType type, const QString &data)
{
    // Page headers repeat the same symbol on every page.
    static QHash<QString, Symbol> cache;
    QString key = QString::number(int(type)) + u'|' + data;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 512)
        cache.clear();
    Symbol s = build(type, data);
    cache.insert(key, s);
    return s;
}

} // namespace Barcode
