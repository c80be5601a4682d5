#pragma once

#include "stockreports/ListagemPorClasse.h"

// The price list ("Listagem de Produtos - Classe"): the products of a class range under their
// class, group and sub-group with their sale price (EXTRA, "#,##0.00").
class TListaPrecoVenda : public ListagemPorClasse {
public:
    static constexpr int LinhaBase = 5;
    TListaPrecoVenda(Transaction &trZelva, TDados *dados = nullptr);
};
