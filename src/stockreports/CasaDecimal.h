#pragma once

#include "data/Decimal.h"

#include <QString>
#include <QVariant>

// The decimal places a stock shows (ESTOQUE.CASADECIMAL) and the rounding the stock reports do
// with them: values are rounded to that many decimals with halves to even. Products and
// quotients are rounded once, from their exact value, so a figure is never rounded twice (a
// quotient first cut to four decimals and then to two can land on the wrong side of a half).
//
//   const CasaDecimal k = CasaDecimal::doEstoque(estoque.fieldByName("CASADECIMAL").value());
//   Decimal custo = k.media(entrada, unitario, saldo, custoAnterior);
class CasaDecimal {
public:
    explicit CasaDecimal(int casas = 0);
    // The stock's column as stored: empty, null or not a number is 0; more than the four
    // decimals a quantity holds is four.
    static CasaDecimal doEstoque(const QVariant &valor);

    int casas() const { return m_casas; }
    // The rounding of costs and values on a stock's reports: the stock's decimals, but never
    // fewer than the two of money, so a stock that counts whole units still shows cents.
    CasaDecimal dinheiro() const;

    Decimal arredonda(Decimal valor) const;
    // a × b rounded to the stock's decimals.
    Decimal multiplica(Decimal a, Decimal b) const;
    // (q1 × v1 + q2 × v2) / (q1 + q2) rounded to the stock's decimals; 0 when q1 + q2 is 0.
    Decimal media(Decimal q1, Decimal v1, Decimal q2, Decimal v2) const;

    // The quantity mask of the ledger for a stock's column: empty, "0" and "1" one decimal,
    // "2" two, "3" three; any other text gives an empty mask (the report keeps its own).
    static QString formatoQuantidade(const QString &casaDecimal);

private:
    int m_casas;
};
