// Code 128 symbols that must stay in code set A, checked against zint's own encoder: data that
// starts with a control character makes zint open and keep set A too, so both must draw the
// same bars.

#include "report/Barcode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The bars of the start character (the first three bars of the symbol).
std::vector<QRectF> inicio(const Barcode::Symbol &s)
{
    return {s.bars.begin(), s.bars.begin() + std::min<size_t>(3, s.bars.size())};
}

} // namespace

TEST(Barcode, Code128ANumbersOpenInSetA)
{
    const Barcode::Symbol conjuntoA = Barcode::encode(BarcodeType::Code128, QStringLiteral("\x01"));
    ASSERT_FALSE(conjuntoA.isEmpty());
    for (const char *numero : {"000123", "7", "20260310", "1234567890"}) {
        const Barcode::Symbol s = Barcode::encode(BarcodeType::Code128A, QString::fromLatin1(numero));
        ASSERT_FALSE(s.isEmpty()) << numero;
        EXPECT_EQ(inicio(s), inicio(conjuntoA)) << numero;
        // One symbol character per digit (set C would pair them): start, data, check, stop.
        EXPECT_EQ(s.bars.size(), 3 * (std::strlen(numero) + 2) + 4) << numero;
    }
}

TEST(Barcode, Code128AMatchesZintForEverySetACharacter)
{
    // Each of the 96 characters of set A between a control character and a letter; together
    // the check characters take every symbol value, 96 to 102 among them.
    for (char16_t c = 0; c < 96; ++c) {
        QString dados = QStringLiteral("\x01");
        dados += QChar(c);
        dados += u'X';
        const Barcode::Symbol nosso = Barcode::encode(BarcodeType::Code128A, dados);
        const Barcode::Symbol zint = Barcode::encode(BarcodeType::Code128, dados);
        ASSERT_FALSE(zint.isEmpty()) << int(c);
        EXPECT_EQ(nosso.size, zint.size) << int(c);
        EXPECT_EQ(nosso.bars, zint.bars) << int(c);
    }
}

TEST(Barcode, Code128ALowerCaseStillEncodes)
{
    // Lower case has no place in set A: the symbol comes from zint without set C.
    const Barcode::Symbol s = Barcode::encode(BarcodeType::Code128A, QStringLiteral("Lote a1"));
    EXPECT_FALSE(s.isEmpty());
    EXPECT_TRUE(s.error.isEmpty());
    EXPECT_TRUE(Barcode::encode(BarcodeType::Code128A, QString()).isEmpty());
}
