#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What a product report is asked for, checked before anything is read or written: the
// product's code must be a whole number and the period must not end before it starts.
struct PedidoProduto {
    qint64 produto = 0;
    QDate data1, data2;
    int estoque = 0;

    // The request, or nullopt after telling the user (through the Prompter) what is wrong.
    static std::optional<PedidoProduto> valida(const QString &produto, const QDate &data1, const QDate &data2,
                                               int estoque);
    // "where numero = 0" followed by the product's number: the products' condition the
    // ledger procedure takes.
    QString filtro() const;
    static QString texto(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
};
