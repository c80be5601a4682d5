#pragma once

#include <QString>

// The base address of the program's on-line help (ContextoSistema::EnderecoAjuda), empty while
// the program has none: for the screens that open a page of their own on the help server.
QString EnderecoAjuda();
