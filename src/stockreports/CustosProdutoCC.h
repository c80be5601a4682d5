#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>

class Query;
class Transaction;

// RoundTo(x, -n) of the reports: x rounded to n decimals, an exact tie going to the even
// neighbour.
Decimal RoundTo(Decimal valor, int casas);

// The unit costs and the closing balance of each product for one run of the cost-centre
// listings: the first row of a product asks PRODUTOCMU (or the last purchase), every later
// row of it, in any cost centre and in any order, reads what was kept. Costs and balances are
// exact, as the database gives them.
//
//   CustosProdutoCC custos(TransZelva);
//   custos.Inicia({d1, d2, stok, /*ultimaCompra*/ false, 1, /*arredonda*/ true, /*comSaldo*/ true});
//   const CustosProdutoCC::Custo &c = custos.De(produto);
class CustosProdutoCC {
public:
    struct Pedido {
        QDate data1, data2;
        // 0: every stock
        int stok = 0;
        // The last purchase price up to data2, times `inflacao`, instead of PRODUTOCMU's costs.
        bool ultimaCompra = false;
        Decimal inflacao = 1;
        // PRODUTOCMU's exit and return costs rounded to 3 decimals.
        bool arredonda = true;
        // The balance at data2 and its unit cost are needed (balance layouts): with the last
        // purchase price they still come from PRODUTOCMU.
        bool comSaldo = false;
    };
    struct Custo {
        Decimal cmu, cmudev, saldo, custoFinal;
    };

    explicit CustosProdutoCC(Transaction &zelva);
    ~CustosProdutoCC();

    // A new run: the kept costs go.
    void Inicia(const Pedido &pedido);
    const Custo &De(int produto);
    // The statements run for the costs since Inicia (each product at most once or twice).
    int consultas() const { return m_consultas; }

private:
    Custo consulta(int produto);

    Transaction &m_zelva;
    Pedido m_pedido;
    QHash<int, Custo> m_custos;
    int m_consultas = 0;
    // prepared once for the run
    std::unique_ptr<Query> m_cmu, m_ultimaCompra;
};
