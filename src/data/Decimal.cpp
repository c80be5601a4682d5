#include "data/Decimal.h"

#include <cmath>
#include <stdexcept>

namespace {

using i128 = __int128;

std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// num / den rounded by mode; den > 0.
i128 divRound(i128 num, i128 den, Decimal::Rounding mode)
{
    i128 q = num / den;
    i128 r = num % den;
    if (r == 0 || mode == Decimal::Rounding::TowardZero)
        return q;
    i128 twice = (r < 0 ? -r : r) * 2;
    bool up;
    if (twice > den)
        up = true;
    else if (twice < den)
        up = false;
    else
        up = mode == Decimal::Rounding::HalfAwayFromZero || (q % 2 != 0);
    if (up)
        q += num < 0 ? -1 : 1;
    return q;
}

} // namespace

Decimal Decimal::fromScaled(std::int64_t value, int scale, Rounding mode)
{
    if (scale == Scale)
        return fromRaw(value);
    if (scale < Scale)
        return fromRaw(value * pow10(Scale - scale));
    return fromRaw(std::int64_t(divRound(value, pow10(scale - Scale), mode)));
}

Decimal Decimal::fromDouble(double value, Rounding mode)
{
    double scaled = value * double(Factor);
    double r;
    switch (mode) {
    case Rounding::TowardZero: r = std::trunc(scaled); break;
    case Rounding::HalfAwayFromZero: r = std::round(scaled); break;
    default: r = std::nearbyint(scaled); break; // default FP environment rounds half to even
    }
    return fromRaw(std::int64_t(r));
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    qsizetype comma = t.lastIndexOf(u',');
    qsizetype point = t.lastIndexOf(u'.');
    QChar decimalSep;
    QChar thousandsSep;
    if (comma >= 0 && point >= 0) {
        decimalSep = comma > point ? u',' : u'.';
        thousandsSep = comma > point ? u'.' : u',';
    } else if (comma >= 0) {
        decimalSep = u',';
    } else {
        decimalSep = u'.';
    }
    i128 whole = 0;
    i128 frac = 0;
    int fracDigits = 0;
    bool seenSep = false;
    bool anyDigit = false;
    bool roundUp = false;
    for (QChar c : t) {
        if (c == decimalSep && !seenSep) {
            seenSep = true;
            continue;
        }
        if (!thousandsSep.isNull() && c == thousandsSep && !seenSep)
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        anyDigit = true;
        int d = c.unicode() - u'0';
        if (!seenSep) {
            whole = whole * 10 + d;
            if (whole > i128(INT64_MAX / Factor))
                return std::nullopt;
        } else if (fracDigits < Scale) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == Scale) {
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    for (int i = std::min(fracDigits, Scale); i < Scale; ++i)
        frac *= 10;
    i128 raw = whole * Factor + frac + (roundUp ? 1 : 0);
    return fromRaw(std::int64_t(negative ? -raw : raw));
}

std::int64_t Decimal::toScaled(int scale) const
{
    if (scale == Scale)
        return m_raw;
    if (scale > Scale)
        return m_raw * pow10(scale - Scale);
    return std::int64_t(divRound(m_raw, pow10(Scale - scale), Rounding::HalfEven));
}

Decimal Decimal::rounded(int decimals, Rounding mode) const
{
    if (decimals >= Scale)
        return *this;
    std::int64_t unit = pow10(Scale - decimals);
    return fromRaw(std::int64_t(divRound(m_raw, unit, mode) * unit));
}

QString Decimal::toString(int decimals) const
{
    std::int64_t raw = decimals >= 0 ? rounded(decimals, Rounding::HalfEven).m_raw : m_raw;
    bool negative = raw < 0;
    std::uint64_t a = negative ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
    QString result = QString::number(a / Factor);
    QString frac = QString::number(a % Factor).rightJustified(Scale, u'0');
    if (decimals < 0) {
        while (frac.endsWith(u'0'))
            frac.chop(1);
    } else {
        frac = frac.left(decimals);
    }
    if (!frac.isEmpty())
        result += u'.' + frac;
    if (negative && (a != 0))
        result.prepend(u'-');
    return result;
}

QString Decimal::toBrString(int decimals) const
{
    QString plain = toString(decimals);
    bool negative = plain.startsWith(u'-');
    if (negative)
        plain.remove(0, 1);
    qsizetype dot = plain.indexOf(u'.');
    QString whole = dot >= 0 ? plain.left(dot) : plain;
    QString frac = dot >= 0 ? plain.mid(dot + 1) : QString();
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    QString result = negative ? u'-' + whole : whole;
    if (!frac.isEmpty())
        result += u',' + frac;
    return result;
}

Decimal operator*(Decimal a, Decimal b)
{
    return Decimal::fromRaw(
        std::int64_t(divRound(i128(a.m_raw) * b.m_raw, Decimal::Factor, Decimal::Rounding::HalfEven)));
}

Decimal operator/(Decimal a, Decimal b)
{
    if (b.m_raw == 0)
        throw std::domain_error("Divisão por zero");
    i128 num = i128(a.m_raw) * Decimal::Factor;
    i128 den = b.m_raw;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return Decimal::fromRaw(std::int64_t(divRound(num, den, Decimal::Rounding::HalfEven)));
}
