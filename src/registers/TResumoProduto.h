#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Transaction.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The product summary ("Resumo do Produto"): one product of the stock database, read only,
// with its average unit cost in the running stock and in all stocks and its per-stock rows.
// It first shows the product with the highest number, afterwards the last one viewed; it
// writes nothing. QtCore only; TResumoProdutoDialog shows it.
//
//   TResumoProduto resumo(sgbd.TransZelva(), 2);
//   resumo.FormShow();
//   resumo.BotaoCodigoClick();   // asks "Ir Para"
class TResumoProduto : public QObject {
    Q_OBJECT
public:
    TResumoProduto(Transaction &trZelva, int estoque, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TResumoProduto(int estoque, QObject *parent = nullptr);
    ~TResumoProduto() override;

    Dataset Produtos;
    Dataset ProdStok;

    // Average unit costs at the end of today: in the running stock and in all stocks.
    Decimal CMUEstoque;
    Decimal CMUGeral;
    // Names of the product's class, unit and group.
    QString NomeClasse;
    QString NomeEmbalagem;
    QString NomeGrupo;
    // The barcode kind as the box lists it ("1 - Por produto"); empty for an unknown kind.
    QString CodigoBarra;
    static const QStringList TiposCodigoBarra;

    void FormShow();
    void BotaoCodigoClick();
    qint64 NumeroAtual() const;

signals:
    // The product shown changed (its costs and names with it).
    void mudou();

private:
    void abreCondicao(const QString &condicao, const QVariantMap &valores = {});
    void ProdutosCalcFields();
    Decimal custo(qint64 produto, int estoque);
    QString nome(const QString &sql, const QVariant &chave);

    Transaction &m_tr;
    int m_estoque;
};
