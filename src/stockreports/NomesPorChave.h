#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class Transaction;

// Reads the names (or any text) of a set of keys in a few statements instead of one per row:
// `sql` selects the key and the text, and ends in "IN" followed by the list this routine
// appends, bound as parameters in chunks. Keys without a row are absent from the answer.
//
//   auto nomes = NomesPorChave(trFatura, "SELECT CODIGO, A_NOME FROM USUARIOS WHERE CODIGO IN", usuarios);
QHash<qint64, QString> NomesPorChave(Transaction &tr, const QString &sql, const QSet<qint64> &chaves);
