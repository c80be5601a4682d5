#pragma once

#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"
#include "reportkit/NomesFinanceiro.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDados;
class Transaction;

// "Relação de Compras por CC": the purchase entry lines of a period totalled by the finance
// department and the nature of operation each line was charged to, the lines themselves on
// request (`xAnalitico`). Each line is valued net of its discount, with its IPI and its share
// of the entry's freight (RateioFrete). Department and nature names come from the finance
// database, read once per code and run; without that database they print empty.
//
// The filter dialog sets the query's filter line, the period and the flag, then lays it out.
// Kept by its dialog for the run.
//
//   TRelEntraCC rel(sgbd.TransZelva(), &dados);
//   rel.Filtro = TFiltroCentroCusto::LinhaFiltro(...);
//   rel.Periodo(inicio, fim);
//   ReportDocument doc = rel.prepare();
class TRelEntraCC : public Report {
public:
    explicit TRelEntraCC(Transaction &tr, TDados *dados = nullptr);

    // The query's lines; the seventh (index 6) is the filter.
    static const QStringList Analitico;
    // The filter line of the next run.
    QString Filtro;
    bool xAnalitico = false;

    void Periodo(const QDate &inicio, const QDate &fim);

    // Totals of the last run: the report's, and the department's and nature's being printed.
    Decimal TotalRelatorio, TotalDepto, TotalNatureza;

    // The rows of the last run (NUMERO, A_NOME, ENTRADA, NOMEFORNECEDOR, NUMERONF, DEPTO,
    // CUSTOS, QUANTIDADE, UNITARIO, TOTAL, NOMECUSTOS, NOMENAT).
    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    void leLinhas();

    Transaction &m_tr;
    TDados *m_dados;
    MemoryRowSource m_linhas;
    NomesFinanceiro m_nomes;
    MobiliaRelatorio m_mobilia;
    QString m_inicio, m_fim;
};
