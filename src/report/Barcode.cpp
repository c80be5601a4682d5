#include "report/Barcode.h"

#include <QHash>

#include <zint.h>

#include <memory>

namespace Barcode {

namespace {

int symbology(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Code128: return BARCODE_CODE128;
    case BarcodeType::Code128A: return BARCODE_CODE128B;
    case BarcodeType::Code39: return BARCODE_CODE39;
    case BarcodeType::Interleaved2of5: return BARCODE_C25INTER;
    }
    return BARCODE_CODE128;
}

Symbol build(BarcodeType type, const QString &data)
{
    Symbol out;
    if (data.isEmpty())
        return out;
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
