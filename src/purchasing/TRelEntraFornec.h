#pragma once

#include "purchasing/RelacaoEntradas.h"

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
// query under the same joins and filter. Kept for the run. Its rows: one per product line, or
// one per entry without lines.
//
//   TRelEntraFornec rel(sgbd.TransZelva(), &dados);
//   rel.DadosSQL[5] = "WHERE (entra1.stok =1) and Entra1.DATA >= '03/01/2026'";
//   rel.DadosSQL[6] = "  and Entra1.DATA <= '03/31/2026'";
//   rel.Estoque = 1;
//   ReportDocument doc = rel.prepare();
class TRelEntraFornec : public RelacaoEntradas {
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
    QString QRLabel23 = QStringLiteral("Todos: Tipos de entrada");

private:
    void leLinhas() override;
    Decimal ultimoPreco(const QVariant &produto);

    QHash<qlonglong, Decimal> m_precos;
};
