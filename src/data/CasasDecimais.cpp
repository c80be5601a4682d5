/*
 * Finds how many decimals a price column needs by counting those each value uses, and turns the
 * highest count, kept within bounds, into one display format.
 */
#include "data/CasasDecimais.h"

#include "data/FieldType.h"

#include <algorithm>

int CasasDecimais::usadas(const Decimal &v)
{
    std::int64_t raw = v.raw();
    int casas = v.scale();
    // Trailing zeros are dropped one at a time: 0,0850 with raw 850 at scale 4 becomes 85 at scale
    // 3, and zero ends at scale 0.
    while (casas > 0 && raw % 10 == 0) {
        raw /= 10;
        --casas;
    }
    return casas;
}

void CasasDecimais::conta(const Decimal &v)
{
    // The count only grows, and std::clamp needs m_minimo <= m_maximo.
    m_casas = std::clamp(std::max(m_casas, usadas(v)), m_minimo, m_maximo);
}

void CasasDecimais::conta(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return;
    try {
        conta(Convert::toDecimal(v, m_maximo));
    } catch (const std::exception &) {
    }
}

QString CasasDecimais::formato() const
{
    return m_casas > 0 ? QStringLiteral("#,##0.") + QString(m_casas, u'0') : QStringLiteral("#,##0");
}

QString FormatoDePrecos(const std::vector<Decimal> &valores, int minimo, int maximo)
{
    CasasDecimais c(minimo, maximo);
    for (const Decimal &v : valores)
        c.conta(v);
    return c.formato();
}
