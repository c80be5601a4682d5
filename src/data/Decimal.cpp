/*
 * Exact decimal arithmetic on a 64-bit integer paired with the number of decimals it holds, four
 * to six. The operators align their operands in 128 bits and pass the result to make(), which
 * narrows it back to 64 bits. Values built from integers, doubles or text go through fromScaled(),
 * which picks the held scale. Integer divisions that must round share divRound(), while parse()
 * rounds by the first dropped digit. Text output works from the held integer, and toBrString()
 * only regroups what toString() gives.
 */
#include "data/Decimal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using i128 = __int128;

i128 pow10(int n)
{
    i128 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// num / den rounded by mode; den > 0.
i128 divRound(i128 num, i128 den, Decimal::Rounding mode)
{
    // Integer division truncates toward zero, so r takes the sign of num and rounding up below
    // means one step away from zero.
    i128 q = num / den;
    i128 r = num % den;
    if (r == 0 || mode == Decimal::Rounding::TowardZero)
        return q;
    // Doubling the remainder finds ties without fractions: 25 / 10 leaves 5, a tie, which HalfEven
    // keeps at 2, while 35 / 10 goes to 4.
    i128 twice = (r < 0 ? -r : r) * 2;
    bool up;
    if (twice > den)
        up = true;
    else if (twice < den)
        up = false;
    else
        up = mode == Decimal::Rounding::HalfAwayFromZero || (q % 2 != 0);
    // The sign comes from num because q may be 0: -7 / 10 truncates to 0 and must become -1.
    if (up)
        q += num < 0 ? -1 : 1;
    return q;
}

int clampScale(int decimals)
{
    return std::clamp(decimals, Decimal::Scale, Decimal::MaxScale);
}

bool fits(i128 v)
{
    return v >= i128(INT64_MIN) && v <= i128(INT64_MAX);
}

} // namespace

// raw * 10^-scale. A value too large for 64 bits at its scale gives up decimals, down to Scale,
// rather than wrap: an amount that large has no use for the sixth decimal of a unit price.
static Decimal make(i128 raw, int scale)
{
    while (!fits(raw) && scale > Decimal::Scale) {
        raw = divRound(raw, 10, Decimal::Rounding::HalfEven);
        --scale;
    }
    if (scale == Decimal::Scale)
        return Decimal::fromRaw(std::int64_t(raw));
    // The loop ended with raw fitting, so fromScaled() stores it as it is and does not call back
    // here.
    return Decimal::fromScaled(std::int64_t(raw), scale, scale);
}

Decimal Decimal::fromScaled(std::int64_t value, int scale, int decimals)
{
    const int keep = clampScale(decimals);
    // Short scales are padded and long ones cut: 2 becomes 4, 5 stays 5 when keep is 6, and 8
    // becomes keep.
    const int held = std::clamp(scale, Scale, keep);
    i128 raw = value;
    if (scale < held)
        raw *= pow10(held - scale);
    else if (scale > held)
        raw = divRound(raw, pow10(scale - held), Rounding::HalfEven);
    Decimal d;
    if (fits(raw)) {
        d.m_raw = std::int64_t(raw);
        d.m_scale = held;
        return d;
    }
    return make(raw, held);
}

Decimal Decimal::fromDouble(double value, int decimals)
{
    const int keep = clampScale(decimals);
    // The default floating-point environment rounds half to even.
    return fromScaled(std::int64_t(std::nearbyint(value * double(pow10(keep)))), keep, keep);
}

std::optional<Decimal> Decimal::parse(QStringView text, int decimals)
{
    const int keep = clampScale(decimals);
    const i128 factor = pow10(keep);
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
    // With both signs present the later one marks the decimals, so "1.234,56" and "1,234.56" read
    // alike. A lone point or comma is the decimal separator, and a second one of the same kind is
    // refused.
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
            // Checked at each digit, so whole * factor stays within 64 bits and a long text cannot
            // overflow whole.
            if (whole > i128(INT64_MAX) / factor)
                return std::nullopt;
        } else if (fracDigits < keep) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == keep) {
            // Only the first dropped digit decides; later ones must still be digits but change
            // nothing.
            roundUp = d >= 5;
            ++fracDigits;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    for (int i = std::min(fracDigits, keep); i < keep; ++i)
        frac *= 10;
    // The extra unit may carry into the whole part: "0,99995" at four decimals is 9999 + 1, or
    // 1.0000. The sign is applied afterwards, so halves move away from zero.
    i128 raw = whole * factor + frac + (roundUp ? 1 : 0);
    if (raw > i128(INT64_MAX))
        return std::nullopt;
    // Sixth decimals are kept only where the text has them, so "1,5" stays a four-decimal value.
    const int held = std::max(Scale, std::min(fracDigits, keep));
    // Exact, as only padding zeros go: "1,5" read with six decimals is 1500000 and becomes 15000.
    raw /= pow10(keep - held);
    return fromScaled(std::int64_t(negative ? -raw : raw), held, held);
}

std::int64_t Decimal::toScaled(int scale) const
{
    if (scale == m_scale)
        return m_raw;
    if (scale > m_scale)
        return std::int64_t(i128(m_raw) * pow10(scale - m_scale));
    return std::int64_t(divRound(m_raw, pow10(m_scale - scale), Rounding::HalfEven));
}

double Decimal::toDouble() const
{
    return double(m_raw) / double(pow10(m_scale));
}

std::int64_t Decimal::toInt64() const
{
    return std::int64_t(m_raw / pow10(m_scale));
}

Decimal Decimal::abs() const
{
    return m_raw < 0 ? -*this : *this;
}

Decimal Decimal::rounded(int decimals, Rounding mode) const
{
    if (decimals >= m_scale)
        return *this;
    const int held = std::max(decimals, int(Scale));
    const i128 unit = pow10(m_scale - decimals);
    // Multiplying back puts zeros in the dropped places: 12.3456 to two decimals is 123456 / 100,
    // rounded to 1235, then 123500.
    const i128 r = divRound(m_raw, unit, mode) * unit;
    return fromScaled(std::int64_t(r / pow10(m_scale - held)), held, held);
}

QString Decimal::toString(int decimals) const
{
    const Decimal v = decimals >= 0 ? rounded(decimals, Rounding::HalfEven) : *this;
    const std::int64_t raw = v.m_raw;
    const std::uint64_t factor = std::uint64_t(pow10(v.m_scale));
    bool negative = raw < 0;
    // Adding 1 before negating keeps the lowest 64-bit value, which has no positive counterpart,
    // from overflowing.
    std::uint64_t a = negative ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
    QString result = QString::number(a / factor);
    // Leading zeros must be restored: 12.05 leaves 500, which stands for "0500".
    QString frac = QString::number(a % factor).rightJustified(v.m_scale, u'0');
    if (decimals < 0) {
        while (frac.endsWith(u'0'))
            frac.chop(1);
    } else if (decimals <= frac.size()) {
        frac = frac.left(decimals);
    } else {
        frac = frac.leftJustified(decimals, u'0');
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
    // The sign is set aside so that grouping counts digits only; "-123456" would otherwise gain a
    // point right after the minus.
    bool negative = plain.startsWith(u'-');
    if (negative)
        plain.remove(0, 1);
    qsizetype dot = plain.indexOf(u'.');
    QString whole = dot >= 0 ? plain.left(dot) : plain;
    QString frac = dot >= 0 ? plain.mid(dot + 1) : QString();
    // Going from right to left keeps the positions still to come valid after each insertion.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    QString result = negative ? u'-' + whole : whole;
    if (!frac.isEmpty())
        result += u',' + frac;
    return result;
}

Decimal operator+(Decimal a, Decimal b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    return make(i128(a.m_raw) * pow10(s - a.m_scale) + i128(b.m_raw) * pow10(s - b.m_scale), s);
}

Decimal operator-(Decimal a, Decimal b)
{
    return a + -b;
}

Decimal operator-(Decimal a)
{
    return make(-i128(a.m_raw), a.m_scale);
}

Decimal operator*(Decimal a, Decimal b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    const i128 product = i128(a.m_raw) * b.m_raw; // at a.m_scale + b.m_scale decimals
    // 1.5 * 2.25 is 15000 * 22500 = 337500000 at eight decimals; dividing by 10^4 gives 33750, or
    // 3.375.
    return make(divRound(product, pow10(a.m_scale + b.m_scale - s), Decimal::Rounding::HalfEven), s);
}

Decimal operator/(Decimal a, Decimal b)
{
    if (b.m_raw == 0)
        throw std::domain_error("Divisão por zero");
    const int s = std::max(a.m_scale, b.m_scale);
    // a.raw * 10^-sa / (b.raw * 10^-sb) at s decimals = a.raw * 10^(s + sb - sa) / b.raw.
    i128 num = i128(a.m_raw) * pow10(s + b.m_scale - a.m_scale);
    i128 den = b.m_raw;
    // divRound() needs a positive divisor, so the sign moves to the numerator.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return make(divRound(num, den, Decimal::Rounding::HalfEven), s);
}

std::strong_ordering operator<=>(Decimal a, Decimal b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    const i128 x = i128(a.m_raw) * pow10(s - a.m_scale);
    const i128 y = i128(b.m_raw) * pow10(s - b.m_scale);
    return x <=> y;
}
