/*
 * Checks exact rounding, products and weighted averages at a chosen number of decimal places, and
 * how a stock's setting text turns into a number of places and a quantity mask. Both tests walk a
 * table of cases. In the first the results are computed while the table is built, so its loop only
 * compares them; in the second the calls are made inside the loop.
 */
#include "stockreports/CasaDecimal.h"

#include <gtest/gtest.h>

namespace {

// The text must be a well-formed number, since the parse result is unwrapped with no fallback.
Decimal d(const char *texto) { return Decimal::parse(QString::fromLatin1(texto)).value(); }

struct Caso {
    const char *conta;
    int casas;
    Decimal obtido;
    const char *esperado;
};

TEST(CasaDecimal, RoundsOnceWithHalvesToEven)
{
    // The average weighs each price by its quantity: (10 x 3 + 6 x 2) / 16 = 2.625. That is a tie
    // at two places and goes to the even 2.62, stays whole at three, and gives 3 at none.
    const Caso casos[] = {
        {"2.625 to 2", 2, CasaDecimal(2).arredonda(d("2.625")), "2.62"},
        {"2.635 to 2", 2, CasaDecimal(2).arredonda(d("2.635")), "2.64"},
        {"2.6251 to 2", 2, CasaDecimal(2).arredonda(d("2.6251")), "2.63"},
        {"-2.625 to 2", 2, CasaDecimal(2).arredonda(d("-2.625")), "-2.62"},
        {"2.5 to 0", 0, CasaDecimal(0).arredonda(d("2.5")), "2"},
        {"1.5 to 0", 0, CasaDecimal(0).arredonda(d("1.5")), "2"},
        {"16 x 2.62", 2, CasaDecimal(2).multiplica(d("16"), d("2.62")), "41.92"},
        {"3 x 0.3333", 2, CasaDecimal(2).multiplica(d("3"), d("0.3333")), "1"},
        // 2.6250249: cut to four decimals first it would be 2.6250 and then 2.62.
        {"0.5001 x 5.249", 2, CasaDecimal(2).multiplica(d("0.5001"), d("5.249")), "2.63"},
        {"average 10 at 3 with 6 at 2", 2, CasaDecimal(2).media(d("10"), d("3"), d("6"), d("2")), "2.62"},
        {"average at 3 decimals", 3, CasaDecimal(3).media(d("10"), d("3"), d("6"), d("2")), "2.625"},
        {"average at 0 decimals", 0, CasaDecimal(0).media(d("10"), d("3"), d("6"), d("2")), "3"},
        // 10.5002 / 4 = 2.62505: rounded at four decimals first it would fall to 2.62.
        {"average just above a half", 2, CasaDecimal(2).media(d("3"), d("2.6251"), d("1"), d("2.6249")), "2.63"},
        {"average of nothing", 2, CasaDecimal(2).media(d("0"), d("3"), d("0"), d("2")), "0"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.obtido.toString(), QString::fromLatin1(c.esperado)) << c.conta;
}

TEST(CasaDecimal, PlacesOfAStockAndTheLedgerMask)
{
    // The two results part ways on odd input: "7" is held to four places and "x" counts as none,
    // yet both get an empty mask. A null or empty setting still gets the mask with one optional
    // digit.
    const struct {
        QVariant coluna;
        int casas;
        const char *mascara;
    } casos[] = {
        {QVariant(), 0, "#,##0.#"},
        {QString(), 0, "#,##0.#"},
        {QStringLiteral("0"), 0, "#,##0.#"},
        {QStringLiteral("1"), 1, "#,##0.#"},
        {QStringLiteral("2"), 2, "#,##0.##"},
        {QStringLiteral(" 3"), 3, "#,##0.###"},
        {QStringLiteral("7"), 4, ""},
        {QStringLiteral("x"), 0, ""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(CasaDecimal::doEstoque(c.coluna).casas(), c.casas) << c.coluna.toString().toStdString();
        EXPECT_EQ(CasaDecimal::formatoQuantidade(c.coluna.toString()), QString::fromLatin1(c.mascara))
            << c.coluna.toString().toStdString();
    }
}

} // namespace
