#pragma once

#include "data/Decimal.h"

// The columns the billing-against-consumption screen and its report compute from one stored
// row: the charged unit value (0 when nothing was charged), the net consumption, its cost at
// the last purchase price and the result, money to two decimals (half to even).
struct ResultadoConsumo {
    Decimal unitario, consumo, totalConsumo, lucro;

    static ResultadoConsumo De(const Decimal &faturado, const Decimal &saidas, const Decimal &devolucao,
                               const Decimal &ultCompra, const Decimal &valorFaturado);
    // A quantity as a whole number, half to even.
    static Decimal Inteiro(const Decimal &v);
};
