/*
 * Feeds card swipes to the reader dialog as text and checks which one is accepted, how the
 * countdown closes the form and what is left in Leitor.
 */
#include "lookups/TLeitorMagnetico2.h"

#include <gtest/gtest.h>

namespace {

TEST(LeitorMagnetico2, SoTomaASegundaLinhaComDoisPontos)
{
    TLeitorMagnetico2 l;
    l.Leitor = "LEITURA ANTERIOR";
    int fechou = 0;
    QObject::connect(&l, &TLeitorMagnetico2::fechar, [&] { ++fechou; });
    l.FormShow();

    // A second line without ":" never starts the countdown: the user swipes again.
    l.Memo1Change("%B1234567890123445^PADILLA/L.\n;1234567890123445=99011200XXXX");
    EXPECT_FALSE(l.Timer1.isActive());
    l.RepassarClick();
    EXPECT_FALSE(l.Timer1.isActive());
    EXPECT_EQ(l.Leitor, QStringLiteral("LEITURA ANTERIOR"));

    // The second line has a colon, so the countdown starts. Its first 37 characters are kept,
    // trailing blank included, and PLANO onward is cut.
    l.Memo1Change("%PACIENTE\r\n;CNS:898001160660003 VALIDADE:12/2030 PLANO:ENFERMARIA EXTRA\r\n");
    EXPECT_TRUE(l.Timer1.isActive());
    EXPECT_EQ(l.Timer1.interval(), 2000);
    l.Timer1Timer();
    EXPECT_FALSE(l.Timer1.isActive());
    EXPECT_EQ(fechou, 1);
    EXPECT_EQ(l.Leitor, QStringLiteral("CNS:898001160660003 VALIDADE:12/2030 "));
    EXPECT_EQ(l.Leitor.size(), TLeitorMagnetico2::TamanhoLeitura);
}

} // namespace
