#pragma once

#include <functional>
#include <optional>

class QWidget;

// The electronic signature a document screen asks for: the signature dialog belongs to the
// shell (users and passwords), which the subsystems do not include, so the program installs
// it here at start-up. `autor` is the user the dialog proposes; the answer is the code of the
// user who confirmed with a password, or nothing when the dialog was cancelled or none is
// installed.
//
//   if (const std::optional<int> quem = AssinaturaEletronica::pede(this, autor)) ...
class AssinaturaEletronica {
public:
    using Dialogo = std::function<std::optional<int>(QWidget *dono, int autor)>;

    static void instala(Dialogo dialogo) { s_dialogo = std::move(dialogo); }
    static std::optional<int> pede(QWidget *dono, int autor)
    {
        if (!s_dialogo)
            return std::nullopt;
        return s_dialogo(dono, autor);
    }

private:
    static inline Dialogo s_dialogo;
};
