#pragma once

#include "inventory/TListaProdutosContagem.h"

// "Etiqueta para Contagem": one tag per product of the chosen classes (of every stock), with
// its number, internal code, class, name, entry unit, the running stock's balance (with
// "Saldo"; empty where the stock has no row for it) and the boxes of two counts and a recount.
// Kept for the run by the count-sheet filter; Prepara() rewrites the query in full.
class TListaProdutosContagem2 : public Report {
public:
    explicit TListaProdutosContagem2(Transaction &trZelva, TDados *dados = nullptr);

    void Prepara(const EscolhaContagem &escolha);

    Dataset Query1;

private:
    DatasetRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
