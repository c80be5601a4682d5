#pragma once

#include "data/Decimal.h"

#include <QString>
#include <QVariant>

// Quantities against balances, exactly: a document never holds a quantity or a balance in a
// double, so 0.1 + 0.2 issued from a balance of 0.3 leaves exactly nothing.
struct SaldoDocumento {
    // Whether `saldo` covers `quantidade` in a stock that counts `casas` decimals (ESTOQUE.
    // CASADECIMAL): both are taken to that many places first, halves away from zero, as the
    // stock shows them.
    static bool Cobre(Decimal saldo, Decimal quantidade, int casas);

    // Whether a stock refuses to go below zero. Its own ESTOQUE.SALDONEGATIVO decides when it
    // is set ('N' refuses, anything else accepts); when it is NULL the installation's setting
    // (config.ini [main] saldonegativo, "S" unless told) does, in the same way. The database's
    // balance trigger reads only the stock's own flag and stays the last guard; this is the one
    // place the program decides.
    static bool RecusaNegativo(const QVariant &saldoNegativoDoEstoque, const QString &configuracao);
};
