#pragma once

#include "data/Decimal.h"
#include "data/Transaction.h"

#include <QDate>
#include <QString>

// A product's movement totals in one stock (its PRODSTOK row) rebuilt from the ledger. The
// product register recalculates on request; the entry screen recalculates every product a
// posted entry touched, creating the stock's row when the product had none.
class RecalculoEstoque {
public:
    struct Totais {
        Decimal entradas, saidas, devolucoes;
    };

    // A ledger quantity rounded to the stock's decimal places (halves away from zero).
    static Decimal ArredondaQuantidade(Decimal q, const QString &casaDecimal);
    // Sums of the ledger CARDEX_CALC of a product in a stock over a period, each quantity
    // rounded to the stock's decimal places first.
    static Totais SomaCardex(Transaction &tr, qint64 produto, int estoque, const QDate &inicio, const QDate &fim);
    // The period every recalculation reads: 1 January 1999 to 31 December of this year.
    static QDate InicioRecalculo();
    static QDate FimRecalculo();
    // Writes the ledger totals into the product's row of the stock when they differ, leaving the
    // opening balance and cost alone; `criaLinha` creates a missing row with zeroed opening
    // figures. True when a row was written.
    static bool RecalculaProdStok(Transaction &tr, qint64 produto, int estoque, bool criaLinha);
};
