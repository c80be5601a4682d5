#pragma once

#include "ui/AcoesCadastro.h"

#include <QString>

// The rights of a screen that keeps them under a name of its own (`Programa`) while the menu
// item that opens it, and so the rights tree, grants another (`ProgramaDoMenu`): the user's row
// under its own name when he has one, otherwise the row of the item that let him open it, so a
// right given on the item holds on the screen too. User "1" has them all.
AcoesCadastro::Direitos DireitosDaTela(const QString &Programa, const QString &ProgramaDoMenu);
