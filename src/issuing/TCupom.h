#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"

class TDados;
class Transaction;

// The list receipt of an exit, for a receipt printer: a narrow page with the exit's number as a
// barcode, the patient, the cost centre, the items and a signature line. Made once by the exit
// screen and kept; each print names the exit again.
//
//   TCupom cupom(zelva, fatura, &dados);
//   cupom.Abre(codsaida);
//   ReportDocument doc = cupom.prepare();
class TCupom : public Report {
public:
    TCupom(Transaction &zelva, Transaction &fatura, TDados *dados = nullptr);

    Dataset Saida;
    Dataset Itens;
    Dataset Paciente;

    // Restricts the exit to `codsaida` (the third line of Saida's statement).
    void Abre(qint64 codsaida);

private:
    QString campo(const char *nome) const;
    DatasetRowSource m_itens;
    TDados *m_dados;
    QString m_paciente, m_ccusto;
};
