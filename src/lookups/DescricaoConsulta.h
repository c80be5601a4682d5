#pragma once

#include <QAnyStringView>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class Dataset;
class Query;
class Transaction;

// Reading the row a lookup describes for a key the user typed, and the values a lookup takes
// from the screens' shared datasets.

// Opens the query; a key that does not convert to the column's type, or is too long for it,
// names no row (false) instead of failing.
bool AbreDescricao(Query &q);

// The open query's current row as field name to value, the query closed after; nothing at its
// end.
std::optional<QVariantMap> LinhaDescrita(Query &q);

// The row of `sql` whose parameter `parametro` is the whole number `chave`, as field name to
// value; nothing when the key is no whole number or no row has it.
std::optional<QVariantMap> LinhaPorCodigo(Transaction &trans, const QString &sql, const QString &parametro,
                                          const QVariant &chave);

// The current row's value of `campo` in a shared dataset; NULL when the dataset is closed or
// empty, or has no such column.
QVariant ValorAtual(Dataset &ds, QAnyStringView campo);
