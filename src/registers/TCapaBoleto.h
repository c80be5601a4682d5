#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
struct ReportDocument;

// "Imprimir Capa para Boleto": the address cover that goes with a partner's bank payment
// forms. The recipient (the partner, read from the stock database) at the top, the sender (the
// current company, with its logo) at the foot of the page. Made once by the partner register
// and kept; the query is closed after each run.
class TCapaBoleto : public Report {
public:
    explicit TCapaBoleto(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Consulta;
    // Lays the cover out for partner `fornecedor`.
    ReportDocument prepara(qint64 fornecedor);

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
