/*
 * Keeps one non-owning pointer to the prompter in use; asking before installation throws.
 */
#include "base/Prompter.h"

#include <stdexcept>

namespace {
Prompter *g_current = nullptr;
}

Prompter &Prompter::current()
{
    if (!g_current)
        throw std::logic_error("no prompter installed");
    return *g_current;
}

void Prompter::setCurrent(Prompter *p)
{
    g_current = p;
}
