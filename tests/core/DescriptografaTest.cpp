/*
 * Pins down Descriptografa with results worked out by hand, then with a round trip through
 * Criptografa. The first tests vary one input of the formula at a time: key, stop character,
 * running counter, text length and high byte. The round trip proves only that the two functions
 * agree with each other, so the literal values are what hold the stored format fixed.
 */
#include "core/Descriptografa.h"

#include "CriptografaTeste.h"
#include "core/CriptoConstantes.h"

#include <gtest/gtest.h>

namespace {

QString codes(std::initializer_list<char16_t> list)
{
    QString s;
    for (char16_t c : list)
        s += QChar(c);
    return s;
}

TEST(Descriptografa, EmptyKeyReturnsTheInputUnchanged)
{
    // The 300 characters and the code 0x1234 show that with an empty key neither the length nor
    // the characters are cut to their low byte.
    for (const QString &texto : {QString(), QStringLiteral("abc"), QString(300, u'x'), codes({0x2E, 0x1234})})
        EXPECT_EQ(Descriptografa(texto, QString()), texto);
    EXPECT_EQ(Descriptografa(QString(), QStringLiteral("ab")), QString());
}

// Key "ab": k = 2, b = 97, c = 98, so the stop character is 241 - 97 - 98 = 46 ('.') and each
// character becomes its low byte + 2 - counter + 98 - 97 - 59 = low byte - 56 - counter.
TEST(Descriptografa, HandComputedValues)
{
    const QString chave = QStringLiteral("ab");
    // 'z' is 122 - 56 - 1 = 65 ('A'), 'y' is 121 - 56 - 2 = 63 ('?') and 'x' is 120 - 56 - 3 = 61
    // ('=').
    EXPECT_EQ(Descriptografa(QStringLiteral("zyx"), chave), QStringLiteral("A?="));
    EXPECT_EQ(Descriptografa(QStringLiteral("z.x"), chave), QStringLiteral("A"));
    EXPECT_EQ(Descriptografa(QStringLiteral(".zyx"), chave), QString());
    // The key's length counts: one more character, one more in every code.
    EXPECT_EQ(Descriptografa(QStringLiteral("zyx"), QStringLiteral("abz")), QStringLiteral("B@>"));
    // A one-character key has c = 0: 255 + 1 - 1 + 0 - 97 - 59 = 99.
    EXPECT_EQ(Descriptografa(codes({255}), QStringLiteral("a")), QStringLiteral("c"));
}

TEST(Descriptografa, CounterRunsOneToTwelveThenZero)
{
    QString expected;
    // The thirteenth character gets counter 0 and so 122 - 56 = 66, one above the first code of
    // 65; after it the cycle goes on with 1.
    for (int contador : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2})
        expected += QChar(char16_t(122 - 56 - contador));
    EXPECT_EQ(Descriptografa(QString(15, u'z'), QStringLiteral("ab")), expected);
}

TEST(Descriptografa, OnlyTheLowByteOfTheLengthCounts)
{
    const QString chave = QStringLiteral("ab");
    EXPECT_EQ(Descriptografa(QString(255, u'z'), chave).size(), 255);
    // 256 has a low byte of 0, so nothing is decoded; 300 is 256 + 44, so 44 characters are.
    EXPECT_EQ(Descriptografa(QString(256, u'z'), chave), QString());
    const QString longo = QString(300, u'z');
    EXPECT_EQ(Descriptografa(longo, chave), Descriptografa(longo.left(44), chave));
    EXPECT_EQ(Descriptografa(longo, chave).size(), 44);
}

TEST(Descriptografa, OnlyTheLowByteOfEachCharacterCounts)
{
    const QString chave = QStringLiteral("ab");
    EXPECT_EQ(Descriptografa(codes({0x017A, 0xFF79, 0x0978}), chave), QStringLiteral("A?="));
    // The stop test compares all 16 bits: a high byte hides the stop character, and the code
    // wraps below zero (46 - 56 - 2 = -12).
    EXPECT_EQ(Descriptografa(codes({u'z', 0x012E, u'x'}), chave), codes({u'A', char16_t(65536 - 12), u'='}));
}

TEST(Descriptografa, ReadsWhatTheScramblingToolWrote)
{
    const QString chaves[] = {QStringLiteral("ab"), Cripto::ChaveFixa.toString(), Cripto::ChaveEspecial.toString(),
                              QStringLiteral("segredo"), QStringLiteral("zz")};
    const QString textos[] = {
        QStringLiteral("SYSDBA"),
        QStringLiteral("Senha.Forte-2024!"),
        QStringLiteral("servidor/3050:/dados/zelva.fdb"),
        QStringLiteral("C:\\Dados\\FATURA.FDB"),
        QString(40, u'.'),
        QString(),
    };
    // The texts are plain ASCII and at most 40 characters long, because high bytes and lengths
    // above 255 do not survive decoding.
    for (const QString &chave : chaves)
        for (const QString &texto : textos)
            EXPECT_EQ(Descriptografa(Criptografa(texto, chave), chave), texto) << qPrintable(chave);
}

} // namespace
