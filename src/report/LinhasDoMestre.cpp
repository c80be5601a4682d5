/*
 * Joins an in-memory table to its master through a hash from key to row numbers. first() picks the
 * list for the master's present key, and next(), eof() and value() walk it. Run first() again
 * after indexa() or a move of the master.
 */
#include "report/LinhasDoMestre.h"

namespace {

const std::vector<int> &nenhuma()
{
    static const std::vector<int> vazia;
    return vazia;
}

} // namespace

LinhasDoMestre::LinhasDoMestre(const MemoryRowSource &linhas, const QString &colunaChave, const RowSource &mestre,
                               const QString &colunaMestre)
    : m_linhas(linhas), m_colunaChave(colunaChave), m_mestre(mestre), m_colunaMestre(colunaMestre)
{
}

void LinhasDoMestre::indexa()
{
    m_indice.clear();
    // The pointer leads into the hash just cleared; while it is null, eof() is true.
    m_atuais = nullptr;
    const int coluna = m_linhas.fieldIndex(m_colunaChave);
    for (int i = 0; i < m_linhas.rowCount(); ++i)
        m_indice[m_linhas.at(i, coluna).toLongLong()].push_back(i);
}

const std::vector<int> &LinhasDoMestre::linhasDe(qint64 chave) const
{
    const auto it = m_indice.constFind(chave);
    return it == m_indice.cend() ? nenhuma() : *it;
}

void LinhasDoMestre::first()
{
    const QVariant chave = m_mestre.value(m_colunaMestre);
    // toLongLong() would turn a NULL key into 0 and match rows filed under 0, so NULL gets the
    // empty list.
    m_atuais = chave.isNull() ? &nenhuma() : &linhasDe(chave.toLongLong());
    m_posicao = 0;
}

void LinhasDoMestre::next()
{
    if (!eof())
        ++m_posicao;
}

bool LinhasDoMestre::eof() const
{
    return !m_atuais || m_posicao >= m_atuais->size();
}

QVariant LinhasDoMestre::value(int i) const
{
    return eof() ? QVariant() : m_linhas.at((*m_atuais)[m_posicao], i);
}
