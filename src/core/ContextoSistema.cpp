/*
 * Keeps the current context as a process-wide pointer it does not own, while each context holds
 * its own settings files and TExterno.
 */
#include "core/ContextoSistema.h"

#include "core/IniFile.h"
#include "core/TExterno.h"

#include <stdexcept>

namespace {
ContextoSistema *g_atual = nullptr;
}

ContextoSistema::ContextoSistema() = default;

ContextoSistema::~ContextoSistema()
{
    // A context that is no longer the installed one leaves its replacement in place.
    if (g_atual == this)
        g_atual = nullptr;
}

ContextoSistema &ContextoSistema::atual()
{
    if (!g_atual)
        throw std::logic_error("no system context installed");
    return *g_atual;
}

bool ContextoSistema::existe()
{
    return g_atual != nullptr;
}

void ContextoSistema::definirAtual(ContextoSistema *ctx)
{
    g_atual = ctx;
}

TExterno &ContextoSistema::Externo()
{
    // Built on first use with the pastaPrograma of that moment; later changes to it do not rebuild
    // the object.
    if (!m_externo)
        m_externo = std::make_unique<TExterno>(pastaPrograma);
    return *m_externo;
}

void ContextoSistema::setIniConfig(std::unique_ptr<IniFile> ini)
{
    m_iniConfig = std::move(ini);
}

void ContextoSistema::setIniUsuario(std::unique_ptr<IniFile> ini)
{
    m_iniUsuario = std::move(ini);
}
