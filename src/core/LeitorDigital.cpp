/*
 * Holds the process-wide pointer to the current reader, without owning it, and lets the build
 * decide whether doSistema looks for a libfprint device.
 */
#include "core/LeitorDigital.h"

#ifdef ZELVARO_LEITOR_FPRINT
#include "core/LeitorDigitalFprint.h"
#endif

#include <atomic>

namespace {
std::atomic<LeitorDigital *> g_atual{nullptr};
}

LeitorDigital *LeitorDigital::atual()
{
    return g_atual.load();
}

void LeitorDigital::definirAtual(LeitorDigital *leitor)
{
    g_atual.store(leitor);
}

std::unique_ptr<LeitorDigital> LeitorDigital::doSistema()
{
#ifdef ZELVARO_LEITOR_FPRINT
    return LeitorDigitalFprint::primeiro();
#else
    return nullptr;
#endif
}
