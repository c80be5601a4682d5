#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// Turnover and anti-turnover of the products that moved in a period, in descending name
// order: consumption over entries and entries over consumption (0 when the divisor is not
// positive), with the consumption valued at the average unit cost.
//
// The caller closes Produtos, sets its eight parameters (inicio, fim, ccusto01, ccusto02,
// tipo1, tipo2, stok, classeabc), the captions and x_Zebra; the report opens the query.
class TRotatividade : public Report {
public:
    TRotatividade(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRotatividade();

    Dataset Produtos;
    int x_Zebra = 0;
    QString w_Titulo = QStringLiteral("Giro / Anti-Giro");
    QString w_DataInicial, w_DataFinal, x_Classe1, x_Classe2;

    const MemoryRowSource &linhas() const { return m_linhas; }

    static Decimal Giro(Decimal entrada, Decimal consumo) { return entrada > 0 ? consumo / entrada : Decimal(); }
    static Decimal AntiGiro(Decimal entrada, Decimal consumo) { return consumo > 0 ? entrada / consumo : Decimal(); }

private:
    void preparaLinhas();

    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
