/*
 * Counts nested batches on a shared Controle; sai() lets each batch leave only once, whether
 * through conclui() or the destructor.
 */
#include "documento/LoteAdiado.h"

#include <utility>

bool LoteAdiado::Controle::adia(const QVariant &linha)
{
    if (!emLote())
        return false;
    m_devido = true;
    if (linha.isValid())
        m_ultimaLinha = linha;
    return true;
}

LoteAdiado::~LoteAdiado()
{
    if (sai()) {
        m_controle.m_devido = false;
        m_controle.m_ultimaLinha.clear();
    }
}

bool LoteAdiado::sai()
{
    if (!m_ativo)
        return false;
    m_ativo = false;
    return --m_controle.m_abertos == 0;
}

void LoteAdiado::conclui()
{
    // The count is already zero here, so adia() calls made by the end itself are not deferred.
    if (!sai() || !std::exchange(m_controle.m_devido, false))
        return;
    m_controle.m_fim(std::exchange(m_controle.m_ultimaLinha, QVariant()));
}
