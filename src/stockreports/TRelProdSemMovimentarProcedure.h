#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <functional>
#include <memory>

class Query;
class TDados;
class Transaction;

// The products that did not move in a period, grouped by how long they have been idle
// ("Sem movimentar até: 030 dias", ..., "Sem Movimentacao" for products never moved), each
// with its balance valued at its average cost on the day of its last movement.
//
// Shared by every caller: a caller sets line 1 of Produtos with Filtro() (all products, or
// those idle at least 30, 60, 90, 180 or 365 days, or never moved), the parameters INICIO,
// FINAL (dates as "dd/mm/yyyy"), STOK (0 = all stocks), TIPO1, TIPO2 (class range), the
// captions, and lays it out.
class TRelProdSemMovimentarProcedure : public Report {
public:
    TRelProdSemMovimentarProcedure(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelProdSemMovimentarProcedure();

    // QTDDIAS of a product never moved.
    static constexpr int NuncaMovimentado = 1000;
    // Line 1 of Produtos for products idle at least `dias` days (30, 60, 90, 180, 365),
    // NuncaMovimentado for those never moved, anything else for all.
    static QString Filtro(int dias);

    Dataset Produtos;
    int x_Zebra = 0;
    QString w_Titulo = QStringLiteral("Produtos Sem Movimentação ");
    QString w_titulo2, w_DataInicial, w_DataFinal, x_Classe1, x_Classe2;
    // "Estoque - " and the stock's number, or "Todos Estoques".
    static QString TituloEstoque(int estoque);

    // Set from the company parameter of that name at each run.
    QString CodigoPublicoInventario;
    std::function<QString(const QString &parametro)> Parametro;

    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    void preparaLinhas();
    Decimal custo(int produto, const QVariant &data, int stok);

    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    std::unique_ptr<Query> m_cmu;
};
