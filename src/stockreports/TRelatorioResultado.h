#pragma once

#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QString>

class TDados;
class Transaction;

// "Relatório de Consumo/Faturado" (landscape): the rows RESUMO holds, products of the excluded
// class grouping left out, with what was issued, returned and consumed at the last purchase
// price beside what was charged and not charged, the difference between the charged and the
// consumed quantity (red when less was charged than consumed) and the result; totals of the
// consumption cost, the charged value and the result. Prints whatever the last calculation
// stored, under the period and cost-centre range the screen shows. Kept by its screen.
//
//   TRelatorioResultado rel(sgbd.TransZelva(), &dados);
//   rel.Periodo(inicio, fim);
//   rel.Custos("1", "999");
//   ReportDocument doc = rel.prepare();
class TRelatorioResultado : public Report {
public:
    explicit TRelatorioResultado(Transaction &tr, TDados *dados = nullptr);

    void Periodo(const QDate &inicio, const QDate &fim);
    void Custos(const QString &custo1, const QString &custo2);

    // The quantities compared, each taken as a whole number: charged less net consumption.
    static Decimal Diferenca(const Decimal &faturado, const Decimal &consumo);

    Decimal TotalConsumo, TotalFaturado, TotalLucro;

    // The rows of the last run (CODIGO, A_NOME, QUANT_CONSUMO, DEVOLUCAO, CONSUMO, ULTCOMPRA,
    // TOTALCONSUMO, QUANT_FATURA, QUANT_FATURA1, TOTALFATURA, DIFERENCA, UNITARIOFATURADO,
    // VALORFATURADO, LUCRO).
    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    void leLinhas();

    Transaction &m_tr;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    ReportElement *m_diferenca = nullptr;
};
