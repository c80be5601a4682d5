/*
 * Holds one fixed select without parameters and runs it afresh on each Reabre().
 */
#include "stockreports/TAvisoPontoPedido.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"

TAvisoPontoPedido::TAvisoPontoPedido(Transaction &trZelva)
    : Produtos(trZelva)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    // The product conditions sit in the join, as in the WHERE they would drop the nameless rows.
    // ORDER BY goes by position (3 SALDO, 2 A_NOME, 5 STOK), so moving a column changes the sort.
    Produtos.selectSql() = QStringList{
        QStringLiteral("SELECT PRODSTOK.PRODUTO, PRODUTOS.A_NOME, PRODSTOK.SALDO, CAST(PRODSTOK.RESUPRIMENTO AS FLOAT) "
                       "RESUPRIMENTO, PRODSTOK.STOK"),
        QStringLiteral("FROM PRODSTOK"),
        QStringLiteral("LEFT JOIN PRODUTOS ON ((Produtos.NUMERO = ProdStok.PRODUTO) and (PRODUTOS.ATIVO = 'S') AND "
                       "(PRODUTOS.PADRAO = 'S'))"),
        QStringLiteral("WHERE (PRODSTOK.RESUPRIMENTO > 0) and (PRODSTOK.SALDO <= PRODSTOK.RESUPRIMENTO)"),
        QStringLiteral("ORDER BY 3, 2, 5")};
}

bool TAvisoPontoPedido::Reabre()
{
    Produtos.close();
    Produtos.open();
    return !Produtos.eof();
}

TAvisoPontoPedido::TAvisoPontoPedido() : TAvisoPontoPedido(ContextoSistema::atual().sgbd->TransZelva())
{
}
