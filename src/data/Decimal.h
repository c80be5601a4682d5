#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

// Exact fixed-point number held in 64 bits: the type of every amount, price and quantity (it
// maps NUMERIC/DECIMAL columns without going through double). A value keeps four decimals, or
// up to six where it comes from a column or a text that has them: unit prices keep the six
// decimals electronic invoices give them. Addition and subtraction are exact; a product or
// quotient keeps as many decimals as the wider operand, its last one rounded half to even.
// Explicit rounding names its mode; rounding to four decimals or fewer gives a four-decimal value.
//
//   Decimal price = Decimal::parse(u"12,345").value();
//   Decimal total = (price * Decimal(3)).rounded(2, Decimal::Rounding::HalfEven);   // 37,04
//   Decimal unit = Decimal::parse(u"0,1234567", Decimal::MaxScale).value();       // 0,123457
class Decimal {
public:
    // The decimals every value keeps (amounts, quantities) and the most a value may keep.
    static constexpr int Scale = 4;
    static constexpr int MaxScale = 6;
    static constexpr std::int64_t Factor = 10000;

    enum class Rounding { HalfEven, HalfAwayFromZero, TowardZero };

    constexpr Decimal() = default;
    constexpr Decimal(int value) : m_raw(std::int64_t(value) * Factor) {}
    constexpr Decimal(std::int64_t value) : m_raw(value * Factor) {}

    // raw * 10^-Scale.
    static constexpr Decimal fromRaw(std::int64_t raw) { Decimal d; d.m_raw = raw; return d; }
    // value * 10^-scale, as a Firebird NUMERIC holds it (scale is the number of decimals), kept
    // with at most `decimals` decimals (at least Scale, at most MaxScale), rounded half even.
    static Decimal fromScaled(std::int64_t value, int scale, int decimals = Scale);
    static Decimal fromDouble(double value, int decimals = Scale);
    // Accepts "1234.56", "1234,56", "-0,5", "1.234,56" (a point followed by a comma is a
    // thousands separator), with blanks around; anything else gives nullopt. Digits beyond
    // `decimals` (at least Scale, at most MaxScale) round the last one kept half up.
    static std::optional<Decimal> parse(QStringView text, int decimals = Scale);

    // The held integer: the value times 10^scale().
    constexpr std::int64_t raw() const { return m_raw; }
    constexpr int scale() const { return m_scale; }
    // The value scaled to `scale` decimals (for a NUMERIC parameter), rounded half even.
    std::int64_t toScaled(int scale) const;
    double toDouble() const;
    // Whole part, truncated toward zero.
    std::int64_t toInt64() const;

    Decimal rounded(int decimals, Rounding mode) const;

    // "1234.5" — C-locale, no thousands separator, trailing zeros dropped (decimals < 0)
    // or exactly `decimals` digits.
    QString toString(int decimals = -1) const;
    // "1.234,56" — Brazilian display with thousands point and decimal comma.
    QString toBrString(int decimals = 2) const;

    bool isZero() const { return m_raw == 0; }
    Decimal abs() const;

    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a);
    friend Decimal operator*(Decimal a, Decimal b);
    // Division by zero throws std::domain_error.
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal &operator+=(Decimal o) { return *this = *this + o; }
    Decimal &operator-=(Decimal o) { return *this = *this - o; }
    Decimal &operator*=(Decimal o) { return *this = *this * o; }
    Decimal &operator/=(Decimal o) { return *this = *this / o; }

    // By value: 1.5 with four decimals equals 1.5 with six.
    friend std::strong_ordering operator<=>(Decimal a, Decimal b);
    friend bool operator==(Decimal a, Decimal b) { return (a <=> b) == 0; }

private:
    std::int64_t m_raw = 0;
    int m_scale = Scale;
};

Q_DECLARE_METATYPE(Decimal)
