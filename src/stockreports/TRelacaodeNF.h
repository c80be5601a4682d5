#pragma once

#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/LinhaFiltro.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QString>
#include <QStringList>

class TDados;
class Transaction;

// "Relação de Nota Fiscal": the entries that carry an invoice number, one row per entry,
// product class and product group, grouped by cost centre, class and group, with the days
// from the invoice's issue to its receipt, the row's value, its share of the entry's freight
// and of its discount, and the net value; totals at each level and the average of the days.
//
// Freight and discount are shared by the row's value over the entry's total through the
// purchase reports' one routine (RateioFrete), so an entry split into several rows has its
// discount taken once, not once per row; an entry whose total is 0 shares neither. A row
// without an invoice date shows no days and stays out of the average; with no rows the
// average is 0.
//
// The filter dialog writes the filter line (`Filtro`, the seventh line of `Entradas`, values
// bound), the period and the stock label, then lays it out. Kept by its dialog for the run.
class TRelacaodeNF : public Report {
public:
    explicit TRelacaodeNF(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelacaodeNF() override;

    // The ten lines of the rows' query; [6] is the filter, written from `Filtro` at each run.
    QStringList Entradas;
    LinhaFiltro Filtro;
    QString Numero, w_DataInicial, w_DataFinal;

    // One level's figures: the rows' value, freight, discount and net value.
    struct Soma {
        Decimal valor, frete, desconto, liquido;
        void operator+=(const Soma &o)
        {
            valor += o.valor;
            frete += o.frete;
            desconto += o.desconto;
            liquido += o.liquido;
        }
    };
    Soma TotalGrupo, TotalTipo, TotalCusto, TotalRelatorio;
    // The days of the rows that have both dates, and how many they are.
    qint64 SomaDias = 0;
    int LinhasComDias = 0;
    // "Média Dias:" of the last run.
    Decimal MediaDias() const;

    // The rows of the last run (the query's columns and Valor, Descont, Frete, Liquido, Tempo).
    const MemoryRowSource &linhas() const { return m_linhas; }
    QString SqlEntradas() const;

private:
    void leLinhas();

    Transaction &m_tr;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
