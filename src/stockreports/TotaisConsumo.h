#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

// The totals under the month-by-month consumption chart: each month's quantity rounded to a
// whole number (halves to even) and added to the year, its half and its quarter; the monthly
// average over the months gone by in the current year, over twelve in any other.
//
//   TotaisConsumo t = TotaisConsumo::Calcula({{3, Decimal(10.5)}, {4, Decimal(3)}}, 2025, hoje);
//   t.w_Total == 13;  t.w_PorMes == "por 12 meses";
struct TotaisConsumo {
    struct Mes {
        int mes = 0;
        Decimal qtde;
    };

    qint64 w_Total = 0, w_Total1S = 0, w_Total2S = 0;
    qint64 w_Trimestre[4] = {0, 0, 0, 0};
    // The average as shown ("#,##0") and the text after it.
    QString w_Media = QStringLiteral("0");
    QString w_PorMes;

    static TotaisConsumo Calcula(const QList<Mes> &meses, int ano, const QDate &hoje);
};
