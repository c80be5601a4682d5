#pragma once

#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QString>
#include <QStringList>

class TDados;
class Transaction;

// "Relação de Compras por Classificação": the running stock's entry lines of a period per
// product class, for a class range and optionally one product sub-group, with a value
// (quantity × factor × unit price) per class and for the report. "Somente Total" prints the
// class headers and totals only; the totals still add every line. Lines whose product has no
// class are not listed.
//
// The filter dialog writes the query's lines 5 to 7 (indexes 4 to 6), the period, the stock
// and the flag, then lays it out. Kept for the run.
class TRelEntraProdutoClasse : public Report {
public:
    explicit TRelEntraProdutoClasse(Transaction &tr, TDados *dados = nullptr);

    QStringList DadosSQL;
    static const QStringList DadosSQLPadrao;
    static constexpr int PrimeiraLinhaFiltro = 4;
    static constexpr int UltimaLinhaFiltro = 6;

    QString w_DataInicial, w_DataFinal, w_stok;
    bool SomenteTotal = false;

    Decimal Total;
    // One row per entry line, with its class's SUBTOTAL.
    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    void leLinhas();

    Transaction &m_tr;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
