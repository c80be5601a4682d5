#pragma once

#include "registers/ListagemCadastro.h"

// "Relação de Produtos": the product register's cost-versus-sale list as printed, with the
// same rows and order as the screen shows (its condition line) and the margin of the sale
// price over the last purchase.
class TListaProduto2 : public ListagemCadastro {
public:
    explicit TListaProduto2(Transaction &tr, Transaction &trFatura, TDados *dados = nullptr);
    // On the running program's connections (the listing asked from the product screen).
    TListaProduto2();
    // Takes no part: the register hands its own condition line over with defineCondicao().
    void Seleciona(bool) override {}
    // "25,00%" for a sale of 12,5 on a purchase of 10; "0.00%" without a last purchase.
    static QString Margem(const Decimal &venda, const Decimal &ultimaCompra);
};
