#include "lookups/SessaoConsultas.h"

#include "core/ContextoSistema.h"

ContextoSistema &SessaoConsultas()
{
    return ContextoSistema::atual();
}

bool HaSessaoConsultas()
{
    return ContextoSistema::existe();
}
