/*
 * Checks the yearly consumption totals with a table of cases, each giving the months, the year and
 * a fixed "today", so the results do not depend on the clock. Calcula is called once per case and
 * its total, halves, quarters, average and caption are compared.
 */
#include "stockreports/TotaisConsumo.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the parse result unchecked, so the text must be a valid number.
Decimal d(const char *texto) { return *Decimal::parse(QString::fromLatin1(texto)); }

struct CasoTotais {
    const char *nome;
    QList<TotaisConsumo::Mes> meses;
    int ano;
    QDate hoje;
    qint64 total, semestre1, semestre2;
    std::array<qint64, 4> trimestres;
    const char *media, *porMes;
};

TEST(TotaisConsumoTest, YearHalvesQuartersAndAverage)
{
    // Each month is rounded before adding: 10.5 and 3 give 10 + 3 = 13, whereas rounding the sum
    // 13.5 would give 14. The average divides by 12, or by today's month number when the year is
    // the current one: 100 / 5 = 20 in May, but 100 / 12 prints as 8.
    const CasoTotais casos[] = {
        {"a half rounds to even: 10.5 counts 10", {{3, d("10.5")}, {4, d("3")}}, 2024, {2026, 5, 10},
         13, 13, 0, {10, 3, 0, 0}, "1", "por 12 meses"},
        {"11.5 counts 12, 2.5 counts 2, 0.4 nothing", {{1, d("11.5")}, {7, d("2.5")}, {12, d("0.4")}}, 2025,
         {2026, 1, 2}, 14, 12, 2, {12, 0, 2, 0}, "1", "por 12 meses"},
        {"current year in May: divided by 5", {{1, d("40")}, {5, d("60")}}, 2026, {2026, 5, 20},
         100, 100, 0, {40, 60, 0, 0}, "20", "por 5 mês(es)"},
        {"a past year: divided by 12", {{1, d("40")}, {5, d("60")}}, 2025, {2026, 5, 20},
         100, 100, 0, {40, 60, 0, 0}, "8", "por 12 meses"},
        {"each quarter and the second half", {{2, d("1")}, {6, d("2")}, {9, d("4")}, {10, d("8")}}, 2020,
         {2026, 5, 20}, 15, 3, 12, {1, 2, 4, 8}, "1", "por 12 meses"},
        {"thousands in the average", {{1, d("30000")}}, 2026, {2026, 2, 1}, 30000, 30000, 0, {30000, 0, 0, 0},
         "15.000", "por 2 mês(es)"},
        {"no consumption", {}, 2026, {2026, 3, 1}, 0, 0, 0, {0, 0, 0, 0}, "0", "por 3 mês(es)"},
    };
    for (const CasoTotais &c : casos) {
        SCOPED_TRACE(c.nome);
        const TotaisConsumo t = TotaisConsumo::Calcula(c.meses, c.ano, c.hoje);
        EXPECT_EQ(t.w_Total, c.total);
        EXPECT_EQ(t.w_Total1S, c.semestre1);
        EXPECT_EQ(t.w_Total2S, c.semestre2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t.w_Trimestre[i], c.trimestres[size_t(i)]) << "quarter " << i + 1;
        EXPECT_EQ(t.w_Media, QString::fromUtf8(c.media));
        EXPECT_EQ(t.w_PorMes, QString::fromUtf8(c.porMes));
    }
}

} // namespace
