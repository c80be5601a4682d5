#pragma once

#include <QString>

#include <memory>
#include <optional>

// The name of the remote-desktop client this session is shown on: a terminal server keeps one
// settings file per client beside the executable, named after it. On Windows the name is the
// value CLIENTNAME of the user's registry key "Volatile Environment"; elsewhere the session's
// environment variable CLIENTNAME, which the remote-desktop servers set the same way.
//
//   auto terminal = NomeClienteTerminal::doSistema();
//   if (std::optional<QString> nome = terminal->nome()) ...
class NomeClienteTerminal {
public:
    virtual ~NomeClienteTerminal() = default;

    // The client's name (empty outside a remote session); std::nullopt when the place that
    // holds it cannot be read.
    virtual std::optional<QString> nome() const = 0;

    // The reader of this platform.
    static std::unique_ptr<NomeClienteTerminal> doSistema();
};
