#pragma once

#include "stockreports/RelatorioInventario.h"

#include <QStringList>

// The full inventory valuation ("Inventário do Estoque"): per product of the chosen classes,
// for a period and a stock (0: all), the opening balance, entries, exits, returns and closing
// balance, each in quantity, unit cost and value; grouped by class and optionally by product
// group, with their totals, the grand total, the closing value split into medicines,
// materials, orthoses and prostheses (OPME) and others, and marks on products whose balance
// went negative. INVENTARIO (or INVENTARIO2) gives quantities and unit costs; the values come
// from ValoracaoInventario, and each product's closing value from its balance a day after the
// period, with which the row's exits are reconciled.
//
// Created once and kept for the run: the caller sets Produtos' seven lines (0 the procedure,
// 4 an optional WHERE, 6 the order) and parameters inicio, final (dd/mm/yyyy), stok,
// CONSULTA, the captions and the switches below, then lays it out.
class TRelInventarioProcedure : public RelatorioInventario {
public:
    TRelInventarioProcedure(Transaction &TransZelva, TDados *dados = nullptr);

    static const QStringList LinhasPadrao;

    // ---- the caller's switches
    // xw_Resumo: totals only, the product rows take no room.
    bool xw_Resumo = false;
    // Product group headers and footers inside the class.
    bool xcbAgruparGrupo = false;
    // "Sem Valores": quantities only.
    bool SemValores = false;
    bool ColunaUnidade = true;
    // "Total por Grupo": no class bands and no product rows, the group footers name their group.
    bool TotalPorGrupo = false;

    // ---- set by the report at each run
    QString CodigoPublicoInventario;

private:
    void montaLayout();
    void aplicaOpcoes();
    void preparaLinhas();
};
