/*
 * Pins the freight apportionment arithmetic with decimals parsed from text, so no binary rounding
 * enters the comparison: one test sends whole lines through ValorComFrete, the other sends plain
 * values through Parcela.
 */
#include "reportkit/RateioFrete.h"

#include <gtest/gtest.h>

namespace {

Decimal d(const char *texto)
{
    return Decimal::parse(QString::fromLatin1(texto)).value();
}

TEST(RateioFrete, LineValueWithDiscountIpiAndFreightShare)
{
    // Second row traced: 4 x 1 x 25 = 100, less 10% is 90, plus 10% is 99; the share is 99 x 30 /
    // 300 = 9.90, so 108.90. The two 0.125 rows fix ties as rounding away from zero.
    const struct {
        const char *q, *f, *u, *desc, *ipi, *frete, *total, *esperado;
    } casos[] = {
        {"10", "1", "5", "0", "0", "10", "100", "55.00"},
        // discount before IPI, then the share of the freight on the taxed value
        {"4", "1", "25", "10", "10", "30", "300", "108.90"},
        {"3", "2", "1.2345", "10", "5", "0", "500", "7.00"},
        {"1", "1", "0.125", "0", "0", "0", "1", "0.13"},
        {"1", "1", "-0.125", "0", "0", "0", "1", "-0.13"},
        // an entry of total 0 shares nothing: the line keeps its own value
        {"2", "1", "10", "0", "0", "50", "0", "20.00"},
        {"0", "1", "10", "0", "0", "50", "0", "0.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.q << " x " << c.f << " x " << c.u << " -" << c.desc << "% +" << c.ipi
                                        << "% frete " << c.frete << " / " << c.total);
        const RateioFrete::Linha linha{d(c.q), d(c.f), d(c.u), d(c.desc), d(c.ipi)};
        EXPECT_EQ(RateioFrete::ValorComFrete(linha, d(c.frete), d(c.total)), d(c.esperado));
    }
}

TEST(RateioFrete, SharesOfAnEntryAddUpToItsFreight)
{
    const Decimal frete = d("100");
    const Decimal valores[] = {d("30"), d("50"), d("20")};
    Decimal total, soma;
    for (Decimal v : valores)
        total += v;
    for (Decimal v : valores)
        soma += RateioFrete::Parcela(v, frete, total);
    EXPECT_EQ(soma, frete);
    // A zero total has to give a zero share, since there is nothing to divide by.
    EXPECT_EQ(RateioFrete::Parcela(d("30"), frete, Decimal()), Decimal());
}

} // namespace
