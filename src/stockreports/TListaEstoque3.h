#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <memory>

class Query;
class TDados;
class Transaction;

// "Listagem de Estoque" (landscape), the cost and sale-price comparison: for each product of a
// class range its last purchase price and average unit cost against its sale price, the
// Brasíndice and Simpro prices of the main database, and the margins of the sale price over
// both costs. The filter writes lines 2 and 3 of `Produtos`. The rows are read when the report
// is laid out, into `linhas()`: TIPO, NUMERO, A_NOME, MARCA, ULTCOMPRA, CMU, PV, BRASINDICE,
// SIMPRO, PERCUC, PERCCMU and the red flags PVVERMELHO, UCVERMELHO, CMUVERMELHO.
class TListaEstoque3 : public Report {
public:
    static constexpr int LinhaBase = 2;

    TListaEstoque3(Transaction &trZelva, TDados *dados = nullptr);
    ~TListaEstoque3() override;

    Dataset Produtos;

    void Calcula();
    const MemoryRowSource &linhas() const { return m_linhas; }
    int Itens() const { return m_itens; }

    // (pv / custo - 1) × 100 as "#,##0.00%"; "0,00%" for a cost of 0.
    static QString Margem(const Decimal &pv, const Decimal &custo);
    // The Simpro code as the price table keys it: left-padded with "0" to seven characters.
    static QString CodigoSimpro(const QString &codigo);

private:
    QString PrecoSimpro(int produto);

    TDados *m_dados;
    std::unique_ptr<Query> m_codigoSimpro, m_precoSimpro;
    MemoryRowSource m_linhas;
    int m_itens = 0;
    MobiliaRelatorio m_mobilia;
};
