#pragma once

#include <QString>

// Whether the logged user may open the screen registered under `Programa`: the access check
// (VerificaAcesso, kind "F"; user "1" always may). Refused, it shows "Seu usuário nao tem
// acesso a esse módulo". Every path that opens a screen (menu, toolbar, another screen)
// passes here, so a disabled menu item cannot be reached another way. Without the central
// data module (tests of the menu alone) every screen may open.
bool PermiteAbrirTela(const QString &Programa);
