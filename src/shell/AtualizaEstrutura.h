#pragma once

#include <QString>
#include <QStringList>

class Database;

// Brings an older stock database up to the columns and objects this version of the program
// expects. Each statement runs alone, in a transaction of its own that is committed at once,
// and a failure (the column or object already there, no right to alter the schema, the
// database out of reach) is ignored: on an up-to-date database every statement fails and
// nothing changes.
//
// Run once per start by the profile thread after login, on the UI thread:
//
//   AtualizaEstrutura(ctx.sgbd->Zelva(), argumentos.value(1));   // argument 2 of the program

// The statements run only when argument 2 is "UPDATE", in order.
const QStringList &AlteracoesCompletas();
// The statements run at every start, after the others.
const QStringList &AlteracoesSempre();

// The objects of the main database that the login needs before anyone has logged in; run on
// that database when they are missing.
const QStringList &AlteracoesPrincipal();

// Whether argument 2 of the command line asks for the whole list ("UPDATE" in any case).
bool PedeAtualizacaoCompleta(const QString &argumento2);

// Runs one statement on `banco`; false (and nothing else) when it failed.
bool ExecutaAlteracao(Database &banco, const QString &Comando);

// The whole list when `argumento2` asks for it, then the statements of every start. Returns
// how many statements took effect.
int AtualizaEstrutura(Database &zelva, const QString &argumento2);

// The statements of AlteracoesPrincipal() on the main database; how many took effect.
int AtualizaEstruturaPrincipal(Database &fatura);
