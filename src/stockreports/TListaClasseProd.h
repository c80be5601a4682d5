#pragma once

#include "stockreports/ListagemPorClasse.h"

// "Listagem de Produtos - Classe": the products of a class range under their class, group and
// sub-group, each with its unit of measure (EXTRA).
class TListaClasseProd : public ListagemPorClasse {
public:
    static constexpr int LinhaBase = 6;
    TListaClasseProd(Transaction &trZelva, TDados *dados = nullptr);
};
