#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Relação de Produtos com Saldo Negativo": the active products whose balance in this copy's
// stock is below zero, by class and then name. Opened from the menu without a filter;
// Prepara() rewrites the query for the stock before each preview. Kept for the run.
class TRelProdNegativo : public Report {
public:
    explicit TRelProdNegativo(Transaction &trZelva, TDados *dados = nullptr);
    // On the running program's connections (the screen opened from the menu).
    TRelProdNegativo();
    // The stock the listing is of: the central data module's pharmacy, else the running stock.
    static int EstoqueDaSessao();

    Dataset ProdNegativo;
    void Prepara(int estoque);

private:
    int m_estoque = 0;
    DatasetRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
