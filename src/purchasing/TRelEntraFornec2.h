#pragma once

#include "purchasing/RelacaoEntradas.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDados;
class Transaction;

// "Total de Compras por Fornecedor": the units the running stock received of each product per
// supplier over a period, with the unit price of the product's line in the stock's latest entry
// (of any type) and the value at the product's average unit cost at the end of the period
// (PRODUTOCMU's CUSTO2; 0 when it gives none).
//
// The filter dialog writes the query's filter lines (indexes 5 to 9) and the period, stock
// and type label, then lays it out. The query is ordered by supplier name and product so one
// supplier's rows always come together. Kept for the run. Its rows, kept until the next run:
// NOME, SUM, CODPRODUTO, A_NOME, UNITARIO (null without a line), CUSTO, TOTAL, SUBTOTAL.
//
//   TRelEntraFornec2 rel(sgbd.TransZelva(), &dados);
//   rel.Itens[5] = "WHERE Entra1.DATA >= '03/01/2026'";
//   ...
//   rel.Periodo(inicio, fim); rel.Estoque = 1;
//   ReportDocument doc = rel.prepare();
class TRelEntraFornec2 : public RelacaoEntradas {
public:
    explicit TRelEntraFornec2(Transaction &tr, TDados *dados = nullptr);

    QStringList Itens;
    static const QStringList ItensPadrao;
    static constexpr int PrimeiraLinhaFiltro = 5;
    static constexpr int UltimaLinhaFiltro = 9;

    int Estoque = 0;
    // `CMU`'s DATA1 and DATA2.
    QDate Data1, Data2;
    QString QRLabel14 = QStringLiteral("Tipo Entradas:");

private:
    void leLinhas() override;
};
