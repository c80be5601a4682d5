/*
 * Each call takes a fresh copy of the module's colours, after checking the context, then the
 * module.
 */
#include "ui/CoresTela.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"

std::optional<CoresTela> coresTela()
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().dados)
        return std::nullopt;
    const TDados &d = *ContextoSistema::atual().dados;
    return CoresTela{d.CorTitulo, d.CorDBGrid, d.CorDBGridTit, d.CorSelecao};
}
