#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDateTime>

class TDados;
struct ReportDocument;

// "Extrato de Clientes/Fornecedores": the open receivable instalments of a client in the
// finance database, landscape, one group per client name with the sums of instalment, title
// value, discount and settled value. "Atraso" counts the days from the title's issue to the
// settlement, or to the moment of printing while the instalment is open. Made once by the
// partner register and kept; the query is built for each run and closed after it.
class TExtratoCliForPaisagem2 : public Report {
public:
    explicit TExtratoCliForPaisagem2(Transaction &trFinanceiro, TDados *dados = nullptr);

    Dataset Consulta;
    // The statement's query for client `cliente`.
    void MontaConsulta(qint64 cliente);
    ReportDocument prepara(qint64 cliente);
    // Whole days from `emissao` to `baixa`, or to `agora` when `baixa` is empty.
    static qint64 Atraso(const QDate &emissao, const QDate &baixa, const QDateTime &agora);

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    QDateTime m_agora;
};
