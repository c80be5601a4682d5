#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class Database;
class TDados;
struct ReportDocument;

// "Dados do Fornecedor / Cliente": the one-page data sheet of a partner of the stock
// database, with its bank data (the bank's name from the finance database's BANCOS). Made
// once by the partner register and kept; the query is closed after each run.
class TListaDadosFornecedor : public Report {
public:
    TListaDadosFornecedor(Transaction &trZelva, Database *financeiro, TDados *dados = nullptr);

    Dataset Consulta;
    // Chooses the partner the next run prints.
    void AbirTabForcenedor(qint64 fornecedor);
    ReportDocument prepara();
    // The bank's name for a code: empty for an empty code or one the finance database lacks.
    QString NomeBanco(const QString &banco) const;

private:
    Database *m_financeiro;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
