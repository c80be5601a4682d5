#pragma once

#include <QString>
#include <QStringList>

// The marks the inventory reports print beside a product whose balance went negative, from
// the inventory procedures' NEGATIVOANT and NEGATIVO flags ("S" when negative before the
// period's start, and within it), and the legend that explains them.

// "#" negative before and within the period, "*" before only, "**" within only, else empty.
QString MarcaSaldoNegativo(const QString &negativoAnt, const QString &negativo);

// The legend's three lines, one per mark, in the order "#", "*", "**".
extern const QStringList LegendaSaldoNegativo;
