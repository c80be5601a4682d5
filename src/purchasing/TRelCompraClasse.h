#pragma once

#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QString>
#include <QStringList>

class TDados;
class Transaction;

// "Relatório de Entradas por Classificação" / "Relatório de Entradas por Motivo": one line per
// product class, or per purchase reason, with the number of distinct products bought and the
// purchase value of the period. A line's value is taken net of its discount, with its IPI and
// its share of the invoice's freight, through RateioFrete (the reports that charge freight to
// lines agree to the cent); an invoice of total 0 shares no freight. Entries of every stock.
// A run without rows prints no page.
//
// The filter dialog writes the first query line (the name column, Classe or Motivo), the
// filter line, the memo lines under the title and the title, then lays it out. Kept for the run.
//
//   TRelCompraClasse rel(sgbd.TransZelva(), &dados);
//   rel.Produtos[0] = TRelCompraClasse::SelectMotivo;
//   rel.Produtos[TRelCompraClasse::LinhaFiltro] = "WHERE Entra1.DATA>='01.03.2026'  and ...";
//   rel.QRMemo1 = {"Data: 01.03.2026 até 31.03.2026"};
//   rel.w_Titulo = "Relatório de Entradas por Motivo";
//   ReportDocument doc = rel.prepare();
class TRelCompraClasse : public Report {
public:
    explicit TRelCompraClasse(Transaction &tr, TDados *dados = nullptr);

    // The first line of the query for each title: the class name or the reason name.
    static const QString SelectClasse;
    static const QString SelectMotivo;
    // The index of the filter line in Produtos.
    static constexpr int LinhaFiltro = 8;

    // The query as the dialog leaves it (eleven lines). The report reads the entry lines under
    // the same joins and filter and adds them up itself (the grouping and value of lines 1-3
    // and 10-11 are computed here).
    QStringList Produtos;
    QStringList QRMemo1;
    QString w_Titulo;

    // The groups of the last run: NOME, PRODUTO (distinct products), VALOR (Decimal).
    const MemoryRowSource &linhas() const { return m_linhas; }
    Decimal Total;

private:
    void leLinhas();

    Transaction &m_tr;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
