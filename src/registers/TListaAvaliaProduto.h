#pragma once

#include "registers/ListaAvaliacao.h"

// "Avaliação de Produto" on paper: the company's title band with the filter box (period,
// stocks, classes), one line per ranked product (code, name, value, quantity and the average
// unit value) alternating white and the company's second colour, and the company footer
// ("ListaAvaliaProdutos"). It prints the screen's ranking as it stands; the screen keeps one.
class TListaAvaliaProduto : public ListaAvaliacao {
public:
    TListaAvaliaProduto(Dataset &ranking, TDados *dados = nullptr);
};
