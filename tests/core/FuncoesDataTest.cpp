/*
 * Checks the age functions and the date ranges behind the period filters, with fixed reference
 * dates so that month ends, leap years and the turn of the year are covered. Both age functions
 * treat a null birth date and 30/12/1899 alike, as no date given. DataInicialIntervalo and
 * DataFinalIntervalo take the same index and reference date and together give one period, both
 * ends included.
 */
#include "core/FuncoesData.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Takes day, month and year, the reverse of QDate's own order. Swapped arguments such as d(2024,
// 1, 15) give an invalid date, not an error.
QDate d(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

TEST(FuncoesData, CalculaIdade)
{
    // A year counts only from the birthday on: born 20/04/2000, a person is 23 on 19/04/2024 and
    // 24 the day after. Someone born on 29/02 completes the year on 01/03 when the year has no
    // such day.
    const struct {
        QDate nascimento;
        QDate dataBase;
        int anos;
    } casos[] = {
        {d(20, 4, 2000), d(19, 4, 2024), 23},
        {d(20, 4, 2000), d(20, 4, 2024), 24},
        {d(20, 4, 2000), d(1, 1, 2024), 23},
        {d(29, 2, 2000), d(28, 2, 2001), 0},
        {d(29, 2, 2000), d(1, 3, 2001), 1},
        {d(15, 6, 2024), d(15, 6, 2024), 0},
        {QDate(), d(1, 1, 2024), 0},
        {d(30, 12, 1899), d(1, 1, 2024), 0},
    };
    for (const auto &c : casos) {
        // An invalid date prints as empty text, so the trace of the null birth date begins with
        // the arrow.
        SCOPED_TRACE(c.nascimento.toString(u"dd/MM/yyyy").toStdString() + " -> "
                     + c.dataBase.toString(u"dd/MM/yyyy").toStdString());
        EXPECT_EQ(CalculaIdade(c.nascimento, c.dataBase), c.anos);
    }
}

TEST(FuncoesData, IdadePorExtenso)
{
    // How much is spelled out depends on the age. Days appear only below one year, months only
    // below six years, and a part that is zero is left out, so equal dates give an empty text.
    // Each part keeps its trailing blank. From 20/04/2020 to 10/04/2021 eleven months reach
    // 20/03/2021, and the remaining 21 days reach 10/04.
    const struct {
        QDate nascimento;
        QDate dataBase;
        QString texto;
    } casos[] = {
        {QDate(), d(10, 5, 2021), u"Não Informada"_s},
        {d(30, 12, 1899), d(10, 5, 2021), u"Não Informada"_s},
        {d(20, 4, 2020), d(10, 5, 2021), u"1 Ano "_s},
        {d(20, 4, 2020), d(10, 4, 2021), u"11 Meses 21 Dias "_s},
        {d(20, 4, 2020), d(20, 4, 2021), u"1 Ano "_s},
        {d(1, 1, 2024), d(2, 1, 2024), u"1 Dia "_s},
        {d(10, 1, 2024), d(25, 3, 2024), u"2 Meses 15 Dias "_s},
        {d(10, 1, 2024), d(10, 2, 2024), u"1 Mês "_s},
        {d(15, 3, 2024), d(15, 3, 2024), u""_s},
        {d(10, 6, 2021), d(20, 8, 2024), u"3 Anos 2 Meses "_s},
        {d(10, 6, 2019), d(20, 7, 2024), u"5 Anos 1 Mês "_s},
        {d(10, 6, 2018), d(20, 8, 2024), u"6 Anos "_s},
        {d(20, 8, 2023), d(10, 3, 2024), u"6 Meses 19 Dias "_s}, // 20/02 to 10/03 in a leap year
        {d(29, 2, 2020), d(28, 2, 2021), u"11 Meses 30 Dias "_s},
        // A birth day that the month before the reference date lacks counts from that month's
        // last day: 31/01 to 28/02 is one month, then one day more.
        {d(31, 1, 2023), d(1, 3, 2023), u"1 Mês 1 Dia "_s},
        {d(31, 1, 2024), d(1, 3, 2024), u"1 Mês 1 Dia "_s},
        {d(31, 3, 2024), d(1, 5, 2024), u"1 Mês 1 Dia "_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nascimento.toString(u"dd/MM/yyyy").toStdString() + " -> "
                     + c.dataBase.toString(u"dd/MM/yyyy").toStdString());
        EXPECT_EQ(IdadePorExtenso(c.nascimento, c.dataBase), c.texto);
    }
}

TEST(FuncoesData, PeriodosDosFiltros)
{
    // Index 0 is today, 1 yesterday, 2 from seven days back to today, 3 the current month up to
    // today, 4 the whole previous month and 5 from thirty days back to today. Counting both ends,
    // index 2 covers eight days and index 5 thirty-one: 15/01/2024 less 30 days is 16/12/2023.
    const struct {
        QDate hoje;
        int indice;
        QDate inicial;
        QDate final;
    } casos[] = {
        // January: last month is December of the year before.
        {d(15, 1, 2024), 0, d(15, 1, 2024), d(15, 1, 2024)},
        {d(15, 1, 2024), 1, d(14, 1, 2024), d(14, 1, 2024)},
        {d(15, 1, 2024), 2, d(8, 1, 2024), d(15, 1, 2024)},
        {d(15, 1, 2024), 3, d(1, 1, 2024), d(15, 1, 2024)},
        {d(15, 1, 2024), 4, d(1, 12, 2023), d(31, 12, 2023)},
        {d(15, 1, 2024), 5, d(16, 12, 2023), d(15, 1, 2024)},
        {d(1, 1, 2024), 1, d(31, 12, 2023), d(31, 12, 2023)},
        {d(1, 1, 2024), 2, d(25, 12, 2023), d(1, 1, 2024)},
        {d(1, 1, 2024), 3, d(1, 1, 2024), d(1, 1, 2024)},
        {d(1, 1, 2024), 5, d(2, 12, 2023), d(1, 1, 2024)},
        // Leap February, as this month and as last month.
        {d(29, 2, 2024), 0, d(29, 2, 2024), d(29, 2, 2024)},
        {d(29, 2, 2024), 1, d(28, 2, 2024), d(28, 2, 2024)},
        {d(29, 2, 2024), 2, d(22, 2, 2024), d(29, 2, 2024)},
        {d(29, 2, 2024), 3, d(1, 2, 2024), d(29, 2, 2024)},
        {d(29, 2, 2024), 4, d(1, 1, 2024), d(31, 1, 2024)},
        {d(29, 2, 2024), 5, d(30, 1, 2024), d(29, 2, 2024)},
        {d(1, 3, 2024), 1, d(29, 2, 2024), d(29, 2, 2024)},
        {d(1, 3, 2024), 2, d(23, 2, 2024), d(1, 3, 2024)},
        {d(1, 3, 2024), 4, d(1, 2, 2024), d(29, 2, 2024)},
        {d(1, 3, 2024), 5, d(31, 1, 2024), d(1, 3, 2024)},
        // Nothing chosen, or an index the list does not have.
        {d(15, 1, 2024), -1, QDate(), QDate()},
        {d(15, 1, 2024), 6, QDate(), QDate()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.hoje.toString(u"dd/MM/yyyy").toStdString() + " #" + std::to_string(c.indice));
        // For an index outside 0 to 5 both ends must be null dates, so a caller has to test for
        // that before using them as a range.
        EXPECT_EQ(DataInicialIntervalo(c.indice, c.hoje), c.inicial);
        EXPECT_EQ(DataFinalIntervalo(c.indice, c.hoje), c.final);
    }
}

TEST(FuncoesData, PeriodoSemDataUsaHojeDaEstacao)
{
    // Without a second argument the functions take today from the machine's clock, so the expected
    // dates are computed and cannot be literals.
    EXPECT_EQ(DataInicialIntervalo(0), QDate::currentDate());
    EXPECT_EQ(DataFinalIntervalo(1), QDate::currentDate().addDays(-1));
}

} // namespace
