#pragma once

#include <QString>
#include <QVariantMap>

class Transaction;

// Takes the row a `SELECT … WITH LOCK` names inside the caller's unit of work, and keeps it
// until that unit ends: of two workstations doing the same thing to one record, the second is
// refused at once with `emUso` (a Recusa, nothing written), instead of reading what the first
// has not committed yet and doing the work again. True when the row exists.
//
//   UnidadeDeTrabalho unidade(tr);
//   TravaLinha(tr, "SELECT NUMERO FROM PEDIDO WHERE NUMERO = :NUMERO WITH LOCK", {{"NUMERO", n}},
//              "Cotação em uso em outra estação.");
//   ... read, check and write ...
//   unidade.confirma();
//
// `esperaMs` lets a claim wait that long for one the other workstation holds only for a moment
// (a step of a long action that commits step by step): refused at once, two such actions each
// refuse the other halfway and neither ends. It must be the unit's first write, so that
// trying again changes nothing.
bool TravaLinha(Transaction &tr, const QString &sql, const QVariantMap &parametros, const QString &emUso, int esperaMs = 0);
