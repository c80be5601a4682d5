#pragma once

#include "stockreports/RelatorioInventario.h"

#include "reportkit/ExportaRelatorioTxt.h"

#include <QStringList>

// The monthly stockroom movement report of public bodies (RMA), portrait: per product group, in
// group-number order, the values of the opening balance, entries, net exits (returns netted at
// the exit cost) and the current balance, each group with its budget line
// "3.3.3.9.0.<2 digits>.<4 digits>" of the group number and a grand total. "Resumo" prints one
// numbered line per group instead of the products.
//
// Created once and kept for the run; the caller sets Produtos' parameters inicio, fim
// (dd/mm/yyyy), Stok and CONSULTA, the month, the captions the installation configures and
// the switches, opens Produtos and previews it. It takes part in the text export without rows,
// so an export run writes nothing and leaves the last file as it was.
class TBalancoEstoqueRMA : public RelatorioInventario {
public:
    TBalancoEstoqueRMA(Transaction &TransZelva, TDados *dados = nullptr);

    static const QStringList LinhasPadrao;

    // ---- the caller's settings
    bool Resumo = false;
    // "mmm/yyyy" of the period's first day
    QString qrlMesReferencia;
    // The installation's captions: the report's official name, the ministry, the managing
    // unit's code and the management code.
    QString TituloOficial = QStringLiteral("RELATÓRIO MENSAL DE MOVIMENTAÇÃO DE ALMOXARIFADO - RMA");
    QString Ministerio, CodigoUG, CodigoGestao;

    ExportaRelatorioTxt Texto;

    // The budget line of a product group.
    static QString LinhaOrcamento(const QVariant &grupo);

private:
    void montaLayout();
    void preparaLinhas();

    int m_cont = 0;
};
