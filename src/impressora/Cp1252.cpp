#include "impressora/Cp1252.h"

#include <QStringView>

namespace {

// Unicode code points of bytes 0x80 to 0x9F; 0 where the code page defines no character.
constexpr char16_t Faixa80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char byteDe(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (Faixa80[i] != 0 && Faixa80[i] == c)
            return char(0x80 + i);
    return Cp1252::Substituto;
}

} // namespace

namespace Cp1252 {

QByteArray codifica(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    // By code point, so a character outside the basic plane is one '?', not two.
    for (char32_t c : texto.toUcs4())
        bytes.append(byteDe(c));
    return bytes;
}

QByteArray linha(QStringView texto)
{
    return codifica(texto) + "\r\n";
}

QChar caractere(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return QChar(byte);
    const char16_t c = Faixa80[byte - 0x80];
    return c ? QChar(c) : QChar(QChar::ReplacementCharacter);
}

QString decodifica(QByteArrayView bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (char b : bytes)
        texto.append(caractere(static_cast<unsigned char>(b)));
    return texto;
}

QByteArray linhas(const QStringList &textos)
{
    QByteArray bytes;
    for (const QString &t : textos)
        bytes += linha(t);
    return bytes;
}

} // namespace Cp1252
