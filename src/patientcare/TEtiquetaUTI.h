#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"

#include <QString>

class Transaction;

// "Etiqueta" of the bed board when the installation prints neither the six-block report nor
// the text label: eight identical identification labels in two columns on an A4 sheet. The
// board sets the captions; eight rows of CID only repeat the label.
class TEtiquetaUTI : public Report {
public:
    explicit TEtiquetaUTI(Transaction &fatura);

    QString Nome, Leito, Convenio, Data, CPS, CPS2;

private:
    Dataset m_repete;
    DatasetRowSource m_fonte;
};
