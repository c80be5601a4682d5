/*
 * Runs a fixed two-column query for each lookup table and turns every row into a code-and-name
 * pair, kept in the order the query's ORDER BY gives.
 */
#include "receiving/ListasEntrada.h"

#include "data/Query.h"

namespace {

// Columns are read by position, so `sql` must select the code first.
std::vector<ItemListaEntrada> le(Transaction &tr, const QString &sql, bool codigoTexto)
{
    std::vector<ItemListaEntrada> itens;
    Query q(tr);
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next())
        itens.push_back({codigoTexto ? QVariant(q.value(0).toString().trimmed()) : q.value(0),
                         q.value(1).toString().trimmed()});
    return itens;
}

} // namespace

std::vector<ItemListaEntrada> MotivosCompra(Transaction &tr)
{
    return le(tr, QStringLiteral("SELECT INDICE, NOME FROM MOTIVOCOMPRA ORDER BY NOME"), false);
}

std::vector<ItemListaEntrada> FormasPagamento(Transaction &tr)
{
    return le(tr, QStringLiteral("SELECT CODIGO, NOME FROM FORMAPAGAMENTO ORDER BY NOME"), true);
}
