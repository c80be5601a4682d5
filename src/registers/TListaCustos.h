#pragma once

#include "registers/ListagemCadastro.h"

// "Listagem de Centro de Custos": code, name, internal code and whether active.
class TListaCustos : public ListagemCadastro {
public:
    explicit TListaCustos(Transaction &tr, TDados *dados = nullptr);
    // Active cost centres only, or every cost centre but codes 0 and 1.
    void Seleciona(bool somenteAtivos) override;
};
