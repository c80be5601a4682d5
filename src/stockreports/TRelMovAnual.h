#pragma once

#include "data/Decimal.h"
#include "report/LinhasDoMestre.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TDados;
class Transaction;

// "Movimentação Anual de Produtos": the products of a stock by class, each with its balance,
// its consumption month by month over one year (ANUALPRODUTO2) with the year's total, and
// under it the purchase authorisations still waiting for their entry.
//
// A month prints its figure only when it is above 0 ("0" otherwise, a later row of the
// product overwriting an earlier one), while the total adds every row, negative ones
// included. The product's cost figures (PRODUTOCMU over 2000 to 2030) are read for every
// product and kept in `CMU`; the "Custo Médio" column prints none of them.
//
// The filter dialog rebuilds `Prod` (its values in `ParametrosProd`), sets the stock, the
// year's dates and its caption, then lays it out. The monthly figures and the
// authorisations are read once per run for all products. Kept by its dialog for the run.
class TRelMovAnual : public Report {
public:
    explicit TRelMovAnual(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelMovAnual() override;

    QStringList Prod;
    QVariantMap ParametrosProd;
    // This copy's stock: the products' balances, the cost figures and the stock's name.
    int Stok = 0;
    // movimentacao's period ("01/01/2026", "31/12/2026") and the year's caption.
    QString data1, data2, w_Ano;
    // "Estoque: " with the stock's number and name, set by each run.
    QString w_Estoque;

    struct Custos {
        Decimal CUSTOS, CUSTOD, SALDO2, CUSTO2;
        QString NEGATIVOANT, NEGATIVO;
    };
    QHash<qint64, Custos> CMU;

    // A month's cell: the figure as "#,##0.00" when above 0, else "0".
    static QString CelulaMes(const Decimal &valor);
    static const QStringList Meses;

    const MemoryRowSource &produtos() const { return m_produtos; }
    const MemoryRowSource &pedidos() const { return m_pedidos; }

private:
    void leTudo();

    Transaction &m_tr;
    MemoryRowSource m_produtos, m_pedidos;
    LinhasDoMestre m_fontePedidos;
    MobiliaRelatorio m_mobilia;
};
