#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Relatório de Leitos Vagos": the active beds that no one occupies at the moment of printing,
// by ward. Nothing prints when every bed is taken.
class TMapaDesocupacao : public Report {
public:
    explicit TMapaDesocupacao(Transaction &fatura, TDados *dados = nullptr);

    Dataset LEITOS;

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
