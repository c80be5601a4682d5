/*
 * Builds refusals and raises them, telling the user before the throw.
 */
#include "base/Recusa.h"

#include "base/ControleDeErro.h"

Recusa::Recusa(Prompter::Kind tipo_, QString texto_, QString titulo_)
    : tipo(tipo_), texto(std::move(texto_)), titulo(std::move(titulo_)), m_utf8(texto.toUtf8())
{
}

void recusa(Recusa r)
{
    MostraRecusa(r);
    // Set before the throw copies r, so the error path shows no second box.
    r.mostrada = true;
    throw r;
}

void recusa(Prompter::Kind tipo, const QString &texto, const QString &titulo)
{
    recusa(Recusa(tipo, texto, titulo));
}

void recusa(const std::optional<Recusa> &r)
{
    if (r)
        recusa(*r);
}
