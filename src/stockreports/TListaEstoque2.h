#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class ReportGroup;
class TDados;
class Transaction;

// "Listagem de Estoque": one line per product of a class range with its opening balance,
// entries, exits, returns and balance in this copy's stock, under its class, group and
// sub-group. The balance filter writes line 6 of `Produtos` (and binds its values) before each
// output; the rows are read when the report is laid out. Kept for the run by the filter.
class TListaEstoque2 : public Report {
public:
    explicit TListaEstoque2(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Produtos;
    // This copy's stock (`w_Far`): the balances are read there.
    int Estoque = 0;
    QString x_Classe1, x_Classe2;
    ReportGroup *QRGroup2 = nullptr;

    // The trimmed name, " (" public code ")" unless it is empty or begins with "." or
    // "XXXX", and ", " the trimmed brand when there is one.
    static QString Descricao(const QString &nome, const QString &codPublico, const QString &marca);

    // Reads the rows as the listing prints them (run before each layout).
    void Calcula();
    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    TDados *m_dados;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
