#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// The product barcode listing: every active product of one stock by name, its number printed
// as a Code 128 barcode, two columns to an A4 page, for scanning at the shelves. Prepara()
// sets the stock and the title before each preview; kept for the run by the main menu.
class TRelProdutosCodBarra : public Report {
public:
    TRelProdutosCodBarra(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Produtos;

    // The stock's products and the title "Relação de Produtos e Cód. Barra do Estoque  " n.
    void Prepara(int stok);

private:
    DatasetRowSource m_fonte{Produtos};
    MobiliaRelatorio m_mobilia;
};
