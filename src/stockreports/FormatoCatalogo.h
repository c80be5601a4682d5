#pragma once

#include "data/Decimal.h"

#include <QString>

// The number texts the catalogue listings print beside their figures.
namespace FormatoCatalogo {

// "#,##0.00": 1.234,50.
QString Valor(const Decimal &valor);
// "#,##0.00%" over a value already in percent: 20,00%.
QString Percentual(const Decimal &valor);
// "0,00 %": the whole number, at least three digits, with thousands separators: 050 %.
QString MargemInteira(const Decimal &valor);

} // namespace FormatoCatalogo
