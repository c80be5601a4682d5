#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Listagem de Fornecedores": the partners the filter line of `Fornec` selects (its fourth
// line, "WHERE ATIVO = 'S'" as designed), grouped by supplier group, partners without a group
// first. `Fornec` is closed after each output.
class TListaFornecedor2 : public Report {
public:
    static constexpr int LinhaFiltro = 3;

    explicit TListaFornecedor2(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Fornec;

private:
    DatasetRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
