#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// The printout of one internal message: the company header, the title "EMAIL INTERNO", sender,
// recipient, date, subject and the body, and the footer in the company's report colour.
// Created once by the mail window; `setINDICE` chooses the message before each printing.
//
//   TImprimeEmail relatorio(sgbd.TransFatura());
//   relatorio.setINDICE(indice);
//   ReportDocument doc = relatorio.prepare();
class TImprimeEmail : public Report {
public:
    explicit TImprimeEmail(Transaction &tr, TDados *dados = nullptr);

    void setINDICE(int indice);

    Dataset Carta;

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
