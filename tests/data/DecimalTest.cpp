#include "data/Decimal.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char16_t *text;
    std::int64_t raw; // -1 marks "does not parse"
};

TEST(Decimal, ParsesPointCommaAndThousands)
{
    const ParseCase cases[] = {
        {u"1234.56", 12345600}, {u"1234,56", 12345600}, {u"1.234,56", 12345600}, {u"1,234.56", 12345600},
        {u" -0,5 ", -5000},     {u"+3", 30000},         {u"0,00005", 1},         {u"0,00004", 0},
        {u"abc", -1},           {u"", -1},              {u"1,2x", -1},           {u"-", -1},
    };
    for (const ParseCase &c : cases) {
        auto d = Decimal::parse(QString::fromUtf16(c.text));
        if (c.raw == -1)
            EXPECT_FALSE(d.has_value()) << QString::fromUtf16(c.text).toStdString();
        else
            EXPECT_EQ(d.value_or(Decimal::fromRaw(-99)).raw(), c.raw) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Decimal, RoundingModes)
{
    auto d = [](const char *s) { return *Decimal::parse(QString::fromLatin1(s)); };
    using R = Decimal::Rounding;
    EXPECT_EQ(d("2.345").rounded(2, R::HalfEven), d("2.34"));
    EXPECT_EQ(d("2.355").rounded(2, R::HalfEven), d("2.36"));
    EXPECT_EQ(d("2.345").rounded(2, R::HalfAwayFromZero), d("2.35"));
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
    for (int i = 0; i < 10; ++i)
        sum += d("0.1");
    EXPECT_EQ(sum, d("1"));
    EXPECT_EQ(d("12.345") * Decimal(3), d("37.035"));
    EXPECT_EQ(d("10") / Decimal(3), d("3.3333"));
    EXPECT_EQ(d("1") / d("-8"), d("-0.125"));
    EXPECT_EQ(d("0.00005") * d("0.5"), d("0")); // halves to even at the fourth decimal
    EXPECT_THROW(d("1") / Decimal(0), std::domain_error);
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
    EXPECT_EQ(d("-0.00001").toString(), QStringLiteral("0"));
    EXPECT_EQ(d("12.5000").toString(), QStringLiteral("12.5"));
    EXPECT_EQ(d("12.5").toString(3), QStringLiteral("12.500"));
    EXPECT_EQ(Decimal::fromScaled(123456, 6).toString(), QStringLiteral("0.1235"));
    EXPECT_EQ(d("0.12345").toScaled(2), 12);
}

} // namespace
