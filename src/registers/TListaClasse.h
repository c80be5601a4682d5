#pragma once

#include "registers/ListagemCadastro.h"

// "Listagem de Classe": class code, name and billing grouping.
class TListaClasse : public ListagemCadastro {
public:
    explicit TListaClasse(Transaction &tr, TDados *dados = nullptr);
    // Active classes only (a class without the flag counts as active), or every class.
    void Seleciona(bool somenteAtivos) override;
};
