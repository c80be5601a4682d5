/*
 * Fixes the exact results of the small text helpers: padding, cutting, numbers with leading zeros
 * or blanks, and character removal or replacement. Several helpers differ only in detail, such as
 * trimming before padding or changing just the first match, and the tables hold those differences
 * in place. Most tests walk a table of inputs and expected texts, with a trace that names the
 * failing row.
 */
#include "core/FuncoesTexto.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Shared by the two padding tests, so the same kind of row can be read against either rule.
struct CasoTamanho {
    QString texto;
    int tamanho;
    QString esperado;
};

TEST(FuncoesTexto, CompletaDireitaCortaOuCompletaComBrancos)
{
    // The result has exactly tamanho characters, cut or filled on the right; a negative size
    // counts as 0.
    const CasoTamanho casos[] = {
        {u"ABCDEFGHIJ"_s, 6, u"ABCDEF"_s},
        {u"ABCDEFGHIJ"_s, 12, u"ABCDEFGHIJ  "_s},
        {u"ABCDEFGHIJ"_s, 10, u"ABCDEFGHIJ"_s},
        {u"  ab"_s, 5, u"  ab "_s}, // inner and leading blanks are kept
        {u""_s, 3, u"   "_s},
        {u"abc"_s, 0, u""_s},
        {u"abc"_s, -1, u""_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " / " + std::to_string(c.tamanho));
        EXPECT_EQ(CompletaDireita(c.texto, c.tamanho), c.esperado);
    }
}

TEST(FuncoesTexto, CompletaEsquerdaAparaEAlinhaADireitaSemCortar)
{
    // Here the text is trimmed at both ends first, tabs and line breaks included, then filled on
    // the left, and it is not cut when too long. "  abc " becomes "abc" and gets three blanks to
    // reach 6.
    const CasoTamanho casos[] = {
        {u"  abc "_s, 6, u"   abc"_s},
        {u"abcdefgh"_s, 5, u"abcdefgh"_s},
        {u"  abcdefgh  "_s, 5, u"abcdefgh"_s},
        {u"\tabc\r\n"_s, 5, u"  abc"_s},
        {u"R$ 1,50"_s, 9, u"  R$ 1,50"_s},
        {u""_s, 2, u"  "_s},
        {u"  "_s, 0, u""_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " / " + std::to_string(c.tamanho));
        EXPECT_EQ(CompletaEsquerda(c.texto, c.tamanho), c.esperado);
    }
}

TEST(FuncoesTexto, ReplicaEsquerdaECopiaDesde)
{
    // CopiaDesde counts from 1, so 3 skips two characters; 0 acts like 1, and a start past the end
    // gives an empty text. Esquerda and Replica treat a negative count as 0.
    const struct {
        QString resultado;
        QString esperado;
    } casos[] = {
        {Replica(u"ab"_s, 3), u"ababab"_s},
        {Replica(u"-"_s, 1), u"-"_s},
        {Replica(u"-"_s, 0), u""_s},
        {Replica(u"-"_s, -2), u""_s},
        {Esquerda(u"abcdef"_s, 3), u"abc"_s},
        {Esquerda(u"abcdef"_s, 10), u"abcdef"_s},
        {Esquerda(u"abcdef"_s, 0), u""_s},
        {Esquerda(u"abcdef"_s, -1), u""_s},
        {CopiaDesde(u"abcdef"_s, 3), u"cdef"_s},
        {CopiaDesde(u"abcdef"_s, 1), u"abcdef"_s},
        {CopiaDesde(u"abcdef"_s, 0), u"abcdef"_s},
        {CopiaDesde(u"abcdef"_s, 6), u"f"_s},
        {CopiaDesde(u"abcdef"_s, 7), u""_s},
        {EscolheTexto(true, u"S"_s, u"N"_s), u"S"_s},
        {EscolheTexto(false, u"S"_s, u"N"_s), u"N"_s},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        // The calls were already made while the table was built, so the row index, counted from 0,
        // is the only clue to which one failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(casos[i].resultado, casos[i].esperado);
    }
}

TEST(FuncoesTexto, NumeroComZerosArredondaODecimoEDescartaAFracao)
{
    // The value is rounded to one decimal and the fraction is then dropped, which is not rounding
    // to a whole number: 12.96 becomes 13.0 and gives 13, but 12.5 stays 12.5 and gives 12. The
    // double 12.95 lies just below its decimal value and must still give 13. A minus sign takes up
    // one place of the width.
    const struct {
        double valor;
        int tamanho;
        QString esperado;
    } casos[] = {
        {12.96, 5, u"00013"_s},
        {12.94, 5, u"00012"_s},
        {12.95, 5, u"00013"_s},
        {12.5, 3, u"012"_s},
        {0.04, 2, u"00"_s},
        {0.96, 1, u"1"_s},
        {123456.0, 3, u"123456"_s},
        {-12.96, 5, u"-0013"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(NumeroComZeros(c.valor, c.tamanho), c.esperado);
        // The Decimal overload has to agree with the double one on the same rows.
        EXPECT_EQ(NumeroComZeros(Decimal::fromDouble(c.valor), c.tamanho), c.esperado);
    }
}

TEST(FuncoesTexto, NumerosInteirosComZerosEComEspacos)
{
    EXPECT_EQ(NumeroComZeros(7, 3), u"007"_s);
    EXPECT_EQ(NumeroComZeros(12345, 3), u"12345"_s);
    EXPECT_EQ(NumeroComZeros(0, 4), u"0000"_s);
    EXPECT_EQ(NumeroComZeros(-5, 4), u"-005"_s);
    // The value does not fit in 32 bits, so a detour through int would change it.
    EXPECT_EQ(NumeroComZeros(qint64(1234567890123), 15), u"001234567890123"_s);

    EXPECT_EQ(NumeroComEspacos(42, 5), u"   42"_s);
    EXPECT_EQ(NumeroComEspacos(123456, 3), u"123456"_s);
    EXPECT_EQ(NumeroComEspacos(-7, 3), u" -7"_s);
    // A width smaller than the number does not cut it; even at width 0 the digit stays.
    EXPECT_EQ(NumeroComEspacos(0, 0), u"0"_s);
}

TEST(FuncoesTexto, TirarETrocarCaracteres)
{
    // TiraCaractere, TiraEspacos and DuplicaAspas act on every match, TrocaCaractere and
    // TiraEspacoDuplo on the first one only. So "1,000,50" keeps its second comma, and "a   b"
    // still has two blanks after one call. TiraEspacos removes blanks but leaves a tab.
    const struct {
        QString resultado;
        QString esperado;
    } casos[] = {
        {TiraCaractere(u"12.345.678/0001-90"_s, u'.'), u"12345678/0001-90"_s},
        {TiraCaractere(u"abc"_s, u'x'), u"abc"_s},
        {TiraEspacoDuplo(u"a  b  c"_s), u"a b  c"_s},
        {TiraEspacoDuplo(u"a   b"_s), u"a  b"_s},
        {TiraEspacoDuplo(u"a b"_s), u"a b"_s},
        {TiraEspacos(u" a b  c "_s), u"abc"_s},
        {TiraEspacos(u"a\tb"_s), u"a\tb"_s},
        {TrocaCaractere(u"1,50"_s, u',', u"."_s), u"1.50"_s},
        {TrocaCaractere(u"1,000,50"_s, u',', u"."_s), u"1.000,50"_s},
        {TrocaCaractere(u"150"_s, u',', u"."_s), u"150"_s},
        {TrocaCaractere(u"a-b"_s, u'-', u""_s), u"ab"_s},
        {DuplicaAspas(u"D'Ávila"_s), u"D''Ávila"_s},
        {DuplicaAspas(u"a''b"_s), u"a''''b"_s},
        {DuplicaAspas(u"sem aspas"_s), u"sem aspas"_s},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(casos[i].resultado, casos[i].esperado);
    }
}

TEST(FuncoesTexto, TiraAcentosTrocaSoAsLetrasAcentuadasDaTabela)
{
    // Letters are replaced one for one, so the text keeps its length and its case.
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {u"ÀÁÂÃÄ Ç ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ"_s, u"AAAAA C EEEE IIII N OOOOO UUUU"_s},
        {u"àáâãä ç èéêë ìíîï ñ òóôõö ùúûü"_s, u"aaaaa c eeee iiii n ooooo uuuu"_s},
        // Letters outside the table, the apostrophe and the ordinals are kept.
        {u"ÅåÆæØøÝýÿß D'Ávila 1ª Nº"_s, u"ÅåÆæØøÝýÿß D'Avila 1ª Nº"_s},
        {u"JOSÉ DA CONCEIÇÃO"_s, u"JOSE DA CONCEICAO"_s},
        {u"sem acento"_s, u"sem acento"_s},
        {u""_s, u""_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(TiraAcentos(c.texto), c.esperado);
    }
}

TEST(FuncoesTexto, TiraCaracteresEspeciaisTambemTrocaApostrofoEOrdinais)
{
    // On top of the accents, an apostrophe becomes a blank and the ordinals ª and º become a and
    // o. These too are one-for-one swaps, so the length does not change.
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {u"D'Ávila"_s, u"D Avila"_s},
        {u"Rua 1ª Travessa, Nº 10"_s, u"Rua 1a Travessa, No 10"_s},
        {u"'12'"_s, u" 12 "_s},
        {u"AÇÚCAR"_s, u"ACUCAR"_s},
        {u"Å"_s, u"Å"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(TiraCaracteresEspeciais(c.texto), c.esperado);
    }
}

} // namespace
