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

CasaDecimal CasaDecimal::dinheiro() const { return CasaDecimal(std::max(m_casas, 2)); }

Decimal CasaDecimal::arredonda(Decimal valor) const
{
    return arredondaEscala(valor.raw(), valor.scale(), m_casas);
}

Decimal CasaDecimal::multiplica(Decimal a, Decimal b) const
{
    return arredondaEscala(Largo(a.raw()) * b.raw(), a.scale() + b.scale(), m_casas);
}

Decimal CasaDecimal::media(Decimal q1, Decimal v1, Decimal q2, Decimal v2) const
{
    // Everything at the widest scale s: num is then at 2s decimals and den at s, so the
    // quotient at `casas` decimals is num × 10^casas / (den × 10^s).
    const int s = std::max({q1.scale(), q2.scale(), v1.scale(), v2.scale()});
    auto em = [s](Decimal d) { return Largo(d.raw()) * potencia10(s - d.scale()); };
    const Largo den = em(q1) + em(q2);
    if (den == 0)
        return {};
    const Largo num = em(q1) * em(v1) + em(q2) * em(v2);
    const Largo inteiro = divideParaPar(num * potencia10(m_casas), den * potencia10(s));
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
