#pragma once

#include "stockreports/RelatorioBalancoCC.h"

class TDados;
class Transaction;

// The exits with maximum balance ("Listagem Resumida de Saídas com Saldo Maximo"): each
// product with its net exits of the period (exits less returns), their average cost and value,
// its balance now, the maximum balance set for it and the quantity that restores that maximum;
// rows grouped by ABC class; totals of medicines and materials by the billing catalogue of the
// main database, the rows with negative quantities and the text export.
//
// The calling contract of TBalancoEstoqueCC, over BALANCOCCUSTOSALDOMAXIMO (no ABC class
// parameter): the caller sets Produtos' lines and parameters data1, data2, custo1, custo2,
// tipo1, tipo2, stok, the period and range captions, QRLabel27 ("Saida": net exits, "Saldo":
// balance at the end) and the public flags; the report writes its own stock sentence.
class TBalancoEstoqueCCSaldo : public RelatorioBalancoCC {
public:
    TBalancoEstoqueCCSaldo(Transaction &TransZelva, Transaction &TransFatura, TDados *dados = nullptr);

    static const QStringList LinhasPadrao;

    // The product's balance and maximum balance in a stock; stock 0 adds up every stock.
    Decimal ChecaQuantProdStok(int Stok, int produto);
    Decimal ChecaQuantSaldoMax(int Stok, int produto);

    QString FraseEstoque() const override;

private:
    void iniciaSaida();
    void preparaLinhas();
    void montaLayout();
    Decimal somaProdStok(int Stok, int produto, const QString &coluna);

    Transaction &m_fatura;
};
