#pragma once

#include "data/Decimal.h"

#include <QString>

// An amount in Portuguese words, in capitals and without accents, as printed receipts and
// exit notes write it. The currency names carry their own trailing blank ("REAL ", "REAIS ");
// a quantity is spelled with empty names. Every word keeps the blank that follows it, so
// the text may end in a blank and the cents come after two blanks:
//
//   ValorPorExtenso(u"REAL "_s, u"REAIS "_s, Decimal::parse(u"1234.56").value())
//   // "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS  E CINQUENTA E SEIS CENTAVOS"
//
// The amount is taken to cents (halves away from zero). Amounts from 0 to 999.999.999,99 are
// spelled; anything outside throws DataError instead of coming out as wrong words.
QString ValorPorExtenso(const QString &moedaSingular, const QString &moedaPlural, Decimal valor);
