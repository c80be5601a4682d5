/*
 * Resolves a stored code to its name through one query routine shared by three lookups, each with
 * a cache of its own. Names are read under the current transaction, so switching to a different
 * one empties all three caches.
 */
#include "reportkit/NomesFinanceiro.h"

#include "data/Query.h"

void NomesFinanceiro::setTransacao(Transaction *financeiro)
{
    if (financeiro != m_tr)
        limpa();
    m_tr = financeiro;
}

void NomesFinanceiro::limpa()
{
    m_deptos.clear();
    m_naturezas.clear();
    m_bancos.clear();
}

std::optional<QString> NomesFinanceiro::le(QHash<QString, std::optional<QString>> &cache, const QString &select,
                                           const QVariant &chave)
{
    const QString k = chave.toString();
    // A code without a row is kept as an empty optional, so a hit here also spares repeating a
    // query that found nothing.
    if (auto it = cache.constFind(k); it != cache.constEnd())
        return *it;
    std::optional<QString> nome;
    if (m_tr) {
        Query q(*m_tr);
        q.setSql(select);
        q.setParam(QStringLiteral("CHAVE"), chave);
        q.open();
        if (!q.eof())
            nome = q.field(0).asString().trimmed();
    }
    // Without a transaction the empty result is cached too; it does not outlast that state, since
    // setTransacao clears on the change.
    cache.insert(k, nome);
    return nome;
}

std::optional<QString> NomesFinanceiro::Departamento(qint64 depto)
{
    return le(m_deptos, QStringLiteral("SELECT A_NOME FROM DEPARTAMENTO WHERE DEPTO = :CHAVE"), depto);
}

std::optional<QString> NomesFinanceiro::Natureza(qint64 custos)
{
    return le(m_naturezas, QStringLiteral("SELECT A_NOME FROM CUSTOS WHERE CUSTOS = :CHAVE"), custos);
}

std::optional<QString> NomesFinanceiro::Banco(const QString &banco)
{
    // The supplier's bank is free text, longer than the register's key: compared as text of
    // its own length, so a long or odd value is simply not found.
    return le(m_bancos, QStringLiteral("SELECT NOME FROM BANCOS WHERE BANCO = CAST(:CHAVE AS VARCHAR(60))"),
              banco.trimmed().left(60));
}
