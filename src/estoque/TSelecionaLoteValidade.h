#pragma once

#include "data/Dataset.h"
#include "data/Transaction.h"

#include <QObject>
#include <QString>

// The batch-and-expiry picker shared by the movement screens: the batches of one product that
// still have a positive balance in the running stock, the one that expires first on top.
// QtCore only; TSelecionaLoteValidadeDialog shows it.
//
//   seletor.Produto = 42;
//   seletor.abre();                      // the dialog does this each time it is shown
//   seletor.LoteValidade.locate(...);    // the row the user chose
//   QString lote; QDate validade;
//   if (seletor.escolha(lote, validade)) ...
class TSelecionaLoteValidade : public QObject {
    Q_OBJECT
public:
    explicit TSelecionaLoteValidade(Transaction &trZelva, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TSelecionaLoteValidade(QObject *parent = nullptr);

    // The product whose batches are listed.
    int Produto = 0;
    // The stock read; the running stock of this copy unless set.
    QString Estoque;
    // Caption of the title panel; the caller writes the product's name into it.
    QString PanelTopo = QStringLiteral("Produto");

    // LOTE, VALIDADE, QTDE of each batch and expiry with a positive balance.
    Dataset LoteValidade;

    // Closes the list, binds the product and the stock and reads it again.
    void abre();
    // The current row's batch (trimmed) and expiry; false when the list is empty.
    bool escolha(QString &lote, QDate &validade) const;
};
