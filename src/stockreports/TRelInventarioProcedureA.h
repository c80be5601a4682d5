#pragma once

#include "stockreports/RelatorioInventario.h"

#include <QStringList>

// The stock revaluation at last purchase price: per product of the chosen classes, for a
// period and a stock (0: all), the opening balance, entries, exits, returns and closing
// balance from INVENTARIO (or INVENTARIO2), every quantity valued at the unit price of the
// product's most recent purchase entry line (any stock, any date; 0 without one). Grouped by
// class and, optionally, product group, with their totals, the grand total, the closing value
// split into medicines, materials, OPME and others, and the negative-balance marks with their
// legend (printed only when a row carries a mark). Values are not rounded before display.
//
// Created once and kept for the run: the caller sets Produtos' lines 0, 4 and 6 and the
// parameters inicio, final (dd/mm/yyyy), stok and CONSULTA, the title and the options.
class TRelInventarioProcedureA : public RelatorioInventario {
public:
    TRelInventarioProcedureA(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelInventarioProcedureA() override;

    static const QStringList LinhasPadrao;
    static inline const QString TituloInicial = QStringLiteral("Posição de Estoque a Preço de Ultima Compra");

    bool w_Resumo = false;
    bool Agrupar = true;

    // The unit price of the product's most recent purchase entry line; 0 without one.
    Decimal UltimaCompra(int produto);

private:
    void montaLayout();
    void preparaLinhas();

    std::unique_ptr<Query> m_cmu;
};
