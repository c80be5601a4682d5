#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

// Exact fixed-point number with four decimals held in 64 bits: the type of every amount,
// price and quantity (it maps NUMERIC/DECIMAL columns without going through double).
// Arithmetic rounds its four-decimal result with halves to even; explicit rounding to fewer
// decimals names its mode.
//
//   Decimal price = Decimal::parse(u"12,345").value();
//   Decimal total = (price * Decimal(3)).rounded(2, Decimal::Rounding::HalfEven);   // 37,04
class Decimal {
public:
    static constexpr int Scale = 4;
    static constexpr std::int64_t Factor = 10000;

    enum class Rounding { HalfEven, HalfAwayFromZero, TowardZero };

    constexpr Decimal() = default;
    constexpr Decimal(int value) : m_raw(std::int64_t(value) * Factor) {}
    constexpr Decimal(std::int64_t value) : m_raw(value * Factor) {}

    static constexpr Decimal fromRaw(std::int64_t raw) { Decimal d; d.m_raw = raw; return d; }
    // value * 10^-scale, as a Firebird NUMERIC holds it (scale is the number of decimals).
    static Decimal fromScaled(std::int64_t value, int scale, Rounding mode = Rounding::HalfEven);
    static Decimal fromDouble(double value, Rounding mode = Rounding::HalfEven);
    // Accepts "1234.56", "1234,56", "-0,5", "1.234,56" (a point followed by a comma is a
    // thousands separator), with blanks around; anything else gives nullopt.
    static std::optional<Decimal> parse(QStringView text);

    constexpr std::int64_t raw() const { return m_raw; }
    // The value scaled to `scale` decimals (for a NUMERIC parameter), rounded half even.
    std::int64_t toScaled(int scale) const;
    double toDouble() const { return double(m_raw) / double(Factor); }
    // Whole part, truncated toward zero.
    std::int64_t toInt64() const { return m_raw / Factor; }

    Decimal rounded(int decimals, Rounding mode) const;

    // "1234.5" — C-locale, no thousands separator, trailing zeros dropped (decimals < 0)
    // or exactly `decimals` digits.
    QString toString(int decimals = -1) const;
    // "1.234,56" — Brazilian display with thousands point and decimal comma.
    QString toBrString(int decimals = 2) const;

    bool isZero() const { return m_raw == 0; }
    Decimal abs() const { return fromRaw(m_raw < 0 ? -m_raw : m_raw); }

    friend constexpr Decimal operator+(Decimal a, Decimal b) { return fromRaw(a.m_raw + b.m_raw); }
    friend constexpr Decimal operator-(Decimal a, Decimal b) { return fromRaw(a.m_raw - b.m_raw); }
    friend constexpr Decimal operator-(Decimal a) { return fromRaw(-a.m_raw); }
    friend Decimal operator*(Decimal a, Decimal b);
    // Division by zero throws std::domain_error.
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal &operator+=(Decimal o) { m_raw += o.m_raw; return *this; }
    Decimal &operator-=(Decimal o) { m_raw -= o.m_raw; return *this; }
    Decimal &operator*=(Decimal o) { return *this = *this * o; }
    Decimal &operator/=(Decimal o) { return *this = *this / o; }

    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;
    friend constexpr bool operator==(Decimal a, Decimal b) = default;

private:
    std::int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Decimal)
