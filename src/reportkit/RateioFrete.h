#pragma once

#include "data/Decimal.h"

// How the purchase reports value an entry line with its share of the entry's freight: the
// line's value after its discount and with its IPI, plus the freight in proportion to that
// value over the entry's total. Every report that charges freight to lines calls this one
// routine, so they agree to the cent.
//
// An entry whose total is 0 shares no freight: its lines keep their own value (there is no
// proportion to take, and the reports must still open).
//
//   const Decimal valor = RateioFrete::ValorComFrete({q, f, u, d, i}, e1Frete, e1Total);
namespace RateioFrete {

// The figures of one entry line, as ENTRA2 stores them (discount and IPI in percent).
struct Linha {
    Decimal quantidade;
    Decimal fator = 1;
    Decimal unitario;
    Decimal descontoPct;
    Decimal ipiPct;
};

// quantity × factor × unit price × (100 − discount) / 100 × (1 + IPI / 100), unrounded.
Decimal ValorLinha(const Linha &linha);

// The line's share of `frete`: frete × valorLinha / totalEntrada; 0 when the total is 0.
Decimal Parcela(Decimal valorLinha, Decimal frete, Decimal totalEntrada);

// The line's value plus its share, to cents (halves away from zero).
Decimal ValorComFrete(const Linha &linha, Decimal frete, Decimal totalEntrada);

} // namespace RateioFrete
