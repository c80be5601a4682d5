/*
 * Checks numbers, postal codes and e-mail addresses character by character. The CPF and CNPJ
 * checks compute both check digits from weighted sums through digitoVerificador and compare them
 * with the typed ones. ValidaCEP first turns the code into a number and then looks up its first
 * three digits in a table of state ranges. ValidaEmail runs its rules in sequence, a later failure
 * replacing the message of an earlier one. The helper digito throws on a non-digit, while
 * numeroDoCep answers 0.
 */
#include "core/FuncoesValidacao.h"

#include "data/DbError.h"
#include "base/Prompter.h"

#include <QString>

namespace {

int digito(QChar c)
{
    if (c < u'0' || c > u'9')
        throw DataError(QStringLiteral("'%1' não é um valor inteiro válido").arg(c));
    return c.unicode() - u'0';
}

// 0 when the weighted sum leaves a remainder below 2, else 11 minus the remainder.
int digitoVerificador(int soma)
{
    // A sum of 210 leaves 1 and gives 0; a sum of 255 leaves 2 and gives 9.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// Both limits are inclusive and compare with the first three digits of the code as a number. `uf`
// holds two letters and the closing zero.
struct FaixaCep {
    char16_t uf[3];
    int de;
    int ate;
};

// A state may have more than one row (AM lies on both sides of RR) and a range may serve two
// states (DF and GO), so state and range must be tested together, row by row.
constexpr FaixaCep faixasCep[] = {
    {u"SP", 10, 199},  {u"RJ", 200, 289}, {u"ES", 290, 299}, {u"MG", 300, 399}, {u"BA", 400, 489},
    {u"SE", 490, 499}, {u"PE", 500, 569}, {u"AL", 570, 579}, {u"PB", 580, 589}, {u"RN", 590, 599},
    {u"CE", 600, 639}, {u"PI", 640, 649}, {u"MA", 650, 659}, {u"PA", 660, 688}, {u"AP", 689, 689},
    {u"AM", 690, 692}, {u"RR", 693, 693}, {u"AM", 694, 698}, {u"AC", 699, 699}, {u"DF", 700, 769},
    {u"GO", 700, 769}, {u"TO", 770, 779}, {u"MT", 780, 788}, {u"RO", 789, 789}, {u"MS", 790, 799},
    {u"PR", 800, 879}, {u"SC", 880, 899}, {u"RS", 900, 999},
};

// The whole code as a number, 0 when it is not one.
qint64 numeroDoCep(QStringView cep)
{
    // Eighteen digits fit in a qint64, so the sum below cannot overflow.
    if (cep.isEmpty() || cep.size() > 18)
        return 0;
    qint64 n = 0;
    for (QChar c : cep) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// The characters that may stand next to the "@" and next to the last dot.
bool permitido(QStringView email, qsizetype i)
{
    // Callers pass the positions beside a symbol without checking them: an "@" in first place asks
    // for -1, which is refused here. Capitals are outside the accepted set too.
    if (i < 0 || i >= email.size())
        return false;
    const char16_t c = email[i].unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || c == u'-';
}

} // namespace

bool ValidaCPF(QStringView cpf)
{
    // Tested before any digit is read: it keeps the indexes in range and makes a wrong length
    // answer false instead of throwing.
    if (cpf.size() != 11)
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i)
        d[i] = digito(cpf[i]);

    int s1 = 0;
    for (int i = 0; i < 9; ++i)
        s1 += (10 - i) * d[i];
    const int c1 = digitoVerificador(s1);
    // The second sum takes the computed first digit, with weight 2, and not the typed one. For
    // 12345678909 the sums are 210 and 255, giving 0 and 9.
    int s2 = 2 * c1;
    for (int i = 0; i < 9; ++i)
        s2 += (11 - i) * d[i];
    const int c2 = digitoVerificador(s2);
    if (c1 != d[9] || c2 != d[10])
        return false;

    // Numbers such as 11111111111 satisfy both check digits, so at least one digit must differ
    // from the first.
    for (int i = 1; i < 11; ++i) {
        if (d[i] != d[0])
            return true;
    }
    return false;
}

bool ValidaCNPJ(QStringView cnpj)
{
    // The second sum uses the weights from the start, the last one for the first check digit. The
    // first sum skips the leading 6 and begins at 5.
    static constexpr int pesos[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    if (cnpj.size() != 14)
        return false;
    int d[14];
    for (int i = 0; i < 14; ++i)
        d[i] = digito(cnpj[i]);

    int s1 = 0;
    for (int i = 0; i < 12; ++i)
        s1 += pesos[i + 1] * d[i];
    const int c1 = digitoVerificador(s1);
    int s2 = pesos[12] * c1;
    for (int i = 0; i < 12; ++i)
        s2 += pesos[i] * d[i];
    const int c2 = digitoVerificador(s2);
    return c1 == d[12] && c2 == d[13];
}

bool ValidaCEP(QStringView cep, QStringView uf)
{
    // An empty code never enters the loop and counts as blank.
    bool branco = true;
    for (QChar c : cep) {
        if (c != u' ') {
            branco = false;
            break;
        }
    }
    if (branco)
        return true;

    // Letters or separators make the number 0 and stop here, so the digito calls below receive
    // digits only. 01000000 itself is refused.
    if (numeroDoCep(cep) <= 1000000) {
        Prompter::current().error(QStringLiteral("C.E.P. tem que ser maior que [01000-000]"));
        return false;
    }
    // Catches codes without a position 8: "1310100" passes the test above, but only two characters
    // are left from position 6.
    if (cep.mid(5, 3).trimmed().size() != 3)
        return false;

    // "01310100" gives 13, inside the SP range of 10 to 199.
    const int p = digito(cep[0]) * 100 + digito(cep[1]) * 10 + digito(cep[2]);
    for (const FaixaCep &f : faixasCep) {
        if (uf == QStringView(f.uf) && p >= f.de && p <= f.ate)
            return true;
    }
    return false;
}

// Addresses of any length go through the same rules: none is refused for its length alone.
bool ValidaEmail(QStringView email)
{
    const qsizetype n = email.size();
    // Stays empty while no rule is broken; that is what decides the answer at the end.
    QString mensagem;

    int arrobas = 0;
    // With several "@" this ends as the position of the last one.
    qsizetype arroba = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (email[i] == u'@') {
            ++arrobas;
            arroba = i;
        }
    }

    if (n > 0 && (email[0] == u'@' || email[0] == u'.' || email[0] == u'-'))
        mensagem = QStringLiteral("Caractere(s) inválido(s) no início do e-mail.");

    if (arrobas == 0)
        mensagem = QStringLiteral("Símbolo @ não foi encontrado.");
    else if (arrobas > 1)
        mensagem = QStringLiteral("Excesso do símbolo @. Encontrado(s): %1.").arg(arrobas);
    else if (!permitido(email, arroba - 1))
        mensagem = QStringLiteral("Caractere(s) inválido(s) antes do símbolo @.");
    else if (!permitido(email, arroba + 1))
        mensagem = QStringLiteral("Caractere(s) inválido(s) depois do símbolo @.");

    const QString agrupamento = QStringLiteral("Agrupamento de caractere(s) inválido(s) a esqueda do @.");
    int pontos = 0;
    int pontosDireita = 0;
    int pontosEsquerda = 0;
    qsizetype ultimoPonto = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = email[i];
        // Looks one character back, so "..", ".-", "-." and "--" are all caught at their second
        // character.
        const bool aposPontoOuHifen = i > 0 && (email[i - 1] == u'.' || email[i - 1] == u'-');
        if (c == u'-' && aposPontoOuHifen)
            mensagem = agrupamento;
        if (c == u'.') {
            ++pontos;
            ultimoPonto = i;
            // Without an "@" `arroba` is -1 and every dot counts as being on the right.
            if (i > arroba)
                ++pontosDireita;
            else
                ++pontosEsquerda;
            if (aposPontoOuHifen)
                mensagem = agrupamento;
        }
    }

    // Must come first: an empty address has no dots and stops here, so the tests below can read
    // the last character.
    if (pontos == 0) {
        mensagem = QStringLiteral("Não existe ponto(s) digitado(s).");
    } else if (email[n - 1] == u'.') {
        mensagem = QStringLiteral("Ponto encontrado no final do e-mail.");
    } else if (n >= 2 && email[n - 2] == u'.') {
        mensagem = QStringLiteral("Ausência de caractere(s) após o último ponto.");
    } else if (pontosDireita >= 3) {
        mensagem = QStringLiteral("Excesso de ponto(s) a direita do @. Encontrado(s): %1\n"
                                  "Encontrado(s) a direita do @: %2.")
                       .arg(pontos)
                       .arg(pontosDireita);
    } else {
        const qsizetype aposUltimo = n - 1 - ultimoPonto;
        const bool aceito = (pontosDireita == 1 && aposUltimo == 3) || (pontosDireita == 2 && aposUltimo == 2)
            || (pontosDireita == 1 && aposUltimo == 2);
        if (!aceito) {
            mensagem = QStringLiteral("Ponto(s) disposto(s) de forma errada após o @.\n"
                                      "Encontrado(s) a esquerda do @: %1\n"
                                      "Encontrado(s) a direita do @: %2.")
                           .arg(pontosEsquerda)
                           .arg(pontosDireita);
        } else if (!permitido(email, ultimoPonto - 1)) {
            mensagem = QStringLiteral("Caractere(s) inválido(s) antes do ponto.");
        } else if (!permitido(email, ultimoPonto + 1)) {
            mensagem = QStringLiteral("Caractere(s) inválido(s) depois do ponto.");
        }
    }

    if (mensagem.isEmpty())
        return true;
    Prompter::current().message(Prompter::Kind::Warning,
                                mensagem + QStringLiteral("\nFormato de E-mail não aceitável!!"), Prompter::Retry);
    return false;
}

bool SoNumeros(QStringView texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}
