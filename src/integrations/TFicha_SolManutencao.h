#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// "Solicitação de Manutenção": the printed request form (A4 portrait) with the company's
// header, the request's date, time and subject, and the footer naming the typist. The screen
// keeps one for its life; its query is opened for each output and closed after it.
//
//   ficha.Prepara(indice, assunto);
//   ReportDocument doc = ficha.prepare();
class TFicha_SolManutencao : public Report {
public:
    explicit TFicha_SolManutencao(Transaction &trPatrim, TDados *dados = nullptr);

    Dataset Query1;
    // The request to print and the subject as the screen shows it.
    void Prepara(qint64 indice, const QString &assunto);

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
