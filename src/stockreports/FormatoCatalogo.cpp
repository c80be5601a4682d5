/*
 * Turns decimals into Brazilian-style display text, without changing the figures passed in.
 */
#include "stockreports/FormatoCatalogo.h"

#include "data/Field.h"

namespace FormatoCatalogo {

QString Valor(const Decimal &valor)
{
    return Field::formatValue(QVariant::fromValue(valor), FieldType::Numeric, QStringLiteral("#,##0.00"));
}

QString Percentual(const Decimal &valor)
{
    return Valor(valor) + u'%';
}

QString MargemInteira(const Decimal &valor)
{
    // Rounded before the sign is taken, so -0.4 prints "000 %" without a minus. 12.5 gives "013 %"
    // and -1234 gives "-1.234 %"; i > 0 prevents a leading dot.
    const Decimal inteiro = valor.rounded(0, Decimal::Rounding::HalfAwayFromZero);
    const bool negativo = inteiro < Decimal(0);
    QString digitos = (negativo ? -inteiro : inteiro).toString(0).rightJustified(3, u'0');
    for (int i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, u'.');
    return (negativo ? QStringLiteral("-") : QString()) + digitos + QStringLiteral(" %");
}

} // namespace FormatoCatalogo
