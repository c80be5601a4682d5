// How many decimals a column of prices is shown with.

#include "data/CasasDecimais.h"

#include <gtest/gtest.h>

namespace {

// A column of prices takes the decimals its most precise value uses, within its bounds.
TEST(CasasDecimais, AColumnShowsTheDecimalsItsMostPreciseValueUses)
{
    struct Caso {
        std::vector<const char *> valores;
        int minimo, maximo;
        const char *formato;
    };
    const Caso casos[] = {
        {{"78", "12.5", "0.0855"}, 2, 6, "#,##0.0000"},
        {{"0.085", "0.08", "0.072"}, 2, 6, "#,##0.000"},
        {{"78", "12.5"}, 2, 6, "#,##0.00"},
        {{}, 2, 6, "#,##0.00"},
        {{"0.123456"}, 2, 6, "#,##0.000000"},
        {{"0.123456"}, 2, 4, "#,##0.0000"},
        {{"10", "-0.5"}, 0, 6, "#,##0.0"},
        {{"10"}, 0, 6, "#,##0"},
    };
    for (const Caso &c : casos) {
        std::vector<Decimal> v;
        for (const char *t : c.valores)
            v.push_back(*Decimal::parse(QString::fromLatin1(t), Decimal::MaxScale));
        EXPECT_EQ(FormatoDePrecos(v, c.minimo, c.maximo), QString::fromLatin1(c.formato)) << c.formato;
    }
    CasasDecimais variantes;
    for (const QVariant &v : {QVariant(), QVariant(0.0855), QVariant(QStringLiteral("x")), QVariant(3)})
        variantes.conta(v);
    EXPECT_EQ(variantes.formato(), QStringLiteral("#,##0.0000"));
}

} // namespace
