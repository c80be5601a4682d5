#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "lookups/TConsultaMatMed.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "reportkit/MobiliaRelatorio.h"

#include <vector>

class TDados;
class Transaction;

// The movement ledger of the product chosen in the product lookup, for a period and the
// running stock: the CARDEX rows (the opening balance first) under the company's title band,
// each with the balance after it (entries and returns add, exits subtract, any other row adds
// its signed quantity).
// Kept by the lookup window for the run; prepara() reads the ledger again each time.
//
//   TConsultaMatMedRazao razao(sgbd.TransZelva(), &dados);
//   if (auto r = consulta.parametrosRazao())
//       ReportPreviewWindow::preview(razao.prepara(consulta, *r), this);
class TConsultaMatMedRazao {
public:
    TConsultaMatMedRazao(Transaction &TransZelva, TDados *dados = nullptr);

    ReportDocument prepara(TConsultaMatMed &consulta, const TConsultaMatMed::Razao &razao);

    Dataset Razao;

private:
    DatasetRowSource m_linhas;
    Report m_relatorio;
    MobiliaRelatorio m_mobilia;
    ReportElement *m_produto = nullptr;
    std::vector<Decimal> m_saldos;
};
