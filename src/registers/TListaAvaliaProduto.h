#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QStringList>

class TDados;

// "Avaliação de Produto" on paper: the company's title band with the filter box (period,
// stocks, classes), one line per ranked product (code, name, value, quantity and the average
// unit value) alternating white and the company's second colour, and the company footer
// ("ListaAvaliaProdutos"). It prints the screen's ranking as it stands; the screen keeps one.
class TListaAvaliaProduto : public Report {
public:
    TListaAvaliaProduto(Dataset &ranking, TDados *dados = nullptr);

    void Filtro(const QStringList &linhas);

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
