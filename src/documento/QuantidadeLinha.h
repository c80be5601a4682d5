#pragma once

#include "base/Prompter.h"
#include "data/Decimal.h"

#include <QString>

#include <functional>
#include <optional>

class Dataset;
class Field;
class QObject;

// What a quantity column of a document's lines may hold. No line takes goods the other way
// by a negative quantity: the stock's triggers would post it as its opposite (an exit of -7
// raises the balance by 7). The bounds are those the document gives its column; a value
// outside them is refused as typed, before anything is written.
struct LimitesQuantidade {
    // The smallest and largest quantity a line takes; no bound when empty.
    std::optional<Decimal> minimo = Decimal::fromRaw(1); // 0,0001
    std::optional<Decimal> maximo = Decimal(999999);
    // The refusal of a negative quantity, in the document's own words.
    QString negativa = QStringLiteral("A quantidade não pode ser negativa.");
    Prompter::Kind tipo = Prompter::Kind::Warning;
    // While it answers true the bounds are lifted (an entry counted at the dock starts at 0);
    // a negative quantity is refused all the same.
    std::function<bool()> semLimites;
};

// The refusal a quantity meets in a column with those limits (`rotulo` names the column), or
// none when the column takes it.
std::optional<QString> RecusaDaQuantidade(const Decimal &quantidade, const LimitesQuantidade &limites,
                                          const QString &rotulo);

// Installs the limits on column `campo` of `linhas`: a value typed or set into it is refused
// before it is stored, and a line is refused before it is posted when its quantity escaped
// them (a value read from elsewhere). Runs before the document's own rules of the column;
// the rules stay with the dataset, whose owner is the document. Call it before the dataset
// opens, as addField.
void LimitaQuantidade(Dataset &linhas, const QString &campo, LimitesQuantidade limites);

// The database multiplies a line's quantity by its price (a line total computed in a trigger
// or a column, the order's sum) in 64-bit integers scaled by both columns' decimals: a
// NUMERIC(18,4) quantity times a NUMERIC(18,6) price stops the statement with an integer
// overflow beyond 922.337.203,68, and a computed total then breaks the reading of every line.
// A value typed into either column whose product with the other goes beyond that is refused
// as typed, and the line again before a post. Call it before the dataset opens, as addField.
void LimitaTotalLinha(Dataset &linhas, const QString &quantidade, const QString &preco);
// The largest product the database takes for two numeric columns with those decimals, shown
// with two decimals; none when any Decimal product fits.
std::optional<Decimal> MaiorTotalLinha(int casasQuantidade, int casasPreco);

