#pragma once

#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

class TDados;
class Transaction;

// "Relatório de Divergências da Contagem": the adjustment's counted and recorded quantities
// valued at each product's average unit cost on the adjustment's date, with the valued
// difference, totals by class and group, and the lower, higher and convergent sums. Always
// previewed.
class TAjusteEstoqueCmu : public Report {
public:
    explicit TAjusteEstoqueCmu(Transaction &trZelva, TDados *dados = nullptr);

    // The adjustment, the grid's item condition, the adjustment's date (both ends of the cost
    // period) and the running stock whose costs are read.
    void Prepara(qint64 numero, const QString &condicao, const QDate &data, int estoque);

    // The summary's running sums of the last run.
    Decimal Convergentes, DiferencaMenor, DiferencaMaior;

private:
    Decimal m_valorAnterior, m_valorAtual;
    void le();

    Transaction &m_tr;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    QString m_motivo;
    QString m_condicao;
    qint64 m_numero = 0;
    QDate m_data;
    int m_estoque = 0;
};
