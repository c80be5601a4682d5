#pragma once

#include "data/Decimal.h"

#include <QString>
#include <QVariant>

#include <vector>

// How many decimals a column of prices is shown with. A price is shown with the decimals it
// holds, and every row of a column with the same number, so that 0,085 and 0,080 read apart
// and line up: the most any value of the column uses, at least `minimo` and at most `maximo`
// (what the column stores: 4 for NUMERIC(18,4), 6 for a unit price kept in a double).
//
//   const QString formato = FormatoDePrecos({Decimal::parse(u"0,085").value(), Decimal(78)}); // "#,##0.000"
class CasasDecimais {
public:
    CasasDecimais(int minimo = 2, int maximo = Decimal::MaxScale) : m_minimo(minimo), m_maximo(maximo), m_casas(minimo) {}

    // Takes one value of the column into account; a null or non-number is passed over.
    void conta(const Decimal &v);
    void conta(const QVariant &v);
    int casas() const { return m_casas; }
    // The display format of the column: "#,##0.00", "#,##0.000" ...
    QString formato() const;

    // The decimals a value uses (0,0855 uses 4; 12,5 one; 78 none).
    static int usadas(const Decimal &v);

private:
    int m_minimo, m_maximo, m_casas;
};

QString FormatoDePrecos(const std::vector<Decimal> &valores, int minimo = 2, int maximo = Decimal::MaxScale);
