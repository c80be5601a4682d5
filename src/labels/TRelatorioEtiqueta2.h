#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"

class Transaction;

// The driver-printed label sheet: a strip of three labels side by side, one per row of the
// workstation's ETIQUETA table, the highest position first. The rows are read through the
// transaction that stored them, when the report is prepared.
//
//   TRelatorioEtiqueta2 rel(sgbd.TransZelva());
//   ReportPrinter::print(rel.prepare());
class TRelatorioEtiqueta2 : public Report {
public:
    explicit TRelatorioEtiqueta2(Transaction &tr);

    Dataset Etiqueta;

private:
    DatasetRowSource m_fonte;
};
