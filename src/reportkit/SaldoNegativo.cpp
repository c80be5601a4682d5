/*
 * Reduces two "S" flags to one printed mark and holds the legend for the marks.
 */
#include "reportkit/SaldoNegativo.h"

const QStringList LegendaSaldoNegativo{
    QStringLiteral("#  = Produto ficou com saldo negativo antes da data inicial e entre a data pesquisada"),
    QStringLiteral("*  = Produto ficou com saldo negativo somente antes da data pesquisada"),
    QStringLiteral("** = Produto ficou com saldo negativo somente entre a data pesquisada")};

QString MarcaSaldoNegativo(const QString &negativoAnt, const QString &negativo)
{
    const bool antes = negativoAnt.trimmed() == u"S";
    const bool durante = negativo.trimmed() == u"S";
    // Tested first: with "S" and "S" the next test would answer "*" and hide the negative balance
    // within the period.
    if (antes && durante)
        return QStringLiteral("#");
    if (antes)
        return QStringLiteral("*");
    if (durante)
        return QStringLiteral("**");
    return {};
}
