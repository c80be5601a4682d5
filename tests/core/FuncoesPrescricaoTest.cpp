/*
 * Checks that DosesPorDia turns a frequency text into doses per day, with 1 as the answer for text
 * it does not recognise.
 */
#include "core/FuncoesPrescricao.h"

#include <QString>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(FuncoesPrescricao, DosesPorDiaLeOsTresPrimeirosCaracteres)
{
    // An interval of n hours gives 24 / n doses, so "8/8h" gives 3. "12" lacks the slash that
    // "12/12h" has in third place and falls back to 1.
    const struct {
        QString frequencia;
        int doses;
    } casos[] = {
        {u"Se necessário"_s, 1},
        {u"A critério médico"_s, 1},
        {u"1/1h"_s, 24},
        {u"2/2h"_s, 12},
        {u"3/3h"_s, 8},
        {u"4/4h"_s, 6},
        {u"6/6h"_s, 4},
        {u"8/8h"_s, 3},
        {u"12/12h"_s, 2},
        {u"24 horas"_s, 1},
        {u"10/10h"_s, 1}, // "1/1" is not its beginning
        {u"se necessário"_s, 1},
        {u"12"_s, 1},
        {u""_s, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.frequencia.toStdString());
        EXPECT_EQ(DosesPorDia(c.frequencia), c.doses);
    }
}

} // namespace
