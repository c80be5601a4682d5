#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class Transaction;

// Reads a text for each of a set of keys in a few statements instead of one per row: `select`
// names the key and the text (in that order), without a WHERE clause, and `chave` the key column
// it is filtered on; `condicao`, when given, narrows the rows further. The
// keys go in sorted blocks, each bound as parameters: a block whose keys lie close together is
// read as one range, a scattered one as an IN list. Keys without a row are absent from the answer.
//
//   auto nomes = NomesPorChave(trFatura, "select codigo, a_nome from usuarios", "codigo", usuarios);
QHash<qint64, QString> NomesPorChave(Transaction &tr, const QString &select, const QString &chave,
                                     const QSet<qint64> &chaves, const QString &condicao = {});
