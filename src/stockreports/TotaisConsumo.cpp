/*
 * Sums monthly quantities into whole-number totals, then derives the displayed average and its
 * caption from the year asked for.
 */
#include "stockreports/TotaisConsumo.h"

#include "data/Field.h"

TotaisConsumo TotaisConsumo::Calcula(const QList<Mes> &meses, int ano, const QDate &hoje)
{
    TotaisConsumo t;
    for (const Mes &m : meses) {
        if (m.mes < 1 || m.mes > 12)
            continue;
        const qint64 q = m.qtde.rounded(0, Decimal::Rounding::HalfEven).toInt64();
        t.w_Total += q;
        (m.mes <= 6 ? t.w_Total1S : t.w_Total2S) += q;
        // Integer division sends months 1 to 3 to index 0 and 10 to 12 to index 3; the range check
        // above keeps the index inside the array.
        t.w_Trimestre[(m.mes - 1) / 3] += q;
    }
    int divisor = 12;
    if (ano == hoje.year()) {
        divisor = hoje.month();
        t.w_PorMes = QStringLiteral("por ") + QString::number(divisor) + QStringLiteral(" mês(es)");
    } else {
        t.w_PorMes = QStringLiteral("por 12 meses");
    }
    const Decimal media = Decimal(std::int64_t(t.w_Total)) / Decimal(divisor);
    t.w_Media = Field::formatValue(QVariant::fromValue(media), FieldType::Numeric, QStringLiteral("#,##0"));
    return t;
}
