#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// The count list in order of entry: the adjustment's header and reason, then each item with a
// blank box to count into, in the order the items were typed, without class or group bands.
class TListaAjuste1 : public Report {
public:
    explicit TListaAjuste1(Transaction &trZelva, TDados *dados = nullptr);

    void Prepara(qint64 numero, const QString &condicao);

    Dataset Itens;

private:
    Transaction &m_tr;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    QString m_motivo;
    qint64 m_numero = 0;
};
