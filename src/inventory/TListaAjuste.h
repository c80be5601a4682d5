#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// The adjustment listing: the items by class, group and product name under the adjustment's
// header and reason, with each group's counts of positive and negative adjustments. The full
// form prints quantity, balance and adjustment; the count form prints a blank box to count
// into instead, and may leave out the items whose adjustment is 0 at two decimals. A blind
// counter's form is the count form without the groups' counts, which weigh the quantity against
// the balance he must not see. Kept for the
// run by the adjustment screen; every request sets all of its choices afresh.
//
//   TListaAjuste lista(sgbd.TransZelva());
//   lista.Prepara(12, condicaoDaGrade, TListaAjuste::Forma::Contagem, /*soDivergentes*/ true);
//   PdfRenderer::render(lista.prepare(), arquivo);
class TListaAjuste : public Report {
public:
    explicit TListaAjuste(Transaction &trZelva, TDados *dados = nullptr);

    enum class Forma { Completa, Contagem, ContagemCega };
    void Prepara(qint64 numero, const QString &condicao, Forma forma, bool soDivergentes = false);

    Dataset Itens;

private:
    Transaction &m_tr;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    ReportBand *m_totais = nullptr;
    QString m_motivo;
    qint64 m_numero = 0;
};
