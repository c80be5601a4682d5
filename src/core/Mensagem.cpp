/*
 * Maps a numeric notice type to a prompter box, so 0, 3 or -1 all show errors.
 */
#include "core/Mensagem.h"

#include "base/Prompter.h"

void Mensagem(const QString &Texto, int Tipo)
{
    Prompter::Kind kind = Tipo == 1 ? Prompter::Kind::Information
                          : Tipo == 2 ? Prompter::Kind::Warning
                                      : Prompter::Kind::Error;
    Prompter::current().message(kind, Texto, Prompter::Ok);
}
