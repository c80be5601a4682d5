#pragma once

#include <exception>
#include <functional>
#include <utility>

// The one path of every error that escapes a window's handler, a step of the start-up or
// anything else run from the event loop. Runs on the UI thread; never throws.
//
// ControleDeErroException(erro):
//  - a Recusa (base/Recusa.h) not yet told is shown by its kind; told or not, it ends the
//    operation like SilentAbort;
//  - SilentAbort ends the operation without a message;
//  - the installed translator sees every other error first and keeps those it handles. This
//    library lies below the data layer and knows no database, so the connection module's
//    translation of database errors (TraduzErroBanco) is installed into it at start-up by
//    InstalaTraducaoErroBanco() (core/TraduzErroBanco.h);
//  - anything else shows its own text in a warning box through Prompter::current(), except
//    the index messages grids raise while they repaint; with no prompter it goes to the log.
//
// Windows run their button, key and menu handlers through protege():
//
//   connect(gravar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->GravarClick(); }); });
//
// and code that must catch for itself (to undo something first) hands the error on:
//
//   } catch (...) {
//       desfaz();
//       ControleDeErroException(std::current_exception());
//   }
void ControleDeErroException(std::exception_ptr erro) noexcept;

// Runs `f`; what it throws goes to ControleDeErroException. False when `f` threw.
template <class F>
bool protege(F &&f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ControleDeErroException(std::current_exception());
        return false;
    }
}

class Recusa;
// How every refusal reaches the user: a box of its kind, with its caption when it has one.
void MostraRecusa(const Recusa &r) noexcept;

// A translator answers true when it handled the error (shown it, or acted on it) and false to
// leave it to the warning box. Null removes it.
using TradutorDeErros = std::function<bool(std::exception_ptr)>;
void DefineTradutorDeErros(TradutorDeErros tradutor);
