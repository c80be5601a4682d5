#pragma once

#include "stockreports/RelatorioBalancoCC.h"

#include <QStringList>

class TDados;
class Transaction;

// The stock consumption report ("Relatório de Consumo"): for a period and a range of cost
// centres, each product's exits, returns and net consumption in quantity and value (costed
// once per product at the period's average costs, or at the last purchase price), grouped by
// class, product group and sub-group, with the balance at the end of the period and the ABC
// class; class, group and grand totals, the medicine and material totals, the group-total
// table and the products with negative figures.
//
// One instance for the run, kept by its filter dialog, which on every output closes Produtos,
// sets its lines 6 (filter) and 8 (ordering), the parameters data1, data2 (dd/mm/yyyy), custo1,
// custo2, tipo1, tipo2, stok, classeabc (null), the labels and the flags below, then outputs.
class TBalancoEstoqueCCC : public RelatorioBalancoCC {
public:
    TBalancoEstoqueCCC(Transaction &TransZelva, TDados *dados = nullptr);

    static const QStringList LinhasPadrao;

    // ---- the caller's settings, beyond the shared ones
    // Bands: class header and footer, group header and footer, sub-group header; the rows
    // (false: "Resumo", totals only).
    bool ExibeClasse = true, ExibirGrupos = false, ExibeSubGrupo = false;
    bool Lista = true;

    // ---- set by the report at each run
    QStringList ListaGrupo, ListaTotalGrupo;
    Decimal xTotalGeralSaida;
    Decimal TotalMedicamento, TotalMaterial;

    // The rows with their costs, the totals and the lists (the output runs it).
    void Calcula();

private:
    void montaLayout();

    ReportGroup *m_classe = nullptr, *m_grupo = nullptr, *m_subgrupo = nullptr;
};
