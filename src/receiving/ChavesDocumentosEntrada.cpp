/*
 * Builds the keys, reading pc1 only for the quotation. Entry 15 of order 42 with quotation 7 gives
 * EST115, PC142 and CONTACAO7.
 */
#include "receiving/ChavesDocumentosEntrada.h"

#include "data/Query.h"

QStringList ChavesDocumentosEntrada(Transaction &trZelva, const QVariant &entrada, const QVariant &pedido)
{
    const QString numeroPedido = pedido.isNull() ? QString() : pedido.toString();
    QString cotacao = QStringLiteral("0");
    bool numerico = false;
    const qlonglong n = numeroPedido.toLongLong(&numerico);
    // An empty or non-numeric order skips the query and keeps quotation 0, though its text still
    // goes into the PC1 key.
    if (numerico) {
        Query q(trZelva);
        q.setSql(QStringLiteral("select cotacao from pc1 where numero = :numero"));
        q.setParam(QStringLiteral("numero"), n);
        q.open();
        if (!q.eof() && !q.fieldByName("COTACAO").isNull())
            cotacao = q.fieldByName("COTACAO").asString();
    }
    return {QStringLiteral("EST1") + (entrada.isNull() ? QString() : entrada.toString()),
            QStringLiteral("PC1") + numeroPedido, QStringLiteral("CONTACAO") + cotacao};
}
