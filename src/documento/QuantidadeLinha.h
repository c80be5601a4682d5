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
