#pragma once

#include "registers/ListagemCadastro.h"

// "Relação de Produtos Filial x Sede": each local product beside the headquarters standard
// product it is linked to. Its rows are read again at every preview.
class TRelListaPordutoPadraoSede : public ListagemCadastro {
public:
    explicit TRelListaPordutoPadraoSede(Transaction &tr, TDados *dados = nullptr);
    void Seleciona(bool) override {}
};
