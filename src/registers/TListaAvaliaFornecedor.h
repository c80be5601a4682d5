#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QStringList>

class TDados;

// "Avaliação de Fornecedor" on paper: the company's title band with the filter box (stock,
// period, entry type), one line per ranked supplier (code, name, value) alternating white and
// the company's second colour, the sum of the values under "Total" and the company footer
// ("ListaAvaliaFornecedor"). It prints the screen's ranking as it stands; the screen keeps one.
class TListaAvaliaFornecedor : public Report {
public:
    TListaAvaliaFornecedor(Dataset &ranking, TDados *dados = nullptr);

    // The filter box's lines for the next output.
    void Filtro(const QStringList &linhas);

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
