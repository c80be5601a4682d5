#pragma once

#include "core/CriptoConstantes.h"

#include <QString>

#include <gtest/gtest.h>

// The inverse of Descriptografa, as the installation's tool computes it; the system itself
// never scrambles. Fails the test when a character cannot be scrambled with this key (its
// scrambled low byte would fall outside 0..255).
inline QString Criptografa(const QString &texto, const QString &chave)
{
    EXPECT_LT(texto.size(), 256);
    const int k = int(chave.size());
    const int b = chave[0].unicode() & 0xFF;
    const int c = chave.size() > 1 ? chave[1].unicode() & 0xFF : 0;
    const char16_t parada = char16_t(Cripto::BaseParada - b - c);
    QString out;
    int contador = 0;
    for (QChar ch : texto) {
        contador = contador >= 12 ? 0 : contador + 1;
        const int baixo = ch.unicode() - k + contador - c + b + Cripto::Deslocamento;
        EXPECT_TRUE(baixo >= 0 && baixo <= 255) << "character " << int(ch.unicode()) << " cannot be scrambled";
        char16_t s = char16_t(baixo);
        // Only the low byte is read back, so a high byte keeps the character from stopping.
        if (s == parada)
            s += 0x100;
        out += QChar(s);
    }
    return out;
}
