#pragma once

#include "registers/ListaAvaliacao.h"

// "Avaliação de Fornecedor" on paper: the company's title band with the filter box (stock,
// period, entry type), one line per ranked supplier (code, name, value) alternating white and
// the company's second colour, the sum of the values under "Total" and the company footer
// ("ListaAvaliaFornecedor"). It prints the screen's ranking as it stands; the screen keeps one.
class TListaAvaliaFornecedor : public ListaAvaliacao {
public:
    TListaAvaliaFornecedor(Dataset &ranking, TDados *dados = nullptr);
};
