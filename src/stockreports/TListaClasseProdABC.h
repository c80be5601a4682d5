#pragma once

#include "stockreports/ListagemAlfabetica.h"

// "Listagem de Produtos - Geral": the products of a class range by name, with the active
// substance and the maker, zebra rows in the company's second report colour.
class TListaClasseProdABC : public ListagemAlfabetica {
public:
    TListaClasseProdABC(Transaction &trZelva, TDados *dados = nullptr);
};
