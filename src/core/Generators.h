#pragma once

#include <QString>

class Database;
class Dataset;
class Transaction;

// Generators and one-record-at-a-time navigation.
//
// Keys of new rows are given by the tables' insert triggers; the program only reads a
// generator's current value (GEN_ID with increment 0): to show the number a new document is
// expected to get, as a provisional key, and to find the newest record. Register and document
// screens move through their records by rewriting one WHERE line of their dataset's select
// text with the builders below, so each move fetches one record.
//
//   ds.selectSql() = {"select * from PRODUTOS", WherePrimeiro("NUMERO", "PRODUTOS")};
//   NavegaRegistro("NUMERO", "GEN_PRODUTO", ds, 1, 3);   // next product

// The generator's current value plus one, read through the central data module's query
// UltimoRegistro; naming a database binds the query to it (and it stays bound there). The
// transaction argument is not used: the database's default transaction is.
qint64 ProximoValorGenerator(const QString &Generator, Database *bd = nullptr, Transaction *tr = nullptr);

// GEN_ID(Generator, Incremento) on `tr`: with a positive step the value returned belongs to the
// caller alone (no other attachment ever receives it), which is how a key is reserved before
// the rows that carry it are written on more than one database; 0 reads the current value.
// The generator's name is the caller's constant, never typed text.
qint64 AvancaGenerator(Transaction &tr, const QString &Generator, qint64 Incremento);

// "WHERE C = ( SELECT MIN( C ) FROM T)"
QString WherePrimeiro(const QString &Campo, const QString &Tabela);
// "WHERE C = " and Valor - 1; throws DataError when Valor is not a whole number.
QString WhereAnterior(const QString &Campo, const QString &Tabela, const QString &Valor);
// The greatest key below Valor within Faixa keys. Valor as in WhereAnterior.
QString WhereAnteriorFaixa(const QString &Campo, const QString &Tabela, const QString &Valor, int Faixa);
// The smallest key above Valor. Valor as in WhereAnterior.
QString WhereProximo(const QString &Campo, const QString &Tabela, const QString &Valor);
// The key equal to the generator's current value.
QString WhereUltimo(const QString &Campo, const QString &Tabela, const QString &Generator);
// "WHERE C = " and the newest key within the generator's last Faixa values ("= 0" when none),
// looked up now on `tr`, or on `bd`'s default transaction, or on the stock database.
QString WhereUltimoFaixa(const QString &Campo, const QString &Tabela, const QString &Generator, int Faixa,
                         Database *bd = nullptr, Transaction *tr = nullptr);

// Moves `ds` (whose object name is its table) to the first (Tipo 1), previous (2), next (3) or
// last (4) record by rewriting line `LinhaSQL` (from 0) of its select text and reopening it.
// Previous and next stay on the current record, with a warning, at either end of the table;
// previous and last step over deleted keys within a window of 3000.
void NavegaRegistro(const QString &Campo, const QString &Generator, Dataset &ds, int LinhaSQL, int Tipo);
