/*
 * Pads, trims, cuts and substitutes characters in text, returning a new string and leaving the
 * argument as it was. The NumeroComZeros overloads all end in zerosAEsquerda, the fractional ones
 * after rounding. The two accent removers share trocaCaracteres and differ only in the function
 * that maps one character. Several functions return the text itself when there is nothing to
 * change.
 */
#include "core/FuncoesTexto.h"

#include "data/DbError.h"

#include <array>
#include <cmath>

namespace {

// The minus sign takes one of the columns: -5 in 4 columns pads "5" to 3 digits and gives "-005".
// A number wider than the field is not cut.
QString zerosAEsquerda(qint64 valor, int tamanho)
{
    QString digitos = QString::number(valor < 0 ? -valor : valor);
    int largura = valor < 0 ? tamanho - 1 : tamanho;
    if (digitos.size() < largura)
        digitos = QString(largura - digitos.size(), u'0') + digitos;
    return valor < 0 ? u'-' + digitos : digitos;
}

// Plain letter for each code point from U+00C0 to U+00FF; 0 keeps the character.
constexpr std::array<char16_t, 64> semAcento = [] {
    // Starts all zero, so a code point that no range below covers, such as U+00D7, is kept as it
    // is.
    std::array<char16_t, 64> t{};
    auto faixa = [&t](char16_t de, char16_t ate, char16_t letra) {
        // The index is the distance from U+00C0: "ç" is U+00E7 and lands at 39.
        for (char16_t c = de; c <= ate; ++c)
            t[c - 0xC0] = letra;
    };
    faixa(0xC0, 0xC4, u'A');
    faixa(0xC7, 0xC7, u'C');
    faixa(0xC8, 0xCB, u'E');
    faixa(0xCC, 0xCF, u'I');
    faixa(0xD1, 0xD1, u'N');
    faixa(0xD2, 0xD6, u'O');
    faixa(0xD9, 0xDC, u'U');
    faixa(0xE0, 0xE4, u'a');
    faixa(0xE7, 0xE7, u'c');
    faixa(0xE8, 0xEB, u'e');
    faixa(0xEC, 0xEF, u'i');
    faixa(0xF1, 0xF1, u'n');
    faixa(0xF2, 0xF6, u'o');
    faixa(0xF9, 0xFC, u'u');
    return t;
}();

char16_t trocaAcento(char16_t c)
{
    // The range test must come before the index, since the table has only 64 entries.
    return c >= 0xC0 && c <= 0xFF ? semAcento[c - 0xC0] : char16_t(0);
}

char16_t trocaEspecial(char16_t c)
{
    // Characters not listed here fall through to the accent table, so this mapping includes the
    // other one.
    switch (c) {
    case u'\'': return u' ';
    case u'\u00AA': return u'a';
    case u'\u00BA': return u'o';
    default: return trocaAcento(c);
    }
}

// Copies the text only when some character changes, so plain names cost no allocation.
template <typename Troca>
QString trocaCaracteres(const QString &texto, Troca troca)
{
    const qsizetype n = texto.size();
    qsizetype i = 0;
    // `troca` answers 0 for a character to keep. The scan stops at the first one to change, and
    // the loop below resumes from there.
    while (i < n && !troca(texto.at(i).unicode()))
        ++i;
    if (i == n)
        return texto;
    QString resultado = texto;
    // Asking for writable data detaches the copy, so the caller's string is not altered.
    QChar *dados = resultado.data();
    for (; i < n; ++i) {
        if (char16_t novo = troca(dados[i].unicode()))
            dados[i] = QChar(novo);
    }
    return resultado;
}

} // namespace

QString CompletaDireita(const QString &texto, int tamanho)
{
    if (tamanho <= 0)
        return {};
    // The last argument cuts a longer text: "ABCDE" in 3 columns gives "ABC".
    return texto.leftJustified(tamanho, u' ', true);
}

QString CompletaEsquerda(const QString &texto, int tamanho)
{
    // Control characters at either end go with the blanks: they would shift a fixed-width column.
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= u' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= u' ')
        --fim;
    // A text of blanks only leaves both indexes equal, so nothing remains and the result is
    // `tamanho` blanks.
    QString aparado = texto.mid(inicio, fim - inicio);
    return tamanho > 0 ? aparado.rightJustified(tamanho, u' ') : aparado;
}

QString Replica(const QString &texto, int vezes)
{
    return vezes > 0 ? texto.repeated(vezes) : QString();
}

QString NumeroComZeros(int valor, int tamanho)
{
    return zerosAEsquerda(valor, tamanho);
}

QString NumeroComZeros(qint64 valor, int tamanho)
{
    return zerosAEsquerda(valor, tamanho);
}

QString NumeroComZeros(Decimal valor, int tamanho)
{
    // Halves go away from zero: 12.95 becomes 13.0 and then 13.
    return zerosAEsquerda(valor.rounded(1, Decimal::Rounding::HalfAwayFromZero).toInt64(), tamanho);
}

QString NumeroComZeros(double valor, int tamanho)
{
    // Beyond the fixed-point range the tenths no longer matter.
    if (!(std::fabs(valor) < 1e14))
        return zerosAEsquerda(qint64(std::trunc(valor)), tamanho);
    // Smaller values take the Decimal route, so both overloads round alike.
    return NumeroComZeros(Decimal::fromDouble(valor), tamanho);
}

QString NumeroComEspacos(qint64 valor, int tamanho)
{
    return QString::number(valor).rightJustified(tamanho, u' ');
}

QString Esquerda(const QString &texto, int n)
{
    return n > 0 ? texto.left(n) : QString();
}

QString CopiaDesde(const QString &texto, int posicao)
{
    // Position 3 is index 2; positions of 1 or less start at the beginning.
    qsizetype inicio = posicao > 1 ? posicao - 1 : 0;
    return inicio < texto.size() ? texto.mid(inicio) : QString();
}

QString EscolheTexto(bool condicao, const QString &textoSim, const QString &textoNao)
{
    return condicao ? textoSim : textoNao;
}

QString TiraCaractere(const QString &texto, QChar caractere)
{
    if (!texto.contains(caractere))
        return texto;
    QString resultado = texto;
    return resultado.remove(caractere);
}

QString TiraEspacoDuplo(const QString &texto)
{
    qsizetype i = texto.indexOf(u"  ");
    if (i < 0)
        return texto;
    QString resultado = texto;
    // One blank goes per call: three in a row become two.
    return resultado.remove(i, 1);
}

QString SoDigitos(const QString &texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

QString TiraEspacos(const QString &texto)
{
    return TiraCaractere(texto, u' ');
}

QString TrocaCaractere(const QString &texto, QChar caractere, const QString &novo)
{
    qsizetype i = texto.indexOf(caractere);
    if (i < 0)
        return texto;
    QString resultado = texto;
    // `novo` may have any length; an empty one deletes the character.
    return resultado.replace(i, 1, novo);
}

QString DuplicaAspas(const QString &texto)
{
    if (!texto.contains(u'\''))
        return texto;
    QString resultado = texto;
    return resultado.replace(u'\'', QStringLiteral("''"));
}

QString TiraAcentos(const QString &texto)
{
    return trocaCaracteres(texto, trocaAcento);
}

QString TiraCaracteresEspeciais(const QString &texto)
{
    return trocaCaracteres(texto, trocaEspecial);
}

int InteiroDoTexto(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // An empty text, a fraction and a number outside the range of int all end here. The message
    // quotes the text as typed, blanks included.
    if (!ok)
        throw DataError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return n;
}
