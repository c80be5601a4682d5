#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Listagem de Produtos - Substância": the products of a class range that have an active
// substance, grouped by the substance's name. The filter writes lines 5 and 6 of `IBQuery1`.
class TListaClasseProdSubst : public Report {
public:
    static constexpr int LinhaBase = 5;
    TListaClasseProdSubst(Transaction &trZelva, TDados *dados = nullptr);

    Dataset IBQuery1;

private:
    DatasetRowSource m_fonte{IBQuery1};
    MobiliaRelatorio m_mobilia;
};
