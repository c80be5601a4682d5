#pragma once

#include "stockreports/HistoricoProduto.h"
#include "stockreports/TotaisConsumo.h"

#include <QDate>

#include <functional>

// The consumption of one product: month by month in a chosen year (`Consumo`) with the
// year's, halves' and quarters' totals and the monthly average, and year by year over every
// year (`Consumo1`), for a range of stocks. The window draws the chosen chart kind over
// these datasets.
//
// Callers (the quotation screen, later the product register and the product evaluation)
// keep one instance, fill w_Codigo and w_Nome, call AtualGrafico() and show the window.
class TGraficoConsumo : public HistoricoProduto {
public:
    enum class Pagina { MesAMes, AnoAAno };

    TGraficoConsumo(Transaction &TransZelva, TDados *dados = nullptr);

    // "select * from SAIDAS_POR_ANO(...)": ANO, QTDE.
    Dataset Consumo1;

    Pagina pagina = Pagina::MesAMes;
    TotaisConsumo Totais;
    // Today, for the average of the current year; tests set it.
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

    // "Atualizar Grafico": reads the current page's data and, on "Mês a Mês", the totals.
    // False, with a message and nothing read, for a code that is not a number or a year
    // outside 2000 to 2030.
    bool AtualGrafico();
    // Changing page: "Ano a Ano" reads its data at once.
    bool MudaPagina(Pagina p);

    struct Ponto {
        QString rotulo;
        double valor = 0;
    };
    // The open data of a page as the charts plot it: month or year, quantity.
    QList<Ponto> Pontos(Pagina p);

private:
    bool abreAnoAAno();
};
