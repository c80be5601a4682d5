#pragma once

#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QHash>
#include <QString>
#include <QStringList>

class TDados;
class Transaction;

// "Relação de Compras por Fornecedor": the running stock's entries of a period per supplier,
// each with its product lines. A line without a price (0 or less) is valued at the product's
// last purchase price (the purchase-type line with a positive price and the latest invoice
// date, in any stock; 0 when there is none) and its total is marked "*"; the supplier
// sub-totals and the report total add the product lines, so they may differ from the sum of
// the entries, as the note under the total says. "Somente Total" prints the entries and the
// supplier totals without headings or product lines.
//
// The filter dialog writes DadosSQL's filter lines (indexes 5 to 10), the stock, the flags and
// the labels, then lays it out. The entries are read with DadosSQL and their lines with one
// query under the same joins and filter. Kept for the run.
//
//   TRelEntraFornec rel(sgbd.TransZelva(), &dados);
//   rel.DadosSQL[5] = "WHERE (entra1.stok =1) and Entra1.DATA >= '03/01/2026'";
//   rel.DadosSQL[6] = "  and Entra1.DATA <= '03/31/2026'";
//   rel.Estoque = 1;
//   ReportDocument doc = rel.prepare();
class TRelEntraFornec : public Report {
public:
    explicit TRelEntraFornec(Transaction &tr, TDados *dados = nullptr);

    // The entries' query, thirteen lines; the filter is lines 6 to 11 (indexes 5 to 10).
    QStringList DadosSQL;
    static const QStringList DadosSQLPadrao;
    static constexpr int PrimeiraLinhaFiltro = 5;
    static constexpr int UltimaLinhaFiltro = 10;

    // The running stock (`Estoques`).
    int Estoque = 0;
    bool SomenteTotal = false;
    QString w_DataInicial, w_DataFinal;
    QString QRLabel23 = QStringLiteral("Todos: Tipos de entrada");

    // The report total of the last run.
    Decimal Total;
    // The rows of the last run: one per product line, or one per entry without lines.
    const MemoryRowSource &linhas() const { return m_linhas; }

    // "Estoque: " with the stock's code and name (an inactive or unknown stock: its code alone).
    static QString RotuloEstoque(Transaction &tr, int estoque);

private:
    void leLinhas();
    Decimal ultimoPreco(const QVariant &produto);

    Transaction &m_tr;
    MemoryRowSource m_linhas;
    QString m_estoque;
    QHash<qlonglong, Decimal> m_precos;
    MobiliaRelatorio m_mobilia;
};
