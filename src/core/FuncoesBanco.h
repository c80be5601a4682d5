#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

class Transaction;

// Reads from the main database that screens share. They run in the main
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

// The active users born on this day and month, each with the name of their department, in
// the order the database returns them.
struct Aniversariante {
    QString nome, departamento;
};
std::vector<Aniversariante> AniversariantesDoDia(const QDate &dia);

// The main database's shared transaction of the running program's connection module; throws
// std::logic_error when the program has none configured.
Transaction &TransacaoPrincipal();

// True for a name that can stand unquoted in SQL as a table or column: a letter followed by
// letters, digits, "_" or "$".
bool IdentificadorSimples(const QString &nome);
