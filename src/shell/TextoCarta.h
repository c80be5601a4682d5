#pragma once

#include "data/Dataset.h"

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

// The image-bank key of the attachments of the message `cartas` stands on: "MSM" and its
// INDICE. Empty while there is no saved message: a message being written has no key of its
// own yet, and its attachments would land under another one.
inline QString ChaveAnexosCarta(const Dataset &cartas)
{
    if (!cartas.active() || cartas.isEmpty() || cartas.state() != Dataset::State::Browse)
        return {};
    const QVariant indice = cartas.fieldByName("INDICE").value();
    return indice.isNull() ? QString() : QStringLiteral("MSM") + indice.toString();
}
