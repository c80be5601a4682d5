/*
 * Keeps one picker for the whole process in a function-local static; installing another replaces
 * it, and an empty one answers 0.
 */
#include "ui/EscolhaAtendimento.h"

namespace {

EscolhaAtendimento &escolhaInstalada()
{
    static EscolhaAtendimento escolha;
    return escolha;
}

} // namespace

void DefineEscolhaAtendimento(EscolhaAtendimento escolha)
{
    escolhaInstalada() = std::move(escolha);
}

qint64 EscolheAtendimento(QWidget *dono)
{
    const EscolhaAtendimento &escolha = escolhaInstalada();
    return escolha ? escolha(dono) : 0;
}
