/*
 * Live counters form a stack per thread, linked through m_anterior, and each statement is added to
 * all of them under its exact text.
 */
#include "data/ContagemDeComandos.h"

thread_local ContagemDeComandos *ContagemDeComandos::s_atual = nullptr;

ContagemDeComandos::ContagemDeComandos() : m_anterior(s_atual)
{
    s_atual = this;
}

ContagemDeComandos::~ContagemDeComandos()
{
    // Counters must be destroyed in reverse order of creation, on their own thread, or s_atual
    // would point at a dead one.
    s_atual = m_anterior;
}

void ContagemDeComandos::conta(const QString &sql, QHash<QString, int> ContagemDeComandos::*tabela)
{
    for (ContagemDeComandos *c = this; c; c = c->m_anterior)
        ++(c->*tabela)[sql];
}

int ContagemDeComandos::soma(const QHash<QString, int> &tabela, const QString &trecho)
{
    // Both sides are simplified, so line breaks and indentation don't matter; an empty `trecho`
    // matches every statement.
    const QString procurado = trecho.simplified();
    int n = 0;
    for (auto it = tabela.cbegin(); it != tabela.cend(); ++it)
        if (it.key().simplified().contains(procurado, Qt::CaseInsensitive))
            n += it.value();
    return n;
}

int ContagemDeComandos::vezes(const QString &trecho) const
{
    return soma(m_vezes, trecho);
}

int ContagemDeComandos::preparos(const QString &trecho) const
{
    return soma(m_preparos, trecho);
}

int ContagemDeComandos::total() const
{
    int n = 0;
    for (int v : m_vezes)
        n += v;
    return n;
}
