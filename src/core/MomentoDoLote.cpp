/*
 * Keeps a per-thread chain of batch moments; they must be destroyed in reverse order of
 * construction, as scopes do.
 */
#include "core/MomentoDoLote.h"

thread_local MomentoDoLote *MomentoDoLote::s_atual = nullptr;

MomentoDoLote::MomentoDoLote() : m_anterior(s_atual), m_momento(QDateTime::currentDateTime())
{
    s_atual = this;
}

MomentoDoLote::~MomentoDoLote()
{
    s_atual = m_anterior;
}

QDateTime MomentoDoLote::agora()
{
    return s_atual ? s_atual->m_momento : QDateTime::currentDateTime();
}
