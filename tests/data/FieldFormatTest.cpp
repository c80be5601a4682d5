// Display formats of numbers: "0" decimals always written, "#" decimals only when not zero.

#include "data/Decimal.h"
#include "data/Field.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldFormat, OptionalDecimalsAreDroppedWhenZero)
{
    struct Caso {
        const char *formato;
        const char *valor;
        const char *esperado;
    };
    for (const Caso &c : {Caso{"#,##0.00", "1234.5", "1.234,50"}, Caso{"#,##0.###", "1234.5", "1.234,5"},
                          Caso{"#,##0.###", "1234", "1.234"}, Caso{"#,##0.0#", "3", "3,0"},
                          Caso{"#,##0.0#", "3.25", "3,25"}, Caso{"#,##0.##", "0", "0"},
                          Caso{"#,##0.####", "-2.1", "-2,1"}, Caso{"0.00 %", "20", "20,00 %"},
                          Caso{"#,##0.# un", "1.5", "1,5 un"}, Caso{"#,##0", "1234.5", "1.234"}}) {
        SCOPED_TRACE(c.formato);
        EXPECT_EQ(Field::formatValue(QVariant::fromValue(*Decimal::parse(QString::fromLatin1(c.valor))), FieldType::Numeric,
                                     QString::fromLatin1(c.formato)),
                  QString::fromUtf8(c.esperado));
    }
}

// A unit price kept in a double shows its fifth and sixth decimals when the format asks.
TEST(FieldFormat, SixDecimalFormatsShowWhatADoubleHolds)
{
    EXPECT_EQ(Field::formatValue(0.085123, FieldType::Float, QStringLiteral("#,##0.000000")), QStringLiteral("0,085123"));
    EXPECT_EQ(Field::formatValue(0.085, FieldType::Float, QStringLiteral("#,##0.000")), QStringLiteral("0,085"));
    EXPECT_EQ(Field::formatValue(0.085, FieldType::Float, QStringLiteral("#,##0.00")), QStringLiteral("0,08"));
}

} // namespace
