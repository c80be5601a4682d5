/*
 * Turns two-column queries into code-and-name lists: column 0 is read as the integer code and
 * column 1 as the name, so the SQL must select them in that order. No rows give an empty list.
 */
#include "documento/ListasDocumento.h"

#include "data/Query.h"

std::vector<ItemLista> LeListaCodigos(Transaction &tr, const QString &sql)
{
    std::vector<ItemLista> itens;
    Query q(tr);
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next())
        itens.push_back({q.field(0).asInteger(), q.field(1).asString().trimmed()});
    return itens;
}

std::vector<ItemLista> CentrosCustoAtivos(Transaction &tr)
{
    return LeListaCodigos(
        tr, QStringLiteral("SELECT CCUSTO, A_NOME FROM CCUSTO WHERE COALESCE(ATIVO, 'S') <> 'N' ORDER BY A_NOME"));
}

std::vector<ItemLista> MotivosDevolucao(Transaction &tr)
{
    return LeListaCodigos(tr, QStringLiteral("SELECT INDICE, NOME FROM MOTIVODEVOLUCAO ORDER BY NOME"));
}
