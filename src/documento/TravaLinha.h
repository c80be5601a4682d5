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
bool TravaLinha(Transaction &tr, const QString &sql, const QVariantMap &parametros, const QString &emUso);
