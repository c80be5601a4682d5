/*
 * Turns the raw input of a product report into a checked request, or into a warning and no
 * request. The tests stop at the first failure, so the user gets one message at a time; the stock
 * number passes through unchecked.
 */
#include "stockreports/PedidoProduto.h"

#include "base/Prompter.h"

std::optional<PedidoProduto> PedidoProduto::valida(const QString &produto, const QDate &data1, const QDate &data2,
                                                   int estoque)
{
    bool ok = false;
    const qint64 numero = produto.trimmed().toLongLong(&ok);
    // Blank text and "12a" fail the conversion; 0 is accepted.
    if (!ok || numero < 0) {
        Prompter::current().warning(QStringLiteral("Código de produto inválido: \"%1\".").arg(produto.trimmed()));
        return std::nullopt;
    }
    if (!data1.isValid() || !data2.isValid()) {
        Prompter::current().warning(QStringLiteral("Informe as datas inicial e final do período."));
        return std::nullopt;
    }
    if (data1 > data2) {
        Prompter::current().warning(QStringLiteral("A data inicial (%1) é posterior à data final (%2).")
                                        .arg(texto(data1), texto(data2)));
        return std::nullopt;
    }
    PedidoProduto p;
    p.produto = numero;
    p.data1 = data1;
    p.data2 = data2;
    p.estoque = estoque;
    return p;
}

QString PedidoProduto::filtro() const
{
    // Product 123 gives "where numero = 0123", which SQL reads as 123.
    return QStringLiteral("where numero = 0") + QString::number(produto);
}
