/*
 * Picks the refusal text by testing signatures and value in order.
 */
#include "core/AssinaturaPedido.h"

QString RecusaAssinaturaPedido(const Decimal &liquido, bool comprador, bool controladoria, bool superintendente)
{
    if (superintendente)
        return {};
    // 5000 is refused even with two signatures; exactly 4999 goes on to the next test.
    if (liquido > Decimal(4999))
        return QStringLiteral("impossível imprimir nota maior que R$ 5.000,00.\rnecessário 3 assinaturas");
    if (comprador && controladoria)
        return {};
    return QStringLiteral("impossível imprimir nota\rnecessário no mínimo 2 assinaturas");
}
