/*
 * Values an entry line from its own figures and adds its proportional freight, rounding the final
 * sum alone.
 */
#include "reportkit/RateioFrete.h"

namespace RateioFrete {

Decimal ValorLinha(const Linha &l)
{
    const Decimal bruto = l.quantidade * l.fator * l.unitario;
    const Decimal comDesconto = bruto * (Decimal(100) - l.descontoPct) / Decimal(100);
    return comDesconto * (Decimal(100) + l.ipiPct) / Decimal(100);
}

Decimal Parcela(Decimal valorLinha, Decimal frete, Decimal totalEntrada)
{
    if (totalEntrada.isZero() || frete.isZero())
        return {};
    return frete * valorLinha / totalEntrada;
}

Decimal ValorComFrete(const Linha &linha, Decimal frete, Decimal totalEntrada)
{
    // With 2 × 1 × 50, discount 10 and IPI 5 the line is 94.5; freight 20 over 189 adds 10, giving
    // 104.50.
    const Decimal valor = ValorLinha(linha);
    return (valor + Parcela(valor, frete, totalEntrada)).rounded(2, Decimal::Rounding::HalfAwayFromZero);
}

} // namespace RateioFrete
