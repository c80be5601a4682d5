/*
 * Copies the query's rows, in their order, into a list that stays empty without rows.
 */
#include "inventory/OpcoesLista.h"

#include "data/Query.h"

OpcoesLista LeOpcoes(Transaction &tr, const QString &sql)
{
    OpcoesLista opcoes;
    Query q(tr);
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next())
        opcoes.append({q.value(0), q.value(1).toString()});
    return opcoes;
}
