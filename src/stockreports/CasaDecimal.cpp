#include "stockreports/CasaDecimal.h"

#include <algorithm>

namespace {

using Largo = __int128;

Largo potencia10(int n)
{
    Largo p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// num / den rounded to a whole number, halves to even.
Largo divideParaPar(Largo num, Largo den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Largo q = num / den;
    Largo r = num % den;
    if (r < 0) {
        --q;
        r += den;
    }
    const Largo dobro = r * 2;
    if (dobro > den || (dobro == den && (q % 2 != 0)))
        ++q;
    return q;
}

// A value held at `escala` decimals as a Decimal rounded to `casas` decimals.
Decimal arredondaEscala(Largo valor, int escala, int casas)
{
    const Largo inteiro = divideParaPar(valor, potencia10(escala - casas));
    return Decimal::fromRaw(std::int64_t(inteiro * potencia10(Decimal::Scale - casas)));
}

} // namespace

CasaDecimal::CasaDecimal(int casas) : m_casas(std::clamp(casas, 0, Decimal::Scale)) {}

CasaDecimal CasaDecimal::doEstoque(const QVariant &valor)
{
    bool ok = false;
    const int n = valor.toString().trimmed().toInt(&ok);
    return CasaDecimal(ok ? std::abs(n) : 0);
}

Decimal CasaDecimal::arredonda(Decimal valor) const
{
    return arredondaEscala(valor.raw(), Decimal::Scale, m_casas);
}

Decimal CasaDecimal::multiplica(Decimal a, Decimal b) const
{
    return arredondaEscala(Largo(a.raw()) * b.raw(), 2 * Decimal::Scale, m_casas);
}

Decimal CasaDecimal::media(Decimal q1, Decimal v1, Decimal q2, Decimal v2) const
{
    const Largo den = Largo(q1.raw()) + q2.raw();
    if (den == 0)
        return {};
    const Largo num = Largo(q1.raw()) * v1.raw() + Largo(q2.raw()) * v2.raw();
    // num is at eight decimals and den at four: the quotient at `casas` decimals is
    // num × 10^casas / (den × 10^4).
    const Largo inteiro = divideParaPar(num * potencia10(m_casas), den * potencia10(Decimal::Scale));
    return Decimal::fromRaw(std::int64_t(inteiro * potencia10(Decimal::Scale - m_casas)));
}

QString CasaDecimal::formatoQuantidade(const QString &casaDecimal)
{
    const QString c = casaDecimal.trimmed();
    if (c.isEmpty() || c == u"0" || c == u"1")
        return QStringLiteral("#,##0.#");
    if (c == u"2")
        return QStringLiteral("#,##0.##");
    if (c == u"3")
        return QStringLiteral("#,##0.###");
    return {};
}
