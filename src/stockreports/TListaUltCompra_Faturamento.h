#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <memory>
#include <optional>

class Query;
class TDados;
class Transaction;

// "Valor de Última Compra e Faturamento": the products issued to patients, most exit lines
// first, with their billing row of the main database (name, TISS and Simpro codes, latest
// billing price), the last purchase price and the margin of the billing price over it. The
// filter writes lines 5 and 6 of `IBQuery1`. The rows are read when the report is laid out,
// into `linhas()`: NUMERO, A_NOME, QUANTIDADE, TISSBRAS, SIMPRO, UNITARIO, PRECO, MARGEM.
class TListaUltCompra_Faturamento : public Report {
public:
    static constexpr int LinhaBase = 5;

    TListaUltCompra_Faturamento(Transaction &trZelva, TDados *dados = nullptr);
    ~TListaUltCompra_Faturamento() override;

    Dataset IBQuery1;

    void Calcula();
    const MemoryRowSource &linhas() const { return m_linhas; }

    // (billing ÷ purchase − 1) × 100 over both prices rounded to the even cent; 0 when either
    // is missing or not above 0.
    static Decimal margemlucro(const std::optional<Decimal> &faturamento, const std::optional<Decimal> &compra);

private:
    TDados *m_dados;
    std::unique_ptr<Query> m_IBQuery2, m_IBQuery3;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
