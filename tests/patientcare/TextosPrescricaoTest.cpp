/*
 * Pins the exact wording of the prescription's texts, down to blanks and commas, by passing
 * hand-filled rows to the TextosPrescricao functions and comparing the results with literals. No
 * database or window takes part. The sentence functions give the bare medication line, and the row
 * functions add marks and notes to it. The pharmacy's copy has its own pair with different rules,
 * so a change to one wording does not carry over to the other. Most tables name their cases
 * through SCOPED_TRACE, which tells the failing row.
 */
#include "patientcare/TextosPrescricao.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace TextosPrescricao;

namespace {

// The quantity is a QVariant so that a case can tell a missing value from zero. `unidade` goes
// into the options, while the other inputs go into the row.
struct CasoFrase {
    const char *nome;
    const char *via;
    QVariant quantidade;
    const char *diluente;
    const char *posologia;
    bool seNecessario;
    bool unidade;
    const char *esperado;
};

// Number and medication are fixed, which is why each expected sentence starts with "3 - DIPIRONA
// 1G". The flag becomes the "S" or "N" text the row carries.
LinhaMedicacao linha(const CasoFrase &c)
{
    LinhaMedicacao l;
    l.numero = 3;
    l.MEDICAMENT = QStringLiteral("DIPIRONA 1G");
    l.VIA = QString::fromUtf8(c.via);
    l.QUANTIDADE = c.quantidade;
    l.DILUENTE = QString::fromUtf8(c.diluente);
    l.POSOLOGIA = QString::fromUtf8(c.posologia);
    l.SENECESSARIO = c.seNecessario ? QStringLiteral("S") : QStringLiteral("N");
    return l;
}

} // namespace

// Without a route the sentence can end in a comma and a blank, as in "3 und., 12/12h, ". That
// ending is expected here, since TextoMedicacao trims it later.
TEST(TextosPrescricaoTest, TheMedicationSentenceOfEachRouteQuantityAndDiluent)
{
    // With a route, a quantity of one, zero or null is not printed and leaves two blanks after the
    // name; the unit wording puts "USO: 1 und." there. A diluent goes on its own line after the
    // route, and a diluent made of blanks counts as none. Two blanks come before "via" when there
    // is a diluent or no quantity, otherwise one. "se necessário" is left out when the dosage
    // already says "s/n". Without a route, the diluent follows the dosage for one unit and is not
    // printed for three.
    const CasoFrase casos[] = {
        {"route, two units, diluent", "EV", 2, "SF 0,9% 100ml", "6/6h", false, false,
         "3 - DIPIRONA 1G,  2 und., 6/6h,  via EV\nSF 0,9% 100ml"},
        {"route, one unit, diluent, unit wording", "EV", 1, "SF 0,9% 100ml", "6/6h", false, true,
         "3 - DIPIRONA 1G, USO: 1 und., 6/6h,  via EV\nSF 0,9% 100ml"},
        {"route, one unit, diluent", "EV", 1, "AD 10ml", "8/8h", false, false, "3 - DIPIRONA 1G,  8/8h,  via EV\nAD 10ml"},
        {"route, two units, no diluent", "VO", 2, "  ", "8/8h", false, false, "3 - DIPIRONA 1G,  2 und., 8/8h, via VO"},
        {"route, one unit, no diluent, unit wording", "VO", 1, "", "8/8h", false, true,
         "3 - DIPIRONA 1G, USO: 1 und., 8/8h, via VO"},
        {"route, no quantity, diluent", " VO ", QVariant(), "AGUA", "1x", false, false,
         "3 - DIPIRONA 1G,  1x,  via VO\nAGUA"},
        {"route, zero units, no diluent", "SC ", 0, "", "1x", false, false, "3 - DIPIRONA 1G,  1x,  via SC"},
        {"if necessary before the route", "VO", 2, "", "8/8h", true, false,
         "3 - DIPIRONA 1G,  2 und., 8/8h, se necessário, via VO"},
        {"if necessary already in the dosage, lower case", "VO", 2, "", "s/n 8/8h", true, false,
         "3 - DIPIRONA 1G,  2 und., s/n 8/8h, via VO"},
        {"no route, one unit, dosage and diluent", "", 1, "em jejum", "1x ao dia", false, false,
         "3 - DIPIRONA 1G,  1x ao dia, em jejum"},
        {"no route, one unit, no dosage, unit wording", "", 1, "", "", false, true, "3 - DIPIRONA 1G, USO: 1 und., "},
        {"no route, one unit, no dosage", "", 1, "", "", true, false, "3 - DIPIRONA 1G, se necessário, "},
        {"no route, three units", "", 3, "AGUA", "12/12h", false, false, "3 - DIPIRONA 1G, 3 und., 12/12h, "},
        {"no route, no quantity, unit wording", "", 0, "", "1x", false, true, "3 - DIPIRONA 1G, USO: 1 und., 1x, "},
    };
    for (const CasoFrase &c : casos) {
        SCOPED_TRACE(c.nome);
        OpcoesMedicacao o;
        o.unidade = c.unidade;
        EXPECT_EQ(FraseMedicacao(linha(c), o), QString::fromUtf8(c.esperado));
    }
}

TEST(TextosPrescricaoTest, TheRowTextTrimsTheCommaAndAddsMarksNoteCourseSuspensionAndPatientSupply)
{
    // The same row is used to the end of the test and gains fields as it goes. Its bare sentence
    // would be "1 - POMADA X, 3 und., 2x, ", with no route.
    LinhaMedicacao l;
    l.numero = 1;
    l.MEDICAMENT = QStringLiteral("POMADA X");
    l.QUANTIDADE = 3;
    l.POSOLOGIA = QStringLiteral("2x");
    // Outside the catalogue: the trailing comma goes before the mark.
    EXPECT_EQ(TextoMedicacao(l, {}), QStringLiteral("1 - POMADA X, 3 und., 2x (N.P.)"));
    OpcoesMedicacao semMarca;
    semMarca.semMarcaNaoPadrao = true;
    EXPECT_EQ(TextoMedicacao(l, semMarca), QStringLiteral("1 - POMADA X, 3 und., 2x"));

    // A filled A_KITS removes the (N.P.) mark even with default options. The note is trimmed, the
    // course text brings its own leading comma, and 14:30 prints as "14", without the minutes.
    l.A_KITS = QStringLiteral("12");
    l.OBS = QStringLiteral(" após banho ");
    l.SUSPENSO = QStringLiteral("S");
    l.SUSPENSO_DATA = QDateTime({2026, 3, 9}, {14, 30});
    l.COMPACIENTE = QStringLiteral("S");
    EXPECT_EQ(TextoMedicacao(l, {}, QStringLiteral(", D0:")),
              QStringLiteral("1 - POMADA X, 3 und., 2x, após banho, D0:, (Suspenso 09/03 às 14), c/ Paciente"));
}

TEST(TextosPrescricaoTest, TheAntibioticCourseCountsTheUnbrokenRunOfDaysBeforeThePrescription)
{
    // The days come newest first and are counted back from the day before. For 10 March, the 9th
    // and 8th make a run of two, so D2 with D0 on the 8th; the 5th lies beyond the gap and does
    // not count. An empty list prints D0 without a date, while a list that misses the day before
    // prints D0 with the prescription's own date.
    const QDate hoje(2026, 3, 10);
    const struct {
        const char *nome;
        QList<QDate> dias;
        const char *esperado;
    } casos[] = {
        {"first day", {}, ", D0:"},
        {"each of the two days before", {{2026, 3, 9}, {2026, 3, 8}}, ", D2 - D0:08/03/2026"},
        {"a gap before the oldest day", {{2026, 3, 9}, {2026, 3, 8}, {2026, 3, 5}}, ", D2 - D0:08/03/2026"},
        {"not the day before", {{2026, 3, 7}, {2026, 3, 6}}, ", D0 - D0:10/03/2026"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ContagemAntibiotico(hoje, c.dias), QString::fromUtf8(c.esperado));
    }
}

TEST(TextosPrescricaoTest, HourHeadingsAndFreeCellsCountFromTheStartHour)
{
    // There are twelve headings, two digits each, wrapping at midnight so that 24 becomes "00"; an
    // empty interval steps by two hours. Nutrition fills eight headings and leaves four empty, and
    // there interval "2" steps by three hours: 06, 09, 12 and on to 03.
    const struct {
        int inicio;
        const char *intervalo;
        bool nutricao;
        QStringList horas;
    } casos[] = {
        {10, "2", false, {"10", "12", "14", "16", "18", "20", "22", "00", "02", "04", "06", "08"}},
        {7, "1", false, {"07", "08", "09", "10", "11", "12", "13", "14", "15", "16", "17", "18"}},
        {24, "", false, {"00", "02", "04", "06", "08", "10", "12", "14", "16", "18", "20", "22"}},
        {6, "2", true, {"06", "09", "12", "15", "18", "21", "00", "03", "", "", "", ""}},
        {6, "1", true, {"06", "07", "08", "09", "10", "11", "12", "13", "", "", "", ""}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.inicio);
        EXPECT_EQ(HorasCabecalho(c.inicio, QString::fromUtf8(c.intervalo), c.nutricao), c.horas);
    }
    // Cells count from 1, and 24 is subtracted only above 24. Cell 8 from hour 10 in steps of 2 is
    // 10 + 14 = 24 and stays "24"; cell 9 is 26 and becomes "2", without the leading zero the
    // headings have.
    EXPECT_EQ(HoraCelulaLivre(1, 10, 2), QStringLiteral("10"));
    EXPECT_EQ(HoraCelulaLivre(8, 10, 2), QStringLiteral("24"));
    EXPECT_EQ(HoraCelulaLivre(9, 10, 2), QStringLiteral("2"));
    EXPECT_EQ(HoraCelulaLivre(1, 24, 2), QStringLiteral("24"));
    EXPECT_EQ(HoraCelulaLivre(3, 7, 1), QStringLiteral("9"));
}

TEST(TextosPrescricaoTest, TitlesRiskClassesAndProcedureCodes)
{
    // The council picks the title and "S" in the second argument adds the suffix. "S" in the third
    // replaces the whole title, suffix included.
    EXPECT_EQ(TituloPrescricao(QStringLiteral("CRM"), QString(), QString()), QStringLiteral("Prescrição Médica"));
    EXPECT_EQ(TituloPrescricao(QStringLiteral("CRO"), QStringLiteral("S"), QString()),
              QStringLiteral("Prescrição Odontologica (Intercorrência)"));
    EXPECT_EQ(TituloPrescricao(QStringLiteral("CRN"), QStringLiteral("S"), QStringLiteral("N")),
              QStringLiteral("Prescrição de Nutrição (Intercorrência)"));
    EXPECT_EQ(TituloPrescricao(QStringLiteral("CRN"), QStringLiteral("S"), QStringLiteral("S")),
              QStringLiteral("PRESCRIÇÃO PARA SER ADMINISTRADA EM CASA"));

    // The blanks after the colon differ between the classes and are part of the expected text. An
    // unknown or empty letter gives an empty string.
    EXPECT_EQ(ClassificacaoRisco(QStringLiteral("Z")), QStringLiteral("CLASSIFICAÇÃO:  AZUL"));
    EXPECT_EQ(ClassificacaoRisco(QStringLiteral("L")), QStringLiteral("CLASSIFICAÇÃO:  LARANJA"));
    EXPECT_EQ(ClassificacaoRisco(QStringLiteral("O")), QStringLiteral("CLASSIFICAÇÃO: VERMELHO"));
    EXPECT_EQ(ClassificacaoRisco(QStringLiteral("X")), QString());
    EXPECT_EQ(ClassificacaoRisco(QString()), QString());

    // Eight digits are grouped as two, two, three and one: 40, 30, 163, 0.
    EXPECT_EQ(CodigoAmb(QStringLiteral("40301630")), QStringLiteral("40.30.163-0"));
    EXPECT_EQ(CodigoAmb(QString()), QString());
}

TEST(TextosPrescricaoTest, SolutionsPrintSolucaoOnTheirFirstRowAndTheRuleAboveEachSolution)
{
    // The fields are filled by position, so reordering LinhaSolucao would change these rows.
    // Leading blanks in the name mark a row that continues the solution above, and such a row gets
    // no "Solução". The last field prints only above one, as in "2 unidades".
    LinhaSolucao s1{1, QStringLiteral("SF 0,9%"), QStringLiteral("500ml"), QStringLiteral("BIC"), QStringLiteral("21 ml/h"), {}, 1};
    LinhaSolucao s2{2, QStringLiteral("  KCL 19,1%"), QStringLiteral("10ml"), {}, {}, {}, 1};
    LinhaSolucao s3{3, QStringLiteral("  GLUCONATO CA"), {}, {}, QStringLiteral("lento"), QStringLiteral(" diluir "), 2};
    EXPECT_EQ(TextoSolucao(s1), QStringLiteral("1 - Solução SF 0,9%, 500ml, em BIC 21 ml/h"));
    EXPECT_EQ(TextoSolucao(s2), QStringLiteral("2 -   KCL 19,1%, 10ml "));
    EXPECT_EQ(TextoSolucao(s3), QStringLiteral("3 -   GLUCONATO CA lento, 2 unidades, diluir"));
    LinhaSolucao s4{4, QStringLiteral("SG 5%"), QStringLiteral("1000ml"), {}, QStringLiteral("gotas"), {}, 1};
    EXPECT_EQ(TextoSolucao(s4), QStringLiteral("4 - Solução SG 5%, 1000ml, gotas"));

    // Row 0 gets the rule although row 1 continues it. Row 1 is decided by the row after it, and
    // the last row, having none after it, by its own text, hence the false for "  B" below.
    const QStringList itens{s1.SOLUCAO, s2.SOLUCAO, s3.SOLUCAO, s4.SOLUCAO};
    EXPECT_TRUE(RegraTopo(itens, 0));
    EXPECT_FALSE(RegraTopo(itens, 1)) << "the next row continues the solution";
    EXPECT_TRUE(RegraTopo(itens, 2)) << "the next row starts a solution";
    EXPECT_TRUE(RegraTopo(itens, 3)) << "the last row starts one itself";
    EXPECT_FALSE(RegraTopo({QStringLiteral("A"), QStringLiteral("  B")}, 1));
}

TEST(TextosPrescricaoTest, ThePhysiotherapyNoteEndsAtColumn78)
{
    // The 21 characters of text and the 18 of "Obs Enf.:com fisio" leave 39 blanks between them to
    // reach 78.
    const QString curto = TextoFisioterapia(QStringLiteral("1 - Motora, 2x ao dia"), QStringLiteral("com fisio"));
    EXPECT_EQ(curto.size(), 78);
    EXPECT_TRUE(curto.endsWith(QStringLiteral("Obs Enf.:com fisio")));
    EXPECT_TRUE(curto.startsWith(QStringLiteral("1 - Motora, 2x ao dia ")));
    // Here 70 characters plus a note of 13 would pass column 78, so the note is right-aligned in a
    // field of 60 after one blank and the text ends at 131. Nothing is cut off.
    const QString longo = TextoFisioterapia(QString(70, u'x'), QStringLiteral("nota"));
    EXPECT_EQ(longo, QString(70, u'x') + u' ' + QString(60 - 13, u' ') + QStringLiteral("Obs Enf.:nota"));
    EXPECT_EQ(TextoFisioterapia(QStringLiteral("1 - Motora"), QString()), QStringLiteral("1 - Motora"));
}

TEST(TextosPrescricaoTest, ThePharmacyCopysShorterSentenceAndTheQuantityForTheDay)
{
    // Unlike the full sentence, this one has no second blank after the name and no unit wording.
    // An empty route still prints "via", while a single blank means no route. Without a route the
    // diluent stays on the same line and keeps its own leading blank.
    const struct {
        const char *nome;
        const char *via;
        QVariant quantidade;
        const char *diluente;
        const char *esperado;
    } casos[] = {
        {"route, two units, diluent", "EV", 2, "SF 100ml", "1 - CEFTRIAXONA, 2 und., 12/12h,  via EV\nSF 100ml"},
        {"route, one unit", "EV", 1, "", "1 - CEFTRIAXONA, 12/12h, via EV"},
        {"route, no quantity, diluent", " EV ", QVariant(), "AD", "1 - CEFTRIAXONA, 12/12h,  via EV\nAD"},
        {"an empty route still counts as one", "", 1, "", "1 - CEFTRIAXONA, 12/12h, via "},
        {"one blank is no route", " ", 1, " em jejum", "1 - CEFTRIAXONA, 12/12h,  em jejum"},
        {"no route, three units", " ", 3, "", "1 - CEFTRIAXONA, 3 und., 12/12h, "},
        {"no route, no quantity", " ", 0, "", "1 - CEFTRIAXONA, 12/12h, "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        LinhaMedicacao l;
        l.numero = 1;
        l.MEDICAMENT = QStringLiteral("CEFTRIAXONA");
        l.POSOLOGIA = QStringLiteral("12/12h");
        l.VIA = QString::fromUtf8(c.via);
        l.QUANTIDADE = c.quantidade;
        l.DILUENTE = QString::fromUtf8(c.diluente);
        EXPECT_EQ(FraseMedicacaoItens(l), QString::fromUtf8(c.esperado));
    }
    // The route is set to one blank on purpose, since an empty one would add "via" to the text.
    // The comma before (N.P.) stays here, where TextoMedicacao drops it.
    LinhaMedicacao l;
    l.numero = 2;
    l.MEDICAMENT = QStringLiteral("POMADA");
    l.VIA = QStringLiteral(" ");
    l.QUANTIDADE = 0;
    l.OBS = QStringLiteral(" fina camada ");
    l.SUSPENSO = QStringLiteral("S");
    l.SUSPENSO_DATA = QDateTime({2026, 3, 9}, {8, 0});
    l.COMPACIENTE = QStringLiteral("S");
    EXPECT_EQ(TextoMedicacaoItens(l), QStringLiteral("2 - POMADA, (N.P.), fina camada"))
        << "no suspension date and no patient supply on the pharmacy's copy";

    // The interval gives the doses in 24 hours, multiplied by the total: "8/8h" is three doses, so
    // 2 becomes 6. A dosage without an interval returns the total unchanged, and zero stays zero.
    const struct {
        int total;
        const char *posologia;
        int resumo;
    } doses[] = {{1, "6/6 h", 4}, {2, "8/8h", 6}, {3, "12/12 h", 6}, {1, "1/1h", 24}, {2, "1x ao dia", 2}, {0, "6/6", 0}};
    for (const auto &d : doses)
        EXPECT_EQ(ResumoItens(d.total, QString::fromUtf8(d.posologia)), d.resumo) << d.posologia;
}
