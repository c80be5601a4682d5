#pragma once

#include <QString>

// The body of an internal message with every line break as "\n": messages keep the breaks
// they were written with ("\r\n" from a text box, a lone "\r" in the mark of a group
// message), and the printouts break lines at "\n" only.
inline QString TextoCarta(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}
