#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDateTime>

#include <memory>
#include <optional>

class Query;
class TDados;
class Transaction;

// "Relatório de Ponto de Pedido": the products of this copy's stock whose balance has fallen
// to or below their reorder point, by class and group, with the quantity and the cost to bring
// each back to it, and the total of that cost. The filter rewrites lines 0, 7 and 8 of
// `Produtos` and its parameters, and sets NumDias, DataInicial and Zebrado. The rows printed
// are read when the report is laid out, into `linhas()`: CLASSE, GRUPO, PRODUTO, A_NOME, SALDO,
// CUSTOUNITARIO, PONTOPEDIDO, QUANTOCOMPRAR, CUSTO. Kept for the run by the filter.
class TListaPontoPedido : public Report {
public:
    TListaPontoPedido(Transaction &trZelva, TDados *dados = nullptr);
    ~TListaPontoPedido() override;

    Dataset Produtos;
    // Only products moved in this copy's stock since DataInicial.
    bool NumDias = false;
    QDateTime DataInicial;
    bool Zebrado = true;

    // Lines 0 and 8: one row per product with the balances summed ("Estoque Geral"), or the
    // balance row as it stands.
    void Linhas(bool estoqueGeral);
    // Reads the rows and the total (run before each layout).
    void Calcula();
    const MemoryRowSource &linhas() const { return m_linhas; }
    // The sum of the cost of the rows printed.
    Decimal Total() const { return m_total; }
    // False for a stock that does not buy (ESTOQUE.COMPRA "N"): no cost columns, no total.
    bool Custos() const { return m_custos; }

private:
    // CUSTO1 of PRODUTOCMU for the product and its stock, today; null without a row.
    std::optional<Decimal> CustoMedio(int produto, int stok);
    bool Movimentou(int produto, int stok);

    TDados *m_dados;
    Transaction &m_tr;
    std::unique_ptr<Query> m_cmu, m_integra;
    MemoryRowSource m_linhas;
    Decimal m_total;
    bool m_custos = true;
    MobiliaRelatorio m_mobilia;
};
