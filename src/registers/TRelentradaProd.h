#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// " Relação de Notas Fiscais " of one product: its entry lines that carry an invoice number,
// newest first, with the entry, the invoice, the quantity in stock units and the supplier,
// under the company's title band. The product register makes one and reuses it.
//
//   rel.Abre(numero, nome);
//   ReportPreviewWindow::preview(rel.prepare(), this);
class TRelentradaProd : public Report {
public:
    explicit TRelentradaProd(Transaction &TransZelva, TDados *dados = nullptr);

    Dataset Entradas;
    void Abre(qint64 produto, const QString &nome);

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
