#pragma once

#include <QString>

// A short notice with one OK button through the installed prompter. `Tipo` picks the box:
// 1 information, 2 warning, any other value error.
//
//   Mensagem("Produto sem estoque", 2);
void Mensagem(const QString &Texto, int Tipo);
