/*
 * Checks Decimal, the fixed-point number, from parsing through rounding and arithmetic to
 * formatting. Most values are made by Decimal::parse from text, so a parsing error can also show
 * up in the other tests. Results are compared as raw integer units, as other Decimals or as
 * formatted text. The first four tests work at the default four decimals; the last two pass
 * MaxScale to parse and check how six-decimal values behave alone and mixed with four-decimal
 * ones.
 */
#include "data/Decimal.h"

#include <gtest/gtest.h>

namespace {

// One input text and the raw value expected from it, counted in ten-thousandths: 1234.56 is
// 12345600.
struct ParseCase {
    const char16_t *text;
    // Because of this marker, -0.0001, whose real raw value is -1, cannot be listed as a parsable
    // case.
    std::int64_t raw; // -1 marks "does not parse"
};

TEST(Decimal, ParsesPointCommaAndThousands)
{
    // When both separators appear, the last one is the decimal mark, so 1.234,56 and 1,234.56
    // agree. Spaces around the text and a leading sign are accepted. The fifth decimal rounds:
    // 0,00005 is half a unit and becomes 1, while 0,00004 drops to 0.
    const ParseCase cases[] = {
        {u"1234.56", 12345600}, {u"1234,56", 12345600}, {u"1.234,56", 12345600}, {u"1,234.56", 12345600},
        {u" -0,5 ", -5000},     {u"+3", 30000},         {u"0,00005", 1},         {u"0,00004", 0},
        {u"abc", -1},           {u"", -1},              {u"1,2x", -1},           {u"-", -1},
    };
    for (const ParseCase &c : cases) {
        auto d = Decimal::parse(QString::fromUtf16(c.text));
        // On an unexpected parse failure the fallback raw value -99, which no case expects, makes
        // the comparison fail instead of reading an empty optional.
        if (c.raw == -1)
            EXPECT_FALSE(d.has_value()) << QString::fromUtf16(c.text).toStdString();
        else
            EXPECT_EQ(d.value_or(Decimal::fromRaw(-99)).raw(), c.raw) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Decimal, RoundingModes)
{
    // The optional is dereferenced unchecked, so pass only text that parses.
    auto d = [](const char *s) { return *Decimal::parse(QString::fromLatin1(s)); };
    using R = Decimal::Rounding;
    // Both values are exact halves at the third decimal. HalfEven keeps 2.34 because 4 is even,
    // but moves 2.355 up to 2.36 because 5 is odd.
    EXPECT_EQ(d("2.345").rounded(2, R::HalfEven), d("2.34"));
    EXPECT_EQ(d("2.355").rounded(2, R::HalfEven), d("2.36"));
    EXPECT_EQ(d("2.345").rounded(2, R::HalfAwayFromZero), d("2.35"));
    // The sign decides the direction here: away from zero gives -2.35, where HalfEven below gives
    // -2.34.
    EXPECT_EQ(d("-2.345").rounded(2, R::HalfAwayFromZero), d("-2.35"));
    EXPECT_EQ(d("-2.345").rounded(2, R::HalfEven), d("-2.34"));
    EXPECT_EQ(d("2.349").rounded(2, R::TowardZero), d("2.34"));
    EXPECT_EQ(d("0.5").rounded(0, R::HalfEven), d("0"));
    EXPECT_EQ(d("1.5").rounded(0, R::HalfEven), d("2"));
}

TEST(Decimal, ArithmeticIsExact)
{
    auto d = [](const char *s) { return *Decimal::parse(QString::fromLatin1(s)); };
    Decimal sum;
    // Adding 0.1 ten times in binary floating point misses 1; here it is ten times 1000 units,
    // exactly 10000.
    for (int i = 0; i < 10; ++i)
        sum += d("0.1");
    EXPECT_EQ(sum, d("1"));
    EXPECT_EQ(d("12.345") * Decimal(3), d("37.035"));
    EXPECT_EQ(d("10") / Decimal(3), d("3.3333"));
    EXPECT_EQ(d("1") / d("-8"), d("-0.125"));
    // Parsing already rounds 0.00005 up to 0.0001. The product is then 0.00005 again, half a unit,
    // and multiplication sends it to the even neighbour, 0.
    EXPECT_EQ(d("0.00005") * d("0.5"), d("0")); // halves to even at the fourth decimal
    EXPECT_THROW(d("1") / Decimal(0), std::domain_error);
    // The ends of the 64-bit range must print in full. The magnitude of INT64_MIN does not fit in
    // an int64, so formatting cannot simply negate it.
    const Decimal max = Decimal::fromRaw(INT64_MAX);
    EXPECT_EQ(max.toString(), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(Decimal::fromRaw(INT64_MIN).toString(), QStringLiteral("-922337203685477.5808"));
}

TEST(Decimal, Formats)
{
    auto d = [](const char *s) { return *Decimal::parse(QString::fromLatin1(s)); };
    EXPECT_EQ(d("1234567.891").toBrString(2), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(d("-1234.5").toBrString(2), QStringLiteral("-1.234,50"));
    EXPECT_EQ(d("999").toBrString(0), QStringLiteral("999"));
    // The value rounds to zero while parsing, and zero must print without the minus sign.
    EXPECT_EQ(d("-0.00001").toString(), QStringLiteral("0"));
    EXPECT_EQ(d("12.5000").toString(), QStringLiteral("12.5"));
    EXPECT_EQ(d("12.5").toString(3), QStringLiteral("12.500"));
    // 123456 with six decimals is 0.123456, brought to the default four decimals as 0.1235.
    EXPECT_EQ(Decimal::fromScaled(123456, 6).toString(), QStringLiteral("0.1235"));
    EXPECT_EQ(d("0.12345").toScaled(2), 12);
}

// Unit prices keep six decimals; everything else keeps four, and mixing the two keeps six.
TEST(Decimal, SixDecimalValues)
{
    auto d6 = [](const char *s) { return *Decimal::parse(QString::fromLatin1(s), Decimal::MaxScale); };
    auto d = [](const char *s) { return *Decimal::parse(QString::fromLatin1(s)); };
    // Each row gives a value, its text and its scale. The scale does not fall below four in these
    // rows and grows to five or six only when needed. Division rounds half to even: 1.234567 / 2
    // is 0.6172835, which gives 0.617284.
    const struct {
        const char *caso;
        Decimal valor;
        const char *texto;
        int escala;
    } casos[] = {
        {"parsed with six", d6("1,234567"), "1.234567", 6},
        {"seventh decimal rounds half up", d6("0,1234565"), "0.123457", 6},
        {"ten decimals of an invoice", d6("0.1234567891"), "0.123457", 6},
        {"negative", d6("-0,0000005"), "-0.000001", 6},
        {"five decimals stay five", d6("2,12345"), "2.12345", 5},
        {"few decimals stay four", d6("1,5"), "1.5", 4},
        {"default parse keeps four", d("1,234567"), "1.2346", 4},
        {"NUMERIC(18,6)", Decimal::fromScaled(1234567, 6, 6), "1.234567", 6},
        {"NUMERIC(18,8) kept at six", Decimal::fromScaled(123456785, 8, 6), "1.234568", 6},
        {"NUMERIC(18,6) read as an amount", Decimal::fromScaled(1234567, 6), "1.2346", 4},
        {"NUMERIC(9,2)", Decimal::fromScaled(-150, 2, 6), "-1.5", 4},
        {"double", Decimal::fromDouble(1.234567, 6), "1.234567", 6},
        {"price times quantity", d6("1.234567") * d("3"), "3.703701", 6},
        {"price plus amount", d6("1.234567") + d("1.5"), "2.734567", 6},
        {"amount minus price", d("1.5") - d6("1.234567"), "0.265433", 6},
        {"price over factor, half even", d6("1.234567") / d("2"), "0.617284", 6},
        {"a four-decimal quotient stays four", d6("10") / d("3"), "3.3333", 4},
        {"price rounded to four", d6("1.234567").rounded(4, Decimal::Rounding::HalfEven), "1.2346", 4},
        {"price rounded to two", d6("1.234567").rounded(2, Decimal::Rounding::HalfEven), "1.23", 4},
        {"price rounded to five", d6("1.234565").rounded(5, Decimal::Rounding::HalfEven), "1.23456", 5},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(c.valor.toString(), QString::fromLatin1(c.texto)) << c.caso;
        // The text drops trailing zeros, so it cannot show the scale: 1.23 still reports four.
        EXPECT_EQ(c.valor.scale(), c.escala) << c.caso;
    }
}

TEST(Decimal, SixDecimalsCompareFormatAndScaleByValue)
{
    auto d6 = [](const char *s) { return *Decimal::parse(QString::fromLatin1(s), Decimal::MaxScale); };
    auto d = [](const char *s) { return *Decimal::parse(QString::fromLatin1(s)); };
    EXPECT_EQ(d6("1.500000"), d("1.5"));
    // Comparing raw units across scales would get this wrong, as 1234567 is greater than 12346.
    EXPECT_LT(d6("1.234567"), d("1.2346"));
    EXPECT_GT(d6("-1.234567"), d("-1.2346"));
    EXPECT_EQ(d6("1.234567").toScaled(4), 12346);
    EXPECT_EQ(d6("1.234567").toScaled(6), 1234567);
    EXPECT_EQ(d("1.5").toScaled(6), 1500000);
    EXPECT_EQ(d6("1234.567891").toBrString(6), QStringLiteral("1.234,567891"));
    EXPECT_EQ(d6("1234.567891").toBrString(4), QStringLiteral("1.234,5679"));
    EXPECT_EQ(d6("1.5").toString(6), QStringLiteral("1.500000"));
    EXPECT_EQ(d6("1.234567").toInt64(), 1);
    EXPECT_DOUBLE_EQ(d6("1.234567").toDouble(), 1.234567);
    EXPECT_EQ(d6("-1.234567").abs(), d6("1.234567"));
    // Six decimals leave 12 whole digits: a longer text does not parse, an amount that large
    // mixed with a price gives up the extra decimals instead of wrapping.
    EXPECT_TRUE(Decimal::parse(u"9223372036854.775807", Decimal::MaxScale).has_value());
    // At six decimals this needs 9223372036855000000 units, just above the int64 limit of
    // 9223372036854775807. With four decimals, as on the next line, it fits easily.
    EXPECT_FALSE(Decimal::parse(u"9223372036855", Decimal::MaxScale).has_value());
    EXPECT_TRUE(Decimal::parse(u"9223372036855").has_value());
    // At six decimals this amount would need 9e20 units, but at four it needs 9e18, which still
    // fits. The sum therefore loses its 0.000001, while the product keeps its whole-number growth
    // of 900000000.
    const Decimal grande = *Decimal::parse(u"900000000000000");
    EXPECT_EQ((grande + d6("0.000001")).toString(), QStringLiteral("900000000000000"));
    EXPECT_EQ((grande * d6("1.000001")).toString(), QStringLiteral("900000900000000"));
}

} // namespace
