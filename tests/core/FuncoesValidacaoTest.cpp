/*
 * Checks the validators for CPF, CNPJ, CEP, e-mail and digit-only text. They fail in different
 * ways: the CPF and CNPJ checks return false or throw DataError, while ValidaCEP and ValidaEmail
 * return false and may show a box. Those two take no prompter argument, so a ScriptedPrompter has
 * to be alive during the call to record the box. The state ranges in the middle serve as an
 * independent table against which ValidaCEP is compared.
 */
#include "core/FuncoesValidacao.h"

#include "data/DbError.h"
#include "support/ScriptedPrompter.h"

#include <QString>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ValidaCPF, DigitosVerificadoresENumerosRepetidos)
{
    // For 529982247 the weights 10 down to 2 give 295, remainder 9 by 11, so the first check digit
    // is 11 - 9 = 2. With that digit added, the weights 11 down to 2 give 347, remainder 6, so the
    // second is 5.
    const struct {
        QString cpf;
        bool valido;
    } casos[] = {
        {u"52998224725"_s, true},
        {u"11144477735"_s, true},
        {u"52998224726"_s, false}, // second check digit wrong
        {u"52998224715"_s, false}, // first check digit wrong
        {u"11111111111"_s, false}, // check digits fit, repeated digits refused
        {u"00000000000"_s, false},
        {u"99999999999"_s, false},
        {u"5299822472"_s, false},
        {u"529982247250"_s, false},
        {u""_s, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cpf.toStdString());
        EXPECT_EQ(ValidaCPF(c.cpf), c.valido);
    }
}

TEST(ValidaCNPJ, DigitosVerificadores)
{
    // For 112223330001 the weighted sum is 102, remainder 3 by 11, so the first check digit is 8;
    // the second sum is 120, remainder 10, which gives 1. Fourteen zeros sum to 0 and fit check
    // digits of 0, so they pass, unlike eleven zeros in ValidaCPF.
    const struct {
        QString cnpj;
        bool valido;
    } casos[] = {
        {u"11222333000181"_s, true},
        {u"11222333000182"_s, false},
        {u"11222333000191"_s, false},
        {u"11111111111111"_s, false}, // equal digits whose check digits do not fit
        {u"99999999999999"_s, false},
        {u"00000000000000"_s, true}, // equal digits refused only by their check digits
        {u"1122233300018"_s, false},
        {u"112223330001810"_s, false},
        {u"11.222.333/0001-81"_s, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cnpj.toStdString());
        EXPECT_EQ(ValidaCNPJ(c.cnpj), c.valido);
    }
}

TEST(ValidaCPF, LetraNoLugarDeDigitoEErroDeConversao)
{
    // These texts have the right length of 11 or 14 characters, and only then does a character
    // that is no digit throw. The fully punctuated CNPJ above has 18 characters and simply returns
    // false. Callers that accept typed punctuation must strip it first.
    EXPECT_THROW(ValidaCPF(u"529.822.472"), DataError);
    EXPECT_THROW(ValidaCPF(u"5299822472X"), DataError);
    EXPECT_THROW(ValidaCNPJ(u"11222333/00018"), DataError);
}

// A range of the first three digits of a CEP, with both ends included.
struct FaixaUF {
    const char16_t *uf;
    int de;
    int ate;
};

// One row per range, written from the postal service's table.
constexpr FaixaUF faixas[] = {
    {u"SP", 10, 199},  {u"RJ", 200, 289}, {u"ES", 290, 299}, {u"MG", 300, 399}, {u"BA", 400, 489},
    {u"SE", 490, 499}, {u"PE", 500, 569}, {u"AL", 570, 579}, {u"PB", 580, 589}, {u"RN", 590, 599},
    {u"CE", 600, 639}, {u"PI", 640, 649}, {u"MA", 650, 659}, {u"PA", 660, 688}, {u"AP", 689, 689},
    {u"AM", 690, 692}, {u"RR", 693, 693}, {u"AM", 694, 698}, {u"AC", 699, 699}, {u"DF", 700, 769},
    {u"GO", 700, 769}, {u"TO", 770, 779}, {u"MT", 780, 788}, {u"RO", 789, 789}, {u"MS", 790, 799},
    {u"PR", 800, 879}, {u"SC", 880, 899}, {u"RS", 900, 999},
};

// Goes on to the next row when a state's range does not match, because AM has two rows with RR
// between them: 695 misses 690 to 692 and matches 694 to 698. DF and GO share one range, so a
// prefix alone does not identify a state.
bool pertence(QStringView uf, int p)
{
    for (const FaixaUF &f : faixas) {
        if (uf == QStringView(f.uf) && p >= f.de && p <= f.ate)
            return true;
    }
    return false;
}

QString cep(int prefixo, QStringView resto)
{
    // The zero in front keeps the code at eight digits: prefix 10 with "00001" gives "01000001".
    QString codigo = QString::number(prefixo).rightJustified(3, u'0');
    codigo += resto;
    return codigo;
}

TEST(ValidaCEP, CadaEstadoAceitaSuaFaixaERecusaAsVizinhasSemMensagem)
{
    ScriptedPrompter prompter;
    for (const FaixaUF &f : faixas) {
        const QStringView uf(f.uf);
        // Both ends of the range and the prefix just outside each end, where an off-by-one in a
        // limit would show.
        for (int p : {f.de, f.ate, f.de - 1, f.ate + 1}) {
            // Prefixes below 010 would bring up the minimum-value box, and 1000 would make a
            // nine-digit code; neither belongs in a test that expects silence.
            if (p < 10 || p > 999)
                continue;
            // The lower suffix is 00001 and not 00000 because 01000000 itself is refused with a
            // box, as CasosDeBorda shows.
            for (QStringView resto : {u"00001", u"99999"}) {
                const QString codigo = cep(p, resto);
                SCOPED_TRACE(uf.toString().toStdString() + " " + codigo.toStdString());
                EXPECT_EQ(ValidaCEP(codigo, uf), pertence(uf, p));
            }
        }
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST(ValidaCEP, CasosDeBorda)
{
    // A blank code is accepted. Text that is not a number, or a value not above 01000000, is
    // refused with a box whatever the state. Any other mismatch is refused silently: a wrong or
    // unknown state, a state in lower case, or a code of seven digits, whose value 4000000 is
    // still above the minimum.
    const struct {
        QString cep;
        QString uf;
        bool valido;
        bool mensagem;
    } casos[] = {
        {u""_s, u"BA"_s, true, false},
        {u"        "_s, u"BA"_s, true, false},
        {u"40000000"_s, u"BA"_s, true, false},
        {u"40000000"_s, u"SE"_s, false, false},
        {u"70000000"_s, u"DF"_s, true, false},
        {u"70000000"_s, u"GO"_s, true, false},
        {u"69300000"_s, u"AM"_s, false, false},
        {u"40000000"_s, u"ba"_s, false, false},
        {u"40000000"_s, u"XX"_s, false, false},
        {u"4000000"_s, u"BA"_s, false, false}, // seven digits: positions 6 to 8 are not three
        {u"01000001"_s, u"SP"_s, true, false},
        {u"01000000"_s, u"SP"_s, false, true},
        {u"01000000"_s, u"RS"_s, false, true},
        {u"00999999"_s, u"SP"_s, false, true},
        {u"00000000"_s, u"SP"_s, false, true},
        {u"40000-00"_s, u"BA"_s, false, true}, // not a number
        {u" 4000000"_s, u"BA"_s, false, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE("'" + c.cep.toStdString() + "' " + c.uf.toStdString());
        // A new prompter for each case keeps the box count below to that case alone.
        ScriptedPrompter prompter;
        EXPECT_EQ(ValidaCEP(c.cep, c.uf), c.valido);
        if (c.mensagem) {
            // The size is asserted before shown[0] is read, since indexing an empty list would be
            // undefined. A failed ASSERT also leaves the whole test, so the remaining cases do not
            // run.
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Error);
            EXPECT_EQ(prompter.shown[0].text, u"C.E.P. tem que ser maior que [01000-000]"_s);
        } else {
            EXPECT_TRUE(prompter.shown.empty());
        }
    }
}

TEST(ValidaEmail, RegrasDoFormato)
{
    // Every refusal ends with this line, so the table holds only the part that differs from rule
    // to rule.
    const QString naoAceitavel = u"\nFormato de E-mail não aceitável!!"_s;
    const struct {
        QString email;
        QString mensagem; // empty: accepted without a box
    } casos[] = {
        {u"joao.silva@hospital.com.br"_s, {}},
        {u"joao@hospital.com"_s, {}},
        {u"joao@hospital.co"_s, {}},
        {u"joao@saude.gov.br"_s, {}},
        {u"Maria.Souza@hospital.com.br"_s, {}}, // capitals away from "@" and the last dot pass
        {u"joao@hos-pital.com"_s, {}},
        {u"joao@hospital-.com"_s, u"Agrupamento de caractere(s) inválido(s) a esqueda do @."_s},
        {u"joao@hospital.info"_s,
         u"Ponto(s) disposto(s) de forma errada após o @.\nEncontrado(s) a esquerda do @: 0\n"
         u"Encontrado(s) a direita do @: 1."_s},
        {u"joao@Hospital.com"_s, u"Caractere(s) inválido(s) depois do símbolo @."_s},
        {u"JOAO@hospital.com"_s, u"Caractere(s) inválido(s) antes do símbolo @."_s},
        {u"joao@hos@pital.com"_s, u"Excesso do símbolo @. Encontrado(s): 2."_s},
        {u"joao@@hospital.com"_s, u"Excesso do símbolo @. Encontrado(s): 2."_s},
        {u"joaohospital.com"_s, u"Símbolo @ não foi encontrado."_s},
        {u".joao@hospital.com"_s, u"Caractere(s) inválido(s) no início do e-mail."_s},
        {u"-joao@hospital.com"_s, u"Caractere(s) inválido(s) no início do e-mail."_s},
        // The later rule's message replaces the earlier one.
        {u"@hospital.com"_s, u"Caractere(s) inválido(s) antes do símbolo @."_s},
        {u"joao.@hospital.com"_s, u"Caractere(s) inválido(s) antes do símbolo @."_s},
        {u"jo.-ao@hospital.com"_s, u"Agrupamento de caractere(s) inválido(s) a esqueda do @."_s},
        {u"jo--ao@hospital.com"_s, u"Agrupamento de caractere(s) inválido(s) a esqueda do @."_s},
        {u"jo..ao@hospital.com"_s, u"Agrupamento de caractere(s) inválido(s) a esqueda do @."_s},
        {u"joao@hospital"_s, u"Não existe ponto(s) digitado(s)."_s},
        {u""_s, u"Não existe ponto(s) digitado(s)."_s},
        {u"joao@hospital.com."_s, u"Ponto encontrado no final do e-mail."_s},
        {u"joao@hospital.com.b"_s, u"Ausência de caractere(s) após o último ponto."_s},
        {u"joao@a.b.c.com"_s,
         u"Excesso de ponto(s) a direita do @. Encontrado(s): 3\nEncontrado(s) a direita do @: 3."_s},
        {u"j.o@a.b.c.com"_s,
         u"Excesso de ponto(s) a direita do @. Encontrado(s): 4\nEncontrado(s) a direita do @: 3."_s},
        {u"j.o@hospital.c.br"_s, {}},
        {u"j.o@hospital.com.bra"_s,
         u"Ponto(s) disposto(s) de forma errada após o @.\nEncontrado(s) a esquerda do @: 1\n"
         u"Encontrado(s) a direita do @: 2."_s},
        {u"joao@hospitaL.com"_s, u"Caractere(s) inválido(s) antes do ponto."_s},
        {u"joao@hospital.Com"_s, u"Caractere(s) inválido(s) depois do ponto."_s},
        // Without an "@" every dot counts as right of it, and the dots rule speaks last.
        {u"joao.hospital.com"_s,
         u"Ponto(s) disposto(s) de forma errada após o @.\nEncontrado(s) a esquerda do @: 0\n"
         u"Encontrado(s) a direita do @: 2."_s},
        // Long addresses follow the same rules.
        {u"a"_s.repeated(60) + u"@hospital.com.br"_s, {}},
        {u"a"_s.repeated(60) + u"@hospital.info"_s,
         u"Ponto(s) disposto(s) de forma errada após o @.\nEncontrado(s) a esquerda do @: 0\n"
         u"Encontrado(s) a direita do @: 1."_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.email.toStdString());
        ScriptedPrompter prompter;
        // The return value and the box must agree: true goes with no box, false with exactly one,
        // even when an address breaks several rules.
        EXPECT_EQ(ValidaEmail(c.email), c.mensagem.isEmpty());
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(prompter.shown.empty());
            continue;
        }
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Warning);
        // The box offers only a retry, so it leaves the user no choice to keep the address.
        EXPECT_EQ(prompter.shown[0].buttons, Prompter::Retry);
        EXPECT_EQ(prompter.shown[0].text, c.mensagem + naoAceitavel);
    }
}

TEST(SoNumeros, SoDigitosETextoNaoVazio)
{
    // Only the digits 0 to 9 count. The Arabic-Indic three is a digit to QChar::isDigit but must
    // be refused here, and so must a sign, a decimal point, a blank at either end and the empty
    // text.
    const struct {
        QString texto;
        bool numeros;
    } casos[] = {
        {u""_s, false}, {u"0012"_s, true}, {u"12 "_s, false}, {u" 12"_s, false},
        {u"1.2"_s, false}, {u"-1"_s, false}, {u"٣"_s, false}, {u"9"_s, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(SoNumeros(c.texto), c.numeros);
    }
}

} // namespace
