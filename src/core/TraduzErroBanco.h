#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class Database;
class DbError;
class TSGBD;

// The translation of database errors into Portuguese messages chosen by their Firebird code,
// some of which offer or force the end of the program (through
// ContextoSistema::pedirEncerramento()); every box goes through Prompter::current(). Runs on
// the UI thread only. Errors reach it through the program's one error path
// (ControleDeErroException in base/ControleDeErro.h) once it is installed there:
//
//   InstalaTraducaoErroBanco();          // at start-up
//   ...
//   protege([&] { screen.Gravar(); });   // a DbError is translated

// Makes the error path hand every DbError to TraduzErroBanco with the running program's
// connection module (ContextoSistema::atual().sgbd), RecuperarErro cleared first. Without a
// connection module the error's own text is shown.
void InstalaTraducaoErroBanco();

// Shows (or acts on) one database error as its code asks. Never throws.
void TraduzErroBanco(TSGBD &sgbd, const DbError &E);

// The code of the translation table that stands for this error. Firebird 3 reports the same
// failure with other status vectors than the engine the table was written for: update
// conflicts are reduced to the lock-conflict code, and the specific code of an error wrapped
// in a DSQL error wins over the wrapper, except for an unknown object. A vector with no code
// of the table gives its first code.
std::int64_t CodigoEfetivo(const DbError &E);

// The remote address of the attachment that runs transaction `transacao` of database
// `banco`, looked up on a transaction of its own; empty for an embedded attachment.
// std::nullopt when the transaction is not found or the lookup fails.
std::optional<QString> EnderecoDaTransacao(Database &banco, const QString &transacao);

// The conflict observer InstalaTraducaoErroBanco() installs (data/ObservaConflito.h): notes the
// address of the workstation whose transaction held what `conflito` was refused, while that
// transaction still runs.
void AnotaBloqueador(Database &banco, const DbError &conflito);

// The address of the workstation whose transaction held what lock conflict `conflito` of
// `banco` was refused: as noted when the conflict was met, or else as the monitoring tables
// show it now (the other transaction has mostly ended by then). std::nullopt when neither
// knows it.
std::optional<QString> EnderecoDoBloqueador(Database &banco, const DbError &conflito);

// What a trigger's or procedure's exception says, without the engine's wrapping: the lines of
// the exception's number and name and of the position where it was raised are left out.
QString TextoDaExcecao(const DbError &E);

// Line `Numero` (from 1) of a text whose lines end in CR LF, without its separators; beyond
// the last line gives the last line; an empty text gives an empty result.
QString PegaLinha(const QString &Texto, int Numero);
