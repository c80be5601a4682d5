/*
 * Checks how ValorPorExtenso spells an amount in Portuguese words, with the singular and plural
 * currency names passed in by the caller. The amount is rounded to cents first; the range check
 * and the choice of words both work on the rounded figure. Amounts below zero or from one thousand
 * million up throw DataError.
 */
#include "core/FuncoesExtenso.h"

#include "data/DbError.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Amounts start as text so that they reach Decimal exactly. The double nearest to 1.005 lies just
// below it and could round to 1.00 where the table expects one cent.
Decimal valor(QStringView texto)
{
    return Decimal::parse(texto).value();
}

TEST(ValorPorExtenso, EmReais)
{
    // Every word keeps its blank: a whole amount ends in the blank of "REAIS ", and the cents
    // follow that blank with " E ".
    const struct {
        QString valor;
        // The "E" between millions and thousands depends on the thousands: 1, 100 and 200 take it,
        // 250 and 999 do not. Between thousands and units it stands in every case here. "DE" comes
        // only when nothing follows the millions.
        QString extenso;
    } casos[] = {
        {u"0"_s, u""_s},
        {u"0.01"_s, u"UM CENTAVO"_s},
        {u"0.50"_s, u"CINQUENTA CENTAVOS"_s},
        {u"1"_s, u"UM REAL "_s},
        {u"1.50"_s, u"UM REAL  E CINQUENTA CENTAVOS"_s},
        {u"2"_s, u"DOIS REAIS "_s},
        {u"15"_s, u"QUINZE REAIS "_s},
        {u"21"_s, u"VINTE E UM REAIS "_s},
        {u"100"_s, u"CEM REAIS "_s},
        {u"101"_s, u"CENTO E UM REAIS "_s},
        {u"110"_s, u"CENTO E DEZ REAIS "_s},
        {u"115"_s, u"CENTO E QUINZE REAIS "_s},
        {u"120"_s, u"CENTO E VINTE REAIS "_s},
        {u"1000"_s, u"UM MIL REAIS "_s},
        {u"1001"_s, u"UM MIL E UM REAIS "_s},
        {u"1234.56"_s, u"UM MIL E DUZENTOS E TRINTA E QUATRO REAIS  E CINQUENTA E SEIS CENTAVOS"_s},
        {u"100000"_s, u"CEM MIL REAIS "_s},
        {u"200000"_s, u"DUZENTOS MIL REAIS "_s},
        {u"1000000"_s, u"UM MILHAO DE REAIS "_s},
        {u"1000500"_s, u"UM MILHAO E QUINHENTOS REAIS "_s},
        {u"1100000"_s, u"UM MILHAO E CEM MIL REAIS "_s},
        {u"1200000"_s, u"UM MILHAO E DUZENTOS MIL REAIS "_s},
        {u"1250000"_s, u"UM MILHAO DUZENTOS E CINQUENTA MIL REAIS "_s},
        {u"2000000.01"_s, u"DOIS MILHOES DE REAIS  E UM CENTAVO"_s},
        {u"2001001"_s, u"DOIS MILHOES E UM MIL E UM REAIS "_s},
        {u"999999999.99"_s,
         u"NOVECENTOS E NOVENTA E NOVE MILHOES NOVECENTOS E NOVENTA E NOVE MIL E NOVECENTOS E NOVENTA E "
         u"NOVE REAIS  E NOVENTA E NOVE CENTAVOS"_s},
        // Taken to cents first, halves away from zero.
        {u"1.005"_s, u"UM REAL  E UM CENTAVO"_s},
        {u"1.999"_s, u"DOIS REAIS "_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        // The names bring their own trailing blank. Zero gives an empty text, and an amount below
        // one real names only the cents, without the leading " E ".
        EXPECT_EQ(ValorPorExtenso(u"REAL "_s, u"REAIS "_s, valor(c.valor)), c.extenso);
    }
}

TEST(ValorPorExtenso, QuantidadeSemNomeDeMoeda)
{
    // With empty names only the number words remain, but whole millions still end in "DE ", ready
    // for a noun to follow.
    const struct {
        QString valor;
        QString extenso;
    } casos[] = {
        {u"1"_s, u"UM "_s},
        {u"3"_s, u"TRES "_s},
        {u"12"_s, u"DOZE "_s},
        {u"1000"_s, u"UM MIL "_s},
        {u"2000000"_s, u"DOIS MILHOES DE "_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        EXPECT_EQ(ValorPorExtenso(QString(), QString(), valor(c.valor)), c.extenso);
    }
}

TEST(ValorPorExtenso, ForaDaFaixaRecusa)
{
    EXPECT_THROW(ValorPorExtenso(u"REAL "_s, u"REAIS "_s, valor(u"1000000000")), DataError);
    // Rounding lifts 999999999.995 to 1000000000.00, which is out of range, while 999999999.99 is
    // still spelled out above.
    EXPECT_THROW(ValorPorExtenso(u"REAL "_s, u"REAIS "_s, valor(u"999999999.995")), DataError);
    EXPECT_THROW(ValorPorExtenso(u"REAL "_s, u"REAIS "_s, valor(u"-1")), DataError);
    // The whole part of -0.5 is zero, so a sign check on the whole part alone would miss it.
    EXPECT_THROW(ValorPorExtenso(u"REAL "_s, u"REAIS "_s, valor(u"-0.5")), DataError);
}

} // namespace
