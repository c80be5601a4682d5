#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/ExportaRelatorioTxt.h"
#include "reportkit/MobiliaRelatorio.h"
#include "stockreports/CustosProdutoCC.h"

#include <QStringList>

#include <functional>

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
class TBalancoEstoqueCCSaldo : public Report {
public:
    TBalancoEstoqueCCSaldo(Transaction &TransZelva, Transaction &TransFatura, TDados *dados = nullptr);

    Dataset Produtos;
    static const QStringList LinhasPadrao;

    bool PrecoVenda = false;
    bool CustoGeral = false;
    bool cbUnidade = false;
    int x_Zebra = 0;

    QString w_DataInicial, w_DataFinal, x_Classe1, x_Classe2;
    QString w_Titulo = QStringLiteral("Listagem Resumida de Saída com Saldo Maximo");
    QString QRLabel27 = QStringLiteral("Saidas");

    std::function<QString(const QString &parametro)> Parametro;

    bool ExibirProdNegativo = false;
    QString RelCodPublico;
    QStringList QRMemoStatus;
    ExportaRelatorioTxt Texto;
    CustosProdutoCC Custos;

    // The product's balance and maximum balance in a stock; stock 0 adds up every stock.
    double ChecaQuantProdStok(int Stok, int produto);
    double ChecaQuantSaldoMax(int Stok, int produto);

    // The rows of the last run with their computed columns (CMU, CMUDEV, CMUTOTAL, TOTALSAIDA,
    // TOTALDEV, TOTALCONS, CONSQTDE, SALDOPRODSTOK, SALDOMAX, REPOSICAO, TOTALMEDICAMENTO,
    // TOTALMATERIAL, NOMEGRUPO, DESCPRODUTO, UNIDADE).
    const MemoryRowSource &linhas() const { return m_linhas; }
    QString FraseEstoque() const;

private:
    void iniciaSaida();
    void preparaLinhas();
    void montaLayout();
    QString parametro(const QString &nome) const;

    Transaction &m_fatura;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    QString m_stok;
};
