#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

class TDados;
class Transaction;

// Batch and expiry control of one stock: per product, each batch whose expiry falls in the
// period with what entered, what left (exit lines of the same batch and an expiry in the
// period), the batch adjustments and the batch's balance now, and a total per product.
//
// The caller sets line 4 of Produtos (FiltroProdutos), Estoque, the period and the options,
// then lays it out. The per-row queries bind the batch read from the database, so a batch
// text with an apostrophe is looked up as it is. An empty result gives no pages.
class TRelCtrlLoteValidade : public Report {
public:
    TRelCtrlLoteValidade(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelCtrlLoteValidade() override;

    static const QStringList LinhasProdutos;
    // Line 4 of Produtos: the expiry period ("mm/dd/yyyy" literals of validated dates) and the
    // conditions, each already built from whole numbers.
    static QString FiltroProdutos(const QDate &inicio, const QDate &fim, const QString &condicoes);

    Dataset Produtos;
    int Estoque = 0;
    QDate Inicio, Fim;
    // "Somente Lote de Produtos com Saldos": batches without balance are not printed, nor the
    // total of a product whose balance sums to 0.
    bool SomenteComSaldo = true;
    // "S" or "N"; the printed result is the same either way.
    QString Sintetico = QStringLiteral("N");
    QString w_Titulo = QStringLiteral("Controle de Lote e Validade");
    QString w_DataInicial, w_DataFinal;

    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    double saidas(int produto, const QString &lote);
    double saldoLote(int produto, const QString &lote);
    double ajuste(int produto, const QString &lote);

    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
