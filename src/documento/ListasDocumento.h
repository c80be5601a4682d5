#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class Transaction;

// A code-and-name row of the lists a document's header picks from by name (cost centres,
// stocks, reasons), the name trimmed and the code as the combo keeps it (an integer).
struct ItemLista {
    QVariant codigo;
    QString nome;
};

// The (code, name) rows of `sql` in its order, for a list of the screen's own.
std::vector<ItemLista> LeListaCodigos(Transaction &tr, const QString &sql);

// The cost centres a new document may name: every one not marked inactive (a centre whose
// ATIVO was never written counts as active), by name. One list for every document screen.
std::vector<ItemLista> CentrosCustoAtivos(Transaction &tr);

// The reasons a return (its request and its note) gives, by name.
std::vector<ItemLista> MotivosDevolucao(Transaction &tr);
