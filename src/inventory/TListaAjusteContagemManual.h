#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QVariantMap>

class TDados;
class Transaction;

// "Listagem p/ Contagem": the products the adjustment screen's page "Filtro" lists, by class
// and name, each with its position in its class ("Ord") and a blank box to count into, under
// the adjustment's header (blank when its cost centre is missing) and reason.
class TListaAjusteContagemManual : public Report {
public:
    explicit TListaAjusteContagemManual(Transaction &trZelva, TDados *dados = nullptr);

    // The adjustment, the page's product condition ("where ...") with its bound values, and
    // the stock whose products are listed.
    void Prepara(qint64 numero, const QString &condicao, const QVariantMap &valores, int estoque);

    Dataset Cabecalho;
    Dataset Produtos;

private:
    Transaction &m_tr;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    QString m_motivo;
    qint64 m_numero = 0;
    int m_ordem = 0;
};
