#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Transaction;

// The items of a drop-down that stores a code and shows a name: (code, name) pairs.
using OpcoesLista = QList<QPair<QVariant, QString>>;

// The first two columns of every row of `sql` (no parameters) as (code, name).
OpcoesLista LeOpcoes(Transaction &tr, const QString &sql);
