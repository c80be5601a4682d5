#include "data/ContagemDeComandos.h"

thread_local ContagemDeComandos *ContagemDeComandos::s_atual = nullptr;

ContagemDeComandos::ContagemDeComandos() : m_anterior(s_atual)
{
    s_atual = this;
}

ContagemDeComandos::~ContagemDeComandos()
{
    s_atual = m_anterior;
}

void ContagemDeComandos::conta(const QString &sql)
{
    for (ContagemDeComandos *c = this; c; c = c->m_anterior)
        ++c->m_vezes[sql];
}

int ContagemDeComandos::vezes(const QString &trecho) const
{
    const QString procurado = trecho.simplified();
    int n = 0;
    for (auto it = m_vezes.cbegin(); it != m_vezes.cend(); ++it)
        if (it.key().simplified().contains(procurado, Qt::CaseInsensitive))
            n += it.value();
    return n;
}

int ContagemDeComandos::total() const
{
    int n = 0;
    for (int v : m_vezes)
        n += v;
    return n;
}
