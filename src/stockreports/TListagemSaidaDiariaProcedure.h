#pragma once

#include "data/Dataset.h"
#include "data/Query.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

class ReportGroup;
class TDados;
class Transaction;

// "Movimento Diário do Estoque": per product, the quantities issued and returned over a
// period in one stock, the consumption and the balance at the end of the period, under the
// product's class. Rows come from BALANCOCCUSTO, or from BALANCOCCUSTOCOMTR for the transfer
// type; the balance from PRODUTOCMU. The daily exit filter rewrites lines 0, 6, 7 and 8 of
// `Produtos`, its parameters and the labels before each output. Kept for the run.
class TListagemSaidaDiariaProcedure : public Report {
public:
    explicit TListagemSaidaDiariaProcedure(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Produtos;
    Query CMU;
    QDate w_DataInicial, w_DataFinal;
    QString x_Classe1, x_Classe2, x_Grupo1, x_Grupo2, w_Stok;

    // Line 0 over BALANCOCCUSTOCOMTR (transfers) or BALANCOCCUSTO, with the grouping and the
    // ordering (lines 7 and 8).
    void Linhas(bool transferencia);
    // Every cost centre: the whole range of the key.
    static constexpr int CustoInicial = 0;
    static constexpr int CustoFinal = 2147483647;

    void Calcula();
    const MemoryRowSource &linhas() const { return m_linhas; }
    ReportGroup *QRGroup2 = nullptr;

private:
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
