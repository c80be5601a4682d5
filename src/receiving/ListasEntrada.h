#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class Transaction;

// The code-and-name tables the entry header picks from by name, in name order, names trimmed.
struct ItemListaEntrada {
    QVariant codigo;
    QString nome;
};

// MOTIVOCOMPRA: the purchase reasons by their number (INDICE).
std::vector<ItemListaEntrada> MotivosCompra(Transaction &tr);
// FORMAPAGAMENTO: the payment terms by their code, trimmed (the entry keeps it as text).
std::vector<ItemListaEntrada> FormasPagamento(Transaction &tr);
