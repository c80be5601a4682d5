#pragma once

#include "data/Dataset.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class Transaction;

// The generic equivalents of a product: the active products that share its active substance,
// with their leaflet text and the product's photo. Returns nothing. The last purchase price is
// shown once a caller set Tipo to "ZELVA" (the purchase order), for every later showing too.
//
//   TGenerico g(sgbd.TransZelva());
//   g.MatMed.setParam("W_NUMERO", QString::number(numero));
//   g.ShowModal();
class TGenerico : public QObject {
    Q_OBJECT
public:
    explicit TGenerico(Transaction &TransZelva, QObject *parent = nullptr);

    QString Tipo;
    std::function<int()> exibeModal;
    int ShowModal();

    bool ultCompraVisivel() const { return Tipo == u"ZELVA"; }

    void FormActivate();
    void FormClose();

    Dataset MatMed;
    Dataset ListaGenerico;
};
