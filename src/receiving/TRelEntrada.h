#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QString>
#include <QVariantMap>

class TDados;
class Transaction;

// The printed entry: its header (supplier, invoice, dates, type, cost centre), its lines with
// lot and expiry, the totals of the header and its instalments. The caller sets the running
// stock and the entry number; the report reads the entry itself at each run.
//
//   TRelEntrada rel(sgbd.TransZelva());
//   rel.NumEstoque = QStringLiteral("1");
//   rel.NumeroEntrada = 42;
//   ReportPreviewWindow::preview(rel.prepare(), this);
class TRelEntrada : public Report {
public:
    explicit TRelEntrada(Transaction &tr, TDados *dados = nullptr);

    QString NumEstoque;
    qint64 NumeroEntrada = 0;

    // The entry's lines (detail rows).
    Dataset Entra2;

private:
    QString cabecalho(const QString &coluna) const;
    void leCabecalho();

    Transaction &m_tr;
    QVariantMap m_cabecalho;
    QString m_parcelas;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
