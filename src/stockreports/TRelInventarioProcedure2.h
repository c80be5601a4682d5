#pragma once

#include "stockreports/RelatorioInventario.h"

#include <QStringList>

// The monthly summary of the stock by class ("Balancete Mensal do Estoque Sintetico"): one line
// per product class with its opening, entry, exit, return and closing values and a grand total.
// The products are valued as in the full inventory (ValoracaoInventario) and each one's
// closing value comes from its balance a day after the period, with which its exits are
// reconciled, so every class line balances. No product lines print.
//
// Created once and kept for the run; the caller sets Produtos' lines (0 the procedure, 4 an
// optional WHERE, 6 the order), the parameters inicio, final, stok, CONSULTA and the captions.
class TRelInventarioProcedure2 : public RelatorioInventario {
public:
    TRelInventarioProcedure2(Transaction &TransZelva, TDados *dados = nullptr);

    static const QStringList LinhasPadrao;
    static inline const QString TituloPadrao = QStringLiteral("Balancete Mensal do Estoque Sintetico");

private:
    void montaLayout();
    void preparaLinhas();
};
