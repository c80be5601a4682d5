#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QVariantMap>

class TDados;

// "Listagem de Empenhos" (A4 portrait): the commitments the list tab selects, each with its
// lines' total and the supplier's name ("Não Encontrado" when the stock database has none).
// Kept by the commitment screen; its query opens before printing and closes afterwards.
class TListaEmpenho : public Report {
public:
    explicit TListaEmpenho(TDados &dados);

    Dataset Lista;
    // The condition line ("WHERE ..." without the word) and its parameters, DATA1 and DATA2 among them.
    void setCondicao(const QString &condicao, const QVariantMap &params);

private:
    TDados &m_dados;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
