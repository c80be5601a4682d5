#pragma once

#include "purchasing/RelacaoEntradas.h"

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
// and the flag, then lays it out. Kept for the run. Its rows: one per entry line, with its
// class's SUBTOTAL.
class TRelEntraProdutoClasse : public RelacaoEntradas {
public:
    explicit TRelEntraProdutoClasse(Transaction &tr, TDados *dados = nullptr);

    QStringList DadosSQL;
    static const QStringList DadosSQLPadrao;
    static constexpr int PrimeiraLinhaFiltro = 4;
    static constexpr int UltimaLinhaFiltro = 6;

    QString w_stok;
    bool SomenteTotal = false;

private:
    void leLinhas() override;
};
