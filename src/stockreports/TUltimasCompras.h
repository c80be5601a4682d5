#pragma once

#include "stockreports/HistoricoProduto.h"

#include <QDate>

// The last purchases of one product in a range of stocks, newest first (`Entradas`, "Qtd"
// lines), with the purchases per month (`Consumo2`, in stock units) and the exits per month
// (`Consumo`) of a chosen year. The window shows the grid and three charts over them.
//
// Same calling contract as TGraficoConsumo: fill w_Codigo and w_Nome, call
// AtualizaRelatorio(), show the window. The stock boxes start on the running copy's stock.
class TUltimasCompras : public HistoricoProduto {
public:
    TUltimasCompras(Transaction &TransZelva, TDados *dados = nullptr);

    // Lines as stored; line 4 is the condition AtualizaRelatorio() sets.
    Dataset Entradas;
    // Purchased quantity per month of the year: MES, QTDE; line 5 the entry-kind filter.
    Dataset Consumo2;

    // "Qtd": how many purchase lines; a whole number from 1.
    QString w_Quantidade = QStringLiteral("3");

    // "Atualizar Relatório". False, with a message and nothing read, for a code that is not a
    // number, a year outside 2000 to 2030 or a "Qtd" that is not a positive whole number.
    bool AtualizaRelatorio();

    struct Compra {
        QDateTime data;
        double unitario = 0;
    };
    // The unit cost line: the listed purchases, oldest first.
    QList<Compra> Custos();
};
