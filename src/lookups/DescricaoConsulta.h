#pragma once

#include <QVariantMap>

#include <optional>

class Query;

// Reading the row a lookup describes for a key the user typed.

// Opens the query; a key that does not convert to the column's type, or is too long for it,
// names no row (false) instead of failing.
bool AbreDescricao(Query &q);

// The open query's current row as field name to value, the query closed after; nothing at its
// end.
std::optional<QVariantMap> LinhaDescrita(Query &q);
