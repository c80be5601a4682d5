#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Listagem de Classificação": the product groups under their class, each followed by its
// sub-groups, in the company's frame. Printed by the group register and the stock register;
// each keeps one for its run. The queries are closed after each output.
class TListaGrupoPro : public Report {
public:
    explicit TListaGrupoPro(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Query1;
    Dataset Query2;

private:
    DatasetRowSource m_grupos;
    DatasetRowSource m_subgrupos;
    MobiliaRelatorio m_mobilia;
};
