/*
 * Undoes a per-character shift set by the key's length, its first two characters and a position
 * counter.
 */
#include "core/Descriptografa.h"

#include "core/CriptoConstantes.h"

QString Descriptografa(const QString &Texto, const QString &Chave)
{
    if (Chave.isEmpty())
        return Texto;

    // The scrambling tool keeps the count in one byte.
    const qsizetype n = Texto.size() & 0xFF;
    const char16_t k = char16_t(Chave.size());
    const char16_t b = Chave[0].unicode() & 0xFF;
    const char16_t c = Chave.size() > 1 ? Chave[1].unicode() & 0xFF : 0;
    const char16_t parada = char16_t(Cripto::BaseParada - b - c);

    QString out;
    out.reserve(n);
    int contador = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Runs 1 to 12, then 0, and repeats. With key "ab", a first 'z' gives 122 + 2 - 1 + 98 -
        // 97 - 59 = 65, 'A'.
        contador = contador >= 12 ? 0 : contador + 1;
        const char16_t atual = Texto[i].unicode();
        if (atual == parada)
            break;
        out += QChar(char16_t((atual & 0xFF) + k - contador + c - b - Cripto::Deslocamento));
    }
    return out;
}
