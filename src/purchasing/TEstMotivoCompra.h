#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

class TDados;
class Transaction;

// " Relação de Compras " by purchase reason: the requisitions of a period counted and totalled
// per reason, each with its share of the count and of the value, the most frequent first;
// requisitions without a reason form a row of their own. The caller sets `DATA1` and `DATA2`
// through Periodo() and previews or prints it; `Motivos` is closed after each output.
class TEstMotivoCompra : public Report {
public:
    explicit TEstMotivoCompra(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Motivos;
    // The count and the value over every row, summed before the rows print.
    qint64 x_Quant = 0;
    Decimal x_Total;

    void Periodo(const QDate &data1, const QDate &data2);

    // A share as the report writes it: a whole number and "%"; empty when the whole is zero.
    static QString Percentual(const Decimal &parte, const Decimal &todo);

private:
    void somaTotais();

    DatasetRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
