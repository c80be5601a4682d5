#pragma once

#include "data/Decimal.h"

#include <QString>
#include <QVariant>

#include <optional>

class Field;

// What a numeric column may hold, said once for the whole program: its kind (a quantity, a
// price, an amount, a percentage, a whole count), its least and greatest value and its decimals.
// The table of declarations lives in Dominio.cpp, keyed by "TABLE.COLUMN" (Field::origin()), so
// every dataset that reads the column carries the rule, whoever writes into it:
//
//  - Field::setValue() refuses a value outside the domain before storing it (a box as it is
//    left, a grid's cell, a dialog, an import or a batch that sets the field);
//  - Dataset::post() refuses a record whose changed value escaped it (a value copied from
//    elsewhere), before anything is written;
//  - the database error translator tells a CHECK constraint on a declared column in the same
//    words;
//  - a report element bound to a field reads dominioDoCampo() for its kind and decimals.
//
// Where nothing narrower is known, a quantity, a price, an amount and a percentage are not
// negative, and a discount percentage goes from 0 to 100. The column's own capacity (SMALLINT,
// NUMERIC(18,4)...) is checked apart, by the boxes and the engine; a declared greatest value
// lies within it.
//
//   if (const Dominio *d = dominioDaColuna(u"ENTRA2.DESCONTO"))   // Percentual, 0 a 100
//       ...;
//   if (auto texto = recusaDoDominio(campo, Decimal(-7)))           // "O preço não pode ser negativo."
//       ...;
struct Dominio {
    enum class Tipo {
        Quantidade, // goods counted, moved or asked for
        Preco,      // a unit's price or cost
        Valor,      // an amount of money (a freight, a discount, an instalment)
        Percentual, // a rate over a value
        Inteiro,    // a whole count that is not goods (days, units of a kit)
    };
    Tipo tipo = Tipo::Quantidade;
    Decimal minimo;                // the least value taken: 0, or more where the rule says so
    std::optional<Decimal> maximo; // the greatest; none: the column's capacity
    // Decimals the value keeps: 0 whole, -1 those of the column.
    int casas = -1;

    // "quantidade 0 a 999999, 4 casas" — how a test or a report names the domain.
    QString descricao() const;
};

// The declaration for "TABLE.COLUMN" (upper case), or null when the column has none.
const Dominio *dominioDaColuna(QStringView origem);
// The declaration of the column a field reads, or null (calculated fields, expressions).
const Dominio *dominioDoCampo(const Field &f);

// The refusal, in the user's words, of `valor` in domain `d`; none when it is taken.
std::optional<QString> recusaDoDominio(const Dominio &d, const Decimal &valor);
// The same for a field (none when the field has no domain or the value is not a number).
std::optional<QString> recusaDoDominio(const Field &f, const QVariant &valor);
// Throws DataError with the refusal of `valor` for field `f`.
void confereDominio(const Field &f, const QVariant &valor);

// The text a CHECK constraint of a declared column is told with: the constraint named
// CK_<TABLE>_<COLUMN> whose column has a domain gives that domain's range; none otherwise.
std::optional<QString> recusaDaRestricao(const QString &restricao);
