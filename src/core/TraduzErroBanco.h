#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>

class DbError;
class TSGBD;

// The program-wide handling of errors that escape a screen's event handler. Database errors
// are translated into Portuguese messages chosen by their Firebird code, some of which offer
// or force the end of the program (through ContextoSistema::pedirEncerramento()); every box
// goes through Prompter::current(). Runs on the UI thread only.
//
//   try {
//       screen.Gravar();
//   } catch (...) {
//       ControleDeErroException(sgbd, std::current_exception());
//   }

// The program's exception event: a silent abort is swallowed; a database error clears
// RecuperarErro and is translated; the grid-index messages are suppressed; any other error
// shows its message in a warning box. Never throws.
void ControleDeErroException(TSGBD &sgbd, std::exception_ptr erro) noexcept;

// The same handler for code that has no connection module at hand: the running program's
// when there is one; otherwise the error's own text in a warning box (SilentAbort silent).
void TrataErroPrograma(std::exception_ptr erro) noexcept;
// As above with the connection module given (null: the warning box).
void TrataErroComConexoes(std::exception_ptr erro, TSGBD *sgbd) noexcept;

// Shows (or acts on) one database error as its code asks. Never throws.
void TraduzErroBanco(TSGBD &sgbd, const DbError &E);

// The code of the translation table that stands for this error. Firebird 3 reports the same
// failure with other status vectors than the engine the table was written for: update
// conflicts are reduced to the lock-conflict code, and the specific code of an error wrapped
// in a DSQL error wins over the wrapper, except for an unknown object. A vector with no code
// of the table gives its first code.
std::int64_t CodigoEfetivo(const DbError &E);

// The remote address of the attachment that runs transaction `transacao` of the main
// database, looked up on a transaction of its own; empty for an embedded attachment.
// std::nullopt when the transaction is not found or the lookup fails.
std::optional<QString> EnderecoDaTransacao(TSGBD &sgbd, const QString &transacao);

// Line `Numero` (from 1) of a text whose lines end in CR LF, without its separators; beyond
// the last line gives the last line; an empty text gives an empty result.
QString PegaLinha(const QString &Texto, int Numero);
