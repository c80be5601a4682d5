#pragma once

#include <QString>

class Database;
class DbError;
class Transaction;

// The transfer link of an entry made from exit `codsaida`, kept in ENTRA1.EMPENHO: "TR"
// followed by the exit number as a whole number, with no leading zeros or blanks; "TRE" when
// the exit was read from another installation's stock database.
QString EmpenhoTransferencia(qint64 codsaida, bool externa = false);

// Whether an entry already carries the transfer link of exit `codsaida` (trailing blanks of a
// stored link do not count), read on `tr` of the stock database.
bool SaidaTransferida(Transaction &tr, qint64 codsaida);

// The entry that already took in the transfer of link `empenho`, as committed now (read on a
// transaction of its own); 0 when none.
qint64 EntradaDoVinculo(Database &zelva, const QString &empenho);

// Whether `e` is the database refusing a second entry with a transfer link that another entry
// already carries (the link's trigger or its unique index).
bool VinculoRepetido(const DbError &e);

// What the workstation that lost the race for link `empenho` tells its user: the entry that
// took the exit in, once that entry is committed; while the other workstation is still writing
// it (its entry not yet visible), that the exit is being taken in there.
QString TextoVinculoRepetido(Database &zelva, const QString &empenho);
