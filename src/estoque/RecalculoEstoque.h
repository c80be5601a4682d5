#pragma once

#include "data/Decimal.h"
#include "data/Transaction.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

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
    // The same for many products in one call, with the same figures, for documents of thousands
    // of lines: the products `produtos` selects (a SELECT of one column of product numbers,
    // its parameters in `valores`). No row is created; a row that cannot be written keeps its
    // figures and the others go on. Returns the rows written.
    //
    //   RecalculaProdStokLista(tr, 1, "SELECT CODIGO FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", 12}});
    static int RecalculaProdStokLista(Transaction &tr, int estoque, const QString &produtos,
                                      const QVariantMap &valores = {});

private:
    // The decimal places ledger quantities are rounded to; none when the setting is not a
    // number the figures can be rounded to.
    static std::optional<int> CasasDoArredondamento(const QString &casaDecimal);
};
