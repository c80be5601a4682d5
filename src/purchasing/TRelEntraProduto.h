#pragma once

#include "purchasing/RelacaoEntradas.h"

#include <QString>
#include <QStringList>

class TDados;
class Transaction;

// "Relação de Compras por Produtos": the running stock's entry lines of a period per product,
// with the lowest, the quantity-weighted average and the highest unit price paid. A line is
// worth quantity × factor × unit price (no discount, IPI or freight). A product whose
// quantities add up to 0 has no average: it prints 0.
//
// The filter dialog writes the query's filter lines (indexes 3 to 6), the period and the
// product label, then lays it out. Kept for the run. Its rows: one per entry line, with its
// product's MINIMO, MEDIO, MAXIMO and SUBTOTAL.
//
//   TRelEntraProduto rel(sgbd.TransZelva(), &dados);
//   rel.DadosSQL[3] = "WHERE (entra1.stok =1) and ENTRA1.DATA >= '03/01/2026'";
//   rel.DadosSQL[4] = " AND ENTRA1.DATA <= '03/31/2026'";
//   ReportDocument doc = rel.prepare();
class TRelEntraProduto : public RelacaoEntradas {
public:
    explicit TRelEntraProduto(Transaction &tr, TDados *dados = nullptr);

    QStringList DadosSQL;
    static const QStringList DadosSQLPadrao;
    static constexpr int PrimeiraLinhaFiltro = 3;
    static constexpr int UltimaLinhaFiltro = 6;

    QString w_Produto;

private:
    void leLinhas() override;
};
