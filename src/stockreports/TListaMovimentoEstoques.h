#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QStringList>

class TDados;
class Transaction;

// The movement of a period by stock, one row per product with one column per stock and the
// row's total: the consumption of the stocks that serve patients (" Lista de Consumo", from
// MOVIMENTOGERAL) or the entries of every stock (" Lista de Entradas (Quantidades)", from
// MOVIMENTOGERAL2). The ten stock columns are headed, in stock-number order, by the first 14
// characters of the stocks' names, as the procedures fill them.
//
// The caller sets DATA1 and DATA2 of `Movimento` (text "dd/mm/yyyy") and the period captions,
// and lays it out; each run reads the stocks again.
//
//   TListaMovimentoEstoques lista(tr, dados, TListaMovimentoEstoques::Tipo::Consumo);
//   lista.Movimento.setParam("DATA1", "01/03/2026");
//   lista.Movimento.setParam("DATA2", "31/03/2026");
//   ReportDocument doc = lista.prepare();
class TListaMovimentoEstoques : public Report {
public:
    enum class Tipo { Consumo, Entradas };
    static constexpr int Colunas = 10;
    static constexpr int LarguraNome = 14;

    TListaMovimentoEstoques(Transaction &TransZelva, TDados *dados, Tipo tipo);
    ~TListaMovimentoEstoques();

    Tipo tipo() const { return m_tipo; }

    Dataset Movimento;
    QString w_Titulo;
    QString w_DataInicial, w_DataFinal;

    // The ten headings: the stocks in number order (for consumption only those whose PACIENTE
    // is "S"), each cut to its first 14 characters; empty for columns without a stock.
    static QStringList TitulosEstoques(Transaction &tr, Tipo tipo);
    // The headings of the last run.
    const QStringList &titulos() const { return m_titulos; }

private:
    Tipo m_tipo;
    QStringList m_titulos;
    DatasetRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
