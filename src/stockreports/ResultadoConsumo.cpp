/*
 * Stateless Decimal arithmetic: the cost is rounded before it is taken from the charged value, so
 * the result agrees with the cost shown.
 */
#include "stockreports/ResultadoConsumo.h"

ResultadoConsumo ResultadoConsumo::De(const Decimal &faturado, const Decimal &saidas, const Decimal &devolucao,
                                      const Decimal &ultCompra, const Decimal &valorFaturado)
{
    const auto dois = [](const Decimal &v) { return v.rounded(2, Decimal::Rounding::HalfEven); };
    ResultadoConsumo r;
    // The zero test avoids a division by zero; 10 charged for 3 gives 3.33.
    r.unitario = faturado == Decimal() ? Decimal() : dois(valorFaturado / faturado);
    r.consumo = saidas - devolucao;
    r.totalConsumo = dois(r.consumo * ultCompra);
    r.lucro = valorFaturado - r.totalConsumo;
    return r;
}

Decimal ResultadoConsumo::Inteiro(const Decimal &v)
{
    return v.rounded(0, Decimal::Rounding::HalfEven);
}
