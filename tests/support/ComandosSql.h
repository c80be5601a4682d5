#pragma once

#include "data/Database.h"
#include "data/Transaction.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Statements a test runs straight on its database copies, as another workstation or program
// that shares the databases does: rows written before a screen opens, and what a screen left
// behind, read back outside its own transaction. Values in `valores` are bound by name
// (":NOME"), never pasted into the text.
//
//   executa(dbs.zelva(), "UPDATE ESTOQUE SET SALDONEGATIVO = 0");
//   const qint64 n = le(dbs.zelva(), "SELECT MAX(NUMERO) FROM PRODUTOS").toLongLong();
//   EXPECT_EQ(conta(dbs.zelva(), "SELECT COUNT(*) FROM SAIDA1 WHERE PEDIDO = :P", {{"P", pedido}}), 1);

// One statement without values, schema work included (a trigger's body keeps its ":NEW.X"),
// in a transaction of its own, committed.
void executa(Database &db, const QString &sql);
// One statement with its values, in a transaction of its own, committed: the first column of
// the row it returns (RETURNING, a singleton SELECT), or NULL.
QVariant executa(Database &db, const QString &sql, const QVariantMap &valores);
// Several statements in one transaction, committed together.
void executa(Database &db, const QStringList &sqls);
// One statement on a transaction the test holds, committed at once (retaining, so its open
// datasets stay): the first column of the row it returns, or NULL.
QVariant executa(Transaction &tr, const QString &sql, const QVariantMap &valores = {});

// The first column of the first row a statement gives, on a fresh transaction (committed, so a
// RETURNING writes): what another workstation sees now. NULL when there is no row.
QVariant le(Database &db, const QString &sql, const QVariantMap &valores = {});
// The first column of the first row a statement gives on a transaction the test holds (the
// one a screen reads through, say), which it leaves as it was. NULL when there is no row.
QVariant le(Transaction &tr, const QString &sql, const QVariantMap &valores = {});
// A count (or any integer) read as le() reads.
int conta(Database &db, const QString &sql, const QVariantMap &valores = {});
