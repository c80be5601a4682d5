#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

#include <functional>

class TDados;
class Transaction;

// The products of the running stock that have a balance and did not move in a period, by
// class name and product name, each with the unit price of its newest entry line and the
// days since its latest exit from the stock ("Sem Mov" when it never left it; the days are
// counted without sign, so a future-dated exit also gives a positive number).
//
// The caller sets the period (w_Data1, w_Data2, the general filter's dates) and its captions;
// the stock is the running one (Estoque, this copy's stock unless a test sets it).
class TRelProdSemMov : public Report {
public:
    TRelProdSemMov(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelProdSemMov();

    Dataset IBQuery1;
    QDate w_Data1, w_Data2;
    QString w_Titulo = QStringLiteral("Relação de Produtos com Saldo e Sem Movimentação");
    QString w_DataInicial, w_DataFinal;
    std::function<int()> Estoque;
    std::function<QDate()> Hoje = [] { return QDate::currentDate(); };

    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    void preparaLinhas();

    MemoryRowSource m_linhas;
    TDados *m_dados;
    MobiliaRelatorio m_mobilia;
};
