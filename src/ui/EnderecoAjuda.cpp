/*
 * Asks the running context at every call, so nothing is cached here.
 */
#include "ui/EnderecoAjuda.h"

#include "core/ContextoSistema.h"

QString EnderecoAjuda()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().EnderecoAjuda : QString();
}
