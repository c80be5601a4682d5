#pragma once

#include "data/Dataset.h"
#include "data/Query.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

class TDados;
class Transaction;

// "Relação de Consumo": for each product of a class range, its exits, its returns and the
// net consumption over a period, with the monthly average of the exits, the date and price of
// its last purchase (both from the same purchase line) and its ABC class. The consumption filter writes line 3 of `Produtos`, the
// period, the stock and the exit type before each output. Exits and returns are summed per
// product from the documents' lines; a product whose net is 0 is left out. Kept for the run.
class TRelConsumo : public Report {
public:
    explicit TRelConsumo(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Produtos;
    // The stock reported, 0 for all; the last purchase (its date and price) is this stock's, or
    // this copy's stock's (EstoqueLocal) when every stock is reported.
    int estoque = 0;
    int EstoqueLocal = 0;
    QDate x_Data1, x_Data2;
    // Index of the filter's exit type ("Todas (menos transferência)", "Para Paciente",
    // "Transferência", "Perda", "Saidas Normais (Tudo/Todas)").
    int TipodeSaida = 4;
    // Months of the average: whole months (of 30.4375 days) between the dates, plus 1.
    static int Meses(const QDate &data1, const QDate &data2);
    // The exit and return conditions of an exit type.
    static QString CondicaoSaida(int tipo);
    static QString CondicaoDevolucao(int tipo);

    // Reads the rows as the report prints them (run before each layout).
    void Calcula();
    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    struct Figuras {
        QVariant saida, devolucao, dataCompra, precoCompra;
    };
    Figuras figuras(int produto);

    Query m_consultaData, m_saidas, m_devolucao;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
