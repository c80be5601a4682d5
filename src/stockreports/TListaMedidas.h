#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Listagem de Medidas": every unit of measure by code, with its name and factor, zebra rows
// in the company's second report colour. Previewed from the main menu, kept for the run.
class TListaMedidas : public Report {
public:
    TListaMedidas(Transaction &trZelva, TDados *dados = nullptr);

    Dataset IBQuery1;

private:
    DatasetRowSource m_fonte{IBQuery1};
    MobiliaRelatorio m_mobilia;
};
