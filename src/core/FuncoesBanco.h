#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class Transaction;

// One-value reads from the main database that screens share. Both run in the main
// database's shared transaction of the connection module (ContextoSistema::atual().sgbd).

// The text of column `CampoRetorno` of the row of `Tabela` whose `CampoChave` equals `Valor`.
// No such row: a warning with `Mensagem` ("Registro não Encontrado" when empty) and an empty
// result. The value is bound as a parameter; the table and column names come from code and
// must be plain identifiers (a DataError refuses anything else before the database is asked).
//
//   QString nome = BuscaCampoTabela("DEPTO", "DEPTO", depto, "NOME", "Departamento não cadastrado");
QString BuscaCampoTabela(const QString &Tabela, const QString &CampoChave, const QVariant &Valor,
                         const QString &CampoRetorno, const QString &Mensagem = {});

// The database server's current date and time (view AGORA), so that every workstation stamps
// documents with the same clock.
QDateTime DataHoraServidor();

// The main database's shared transaction of the running program's connection module; throws
// std::logic_error when the program has none configured.
Transaction &TransacaoPrincipal();

// True for a name that can stand unquoted in SQL as a table or column: a letter followed by
// letters, digits, "_" or "$".
bool IdentificadorSimples(const QString &nome);
