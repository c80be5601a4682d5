#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// The production batches under the title "Listagem de Produtos Manipulados": each batch with
// its formula, dates, quantity, exit and the state its samples give it, followed by the
// ingredient lines with their lots. Both queries are closed after each output.
class TListaCtrlProducao : public Report {
public:
    explicit TListaCtrlProducao(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Lotes;
    Dataset Itens;

private:
    DatasetRowSource m_lotes;
    DatasetRowSource m_itens;
    MobiliaRelatorio m_mobilia;
};
