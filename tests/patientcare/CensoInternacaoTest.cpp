// The census rules the inpatient lists share: the ward condition, the census call of a
// reference date and the reference-time rule.

#include "patientcare/CensoInternacao.h"

#include <gtest/gtest.h>

// Unticked wards are dropped and a 0 is put last in every list, so the SQL stays valid when no
// ward is ticked: 3 on, 5 off, 7 on gives in( 3,7,0), while no wards at all gives in( 0), where an
// empty pair of brackets would be a syntax error.
TEST(CensoInternacao, WardConditionListsTheTickedWardsClosedByZero)
{
    using A = CensoInternacao::AlaMarcada;
    const struct {
        std::vector<A> alas;
        QString esperado;
    } casos[] = {
        {{{3, true}, {5, false}, {7, true}}, QStringLiteral(" AND ALAS.A_ALA in( 3,7,0) ")},
        {{{3, false}, {5, false}}, QStringLiteral(" AND ALAS.A_ALA in( 0) ")},
        {{}, QStringLiteral(" AND ALAS.A_ALA in( 0) ")},
        {{{12, true}}, QStringLiteral(" AND ALAS.A_ALA in( 12,0) ")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CensoInternacao::FiltroAlas(c.alas), c.esperado);
}

// The reference date equal to hoje gives 'today' with flag 'S'; 31 January gives '01/31/2025' with
// flag 'N'. The current day is passed in, so the result does not hang on the clock.
TEST(CensoInternacao, TodayReadsTheWordTodayAnyOtherDateIsWrittenMonthFirst)
{
    const QDate hoje(2025, 3, 10);
    const struct {
        QDate referencia;
        QString apelido;
        // Asks for a blank before the closing bracket, which appears only when an alias follows:
        // the last case sets it with no alias and gets none.
        bool espaco;
        QString esperado;
    } casos[] = {
        {hoje, QStringLiteral("OcupLeito2021"), false, QStringLiteral("FROM OcupLeito2021('today', 'S') OcupLeito2021")},
        {QDate(2025, 1, 31), QString(), false, QStringLiteral("FROM OcupLeito2021('01/31/2025', 'N')")},
        {QDate(2025, 1, 31), QStringLiteral("OcupLeito2021"), true,
         QStringLiteral("FROM OcupLeito2021('01/31/2025', 'N' ) OcupLeito2021")},
        {hoje, QString(), true, QStringLiteral("FROM OcupLeito2021('today', 'S')")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CensoInternacao::LinhaProcedimento(QStringLiteral("OcupLeito2021"), c.referencia, hoje, c.apelido,
                                                     c.espaco),
                  c.esperado);
}

// Hours compare by the minute: against 10:00, 10:00:59 still counts as admitted in time and 10:30
// does not. The hour matters only on the reference day itself, so 23:00 of the day before stays
// in.
TEST(CensoInternacao, AdmissionLaterOnTheReferenceDayIsLeftOut)
{
    const QDate dia(2025, 3, 10);
    const struct {
        QDate admissao;
        QTime hora;
        bool fora;
    } casos[] = {
        {dia, QTime(10, 30), true},
        {dia, QTime(10, 0), false},
        {dia, QTime(10, 0, 59), false},
        {dia, QTime(9, 59), false},
        {dia.addDays(-1), QTime(23, 0), false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CensoInternacao::AdmitidoAposReferencia(c.admissao, c.hora, dia, QTime(10, 0)), c.fora)
            << c.hora.toString().toStdString();
}

// An empty kind counts as Clinico, like "6", while the unlisted "5" falls to Outro.
TEST(CensoInternacao, KindsOfCare)
{
    using T = CensoInternacao::Tipo;
    const std::pair<const char *, T> casos[] = {{"6", T::Clinico}, {"", T::Clinico},   {"7", T::Cirurgico},
                                                {"8", T::Obstetrico}, {"9", T::Pediatrico}, {"5", T::Outro}};
    for (const auto &[tipo, esperado] : casos)
        EXPECT_EQ(CensoInternacao::TipoAtendimento(QString::fromLatin1(tipo)), esperado) << tipo;
}
