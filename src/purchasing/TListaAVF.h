#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Listagem de Produtos - Substância": every active product of class 1 under its active
// substance, each followed by the prices its suppliers quoted, oldest first. Opened from the
// main menu with no dialog, kept for the run; both queries are closed after each output.
class TListaAVF : public Report {
public:
    explicit TListaAVF(Transaction &trZelva, TDados *dados = nullptr);

    Dataset IBQuery1;
    Dataset IBQuery2;

private:
    DatasetRowSource m_produtos;
    DatasetRowSource m_precos;
    MobiliaRelatorio m_mobilia;
};
