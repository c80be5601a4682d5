#pragma once

#include "report/ExportResult.h"

#include <QVariant>

// Where the cost-centre listing writes its spreadsheet during an Excel run: cells by row and
// column, counted from 1 as a spreadsheet counts them, then the end of the run.
class PlanilhaBalancoCC {
public:
    virtual ~PlanilhaBalancoCC() = default;
    virtual void Celula(int linha, int coluna, const QVariant &valor) = 0;
    // The run has ended: the sheet goes to the user; what went wrong, for the user.
    virtual ExportResult Conclui() = 0;
};
