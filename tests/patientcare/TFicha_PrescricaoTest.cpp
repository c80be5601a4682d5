/*
 * Checks the prescription sheet from database rows to printed document. A test writes a
 * prescription and its lines, then Abre takes the number and prepare reads the data and lays out
 * the pages. Results are read in two places: the sheet's computed sections, cells and labels, and
 * the texts, colours and images of the document. One sheet object serves a whole fixture and may
 * print several prescriptions, so what belongs to one print must be gone at the next.
 */
#include "AmbientePrescricao.h"

#include "patientcare/TFicha_Prescricao.h"
#include "report/ReportDocument.h"
#include "reportkit/FuncoesRelatorio.h"
#include "rtf/TextoRtf.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Shared moment of most prescriptions here. The minute matters to the bed test, and the day to the
// count of antibiotic days.
const QDateTime Dia10(QDate(2026, 3, 10), QTime(9, 15));

class FichaPrescricaoTest : public ::testing::Test {
protected:
    // Abre must come before prepare, which works on the number it accepted. The checks are the
    // non-fatal kind because a function that returns a value cannot use the ASSERT forms; a failed
    // prepare leaves doc empty.
    ReportDocument imprime(int numero)
    {
        ReportDocument doc;
        EXPECT_TRUE(ficha.Abre(QString::number(numero)));
        EXPECT_DB(doc = ficha.prepare());
        return doc;
    }
    // The texts of the sheet, the rich-text notes among them.
    static QStringList textos(const ReportDocument &doc)
    {
        // Rich-text notes are recorded as image items with a drawing and their plain text, so they
        // are gathered beside the ordinary texts. An image without a drawing is left out.
        QStringList t;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.kind == ReportItem::Kind::Text || (i.kind == ReportItem::Kind::Image && i.drawing))
                    t << i.text;
        return t;
    }
    // The index counts from 0 inside one section, while the number printed in the row's text runs
    // over the whole sheet. A missing row makes at() throw, which fails the test.
    const TFicha_Prescricao::Linha &linha(TFicha_Prescricao::Grupo g, int i) const
    {
        const TFicha_Prescricao::Secao *s = ficha.secao(g);
        EXPECT_NE(s, nullptr);
        return s->linhas.at(size_t(i));
    }
    // Condenses a cell into one string: the first letter of its icon, a colon and the text, or the
    // text alone when it has no icon. An "A" icon over nurse 7 would read "A:7".
    QStringList celulas(TFicha_Prescricao::Grupo g, int i) const
    {
        QStringList c;
        for (const auto &cel : linha(g, i).celulas)
            c << (cel.icone.isEmpty() ? cel.texto : cel.icone.left(1) + u':' + cel.texto);
        return c;
    }

    AmbientePrescricao a;
    TFicha_Prescricao ficha{a.ambiente.sgbd->TransFatura(), a.ambiente.sgbd->TransZelva(), a.ambiente.dados.get()};
};

} // namespace

// One prescription with a line in eleven sections, so that order, numbering and the wording of
// each kind of row are checked in a single print.
TEST_F(FichaPrescricaoTest, SectionsPrintInOrderWithOneRowCounterTheirTextsAndSuspensions)
{
    const int n = a.prescricao(a.cps1, a.medico, Dia10,
                               {{QStringLiteral("EVOLUCAO"), TextoRtf::deTexto(u"Paciente estável.\nManter conduta.")},
                                {QStringLiteral("REPOUSO"), QStringLiteral("Absoluto")}});
    a.linha(QStringLiteral("NOTAMEDDIETA"), n, {{QStringLiteral("DIETA"), QStringLiteral("Dieta branda")}});
    // Suspended without a date: the row must still count as suspended and be struck out, but its
    // text gets no suspension note.
    a.linha(QStringLiteral("NOTAMED5"), n,
            {{QStringLiteral("MONITORIZACAO"), QStringLiteral("Oximetria")}, {QStringLiteral("INTERVALO"), QStringLiteral("6/6h")},
             {QStringLiteral("SUSPENSO"), QStringLiteral("S")}});
    // Suspended with a date, which is shortened to day, month and hour: 9 March 20:05 prints as
    // "09/03 às 20", without the minutes.
    a.linha(QStringLiteral("NOTAMED4"), n,
            {{QStringLiteral("CONTROLE"), QStringLiteral("Diurese")}, {QStringLiteral("INTERVALO"), QStringLiteral("2/2h")},
             {QStringLiteral("SUSPENSO"), QStringLiteral("S")},
             {QStringLiteral("SUSPENSO_DATA"), QDateTime({2026, 3, 9}, {20, 5})}});
    a.linha(QStringLiteral("NOTAMED9"), n,
            {{QStringLiteral("QUANTIDADE"), QStringLiteral("2 l/min")}, {QStringLiteral("TIPO"), QStringLiteral("cateter")}});
    // The gas is padded with blanks and the interval is empty. The row must trim the first and add
    // no trailing comma for the second, giving "c/ O2".
    a.linha(QStringLiteral("NOTAMED10"), n,
            {{QStringLiteral("TIPO"), QStringLiteral("Berotec 5 gts")}, {QStringLiteral("GAS"), QStringLiteral(" O2 ")},
             {QStringLiteral("INTERVALO"), QStringLiteral("")}});
    a.linha(QStringLiteral("NOTAMED8"), n,
            {{QStringLiteral("TIPO"), QStringLiteral("VNI")}, {QStringLiteral("MARCA"), QStringLiteral("Bipap")}});
    a.linha(QStringLiteral("NOTAMED6"), n,
            {{QStringLiteral("FISIOTERAPIA"), QStringLiteral("Respiratória")}, {QStringLiteral("INTERVALO"), QStringLiteral("2x")},
             {QStringLiteral("OBS"), QStringLiteral("manhã")}});
    a.linha(QStringLiteral("NOTAMED12"), n,
            {{QStringLiteral("SEQUENCIA"), 1}, {QStringLiteral("SOLUCAO"), QStringLiteral("SF 0,9%")},
             {QStringLiteral("APRESENTACAO"), QStringLiteral("500ml")}});
    // Leading blanks mark a component that continues the solution above. It still takes a number,
    // 9 here, but keeps its indent and does not get the word "Solução".
    a.linha(QStringLiteral("NOTAMED12"), n,
            {{QStringLiteral("SEQUENCIA"), 2}, {QStringLiteral("SOLUCAO"), QStringLiteral("  KCL")},
             {QStringLiteral("APRESENTACAO"), QStringLiteral("10ml")}});
    a.linha(QStringLiteral("NOTAMED12"), n,
            {{QStringLiteral("SEQUENCIA"), 3}, {QStringLiteral("SOLUCAO"), QStringLiteral("  NACL 20%")},
             {QStringLiteral("APRESENTACAO"), QStringLiteral("20ml")}});
    a.medicacao(n, {{QStringLiteral("MEDICAMENT"), QStringLiteral("CURATIVO")}, {QStringLiteral("QUANTIDADE"), 1}});
    a.linha(QStringLiteral("NOTAMED13"), n, {{QStringLiteral("DESCRICAO"), QStringLiteral("Banho no leito")}});
    // The eight digits print grouped as 2, 2, 3 and 1: 40301630 becomes 40.30.163-0.
    a.linha(QStringLiteral("CPS6"), n,
            {{QStringLiteral("CODIGOAMB"), QStringLiteral("40301630")}, {QStringLiteral("PROCEDIMENTO"), QStringLiteral("HEMOGRAMA")}});

    const ReportDocument doc = imprime(n);

    std::vector<TFicha_Prescricao::Grupo> ordem;
    // Only sections with rows are listed, so the comparison fixes both which ones exist and their
    // order.
    for (const auto &s : ficha.Secoes())
        ordem.push_back(s.grupo);
    using F = TFicha_Prescricao;
    EXPECT_EQ(ordem, (std::vector<F::Grupo>{F::Dieta, F::Monitorizacao, F::Controles, F::Oxigenioterapia, F::Nebulizacao,
                                            F::Ventilacao, F::Fisioterapia, F::Solucao, F::Medicacoes, F::OutrosItens,
                                            F::ExamesCPS6Grupo}));
    EXPECT_EQ(linha(F::Dieta, 0).texto, QStringLiteral("1 - Dieta branda"));
    EXPECT_EQ(linha(F::Monitorizacao, 0).texto, QStringLiteral("2 - Oximetria, 6/6h"))
        << "a suspension without its date adds no text";
    EXPECT_TRUE(linha(F::Monitorizacao, 0).suspenso);
    EXPECT_EQ(linha(F::Controles, 0).texto, QStringLiteral("3 - Diurese, 2/2h, (Suspenso 09/03 às 20)"));
    EXPECT_EQ(linha(F::Oxigenioterapia, 0).texto, QStringLiteral("4 - Oxigênio a 2 l/min, administrado sob cateter"));
    EXPECT_EQ(linha(F::Nebulizacao, 0).texto, QStringLiteral("5 - Berotec 5 gts, c/ O2"));
    EXPECT_EQ(linha(F::Ventilacao, 0).texto, QStringLiteral("6 - VNI, Bipap"));
    EXPECT_TRUE(linha(F::Fisioterapia, 0).texto.endsWith(QStringLiteral("Obs Enf.:manhã")));
    // The nursing remark goes after a fixed-width part, so the length is checked to catch a change
    // in the padding that endsWith would miss.
    EXPECT_EQ(linha(F::Fisioterapia, 0).texto.size(), 78);
    EXPECT_EQ(linha(F::Solucao, 0).texto, QStringLiteral("8 - Solução SF 0,9%, 500ml"));
    EXPECT_EQ(linha(F::Solucao, 1).texto, QStringLiteral("9 -   KCL, 10ml "));
    EXPECT_EQ(linha(F::Solucao, 2).texto, QStringLiteral("10 -   NACL 20%, 20ml "));
    EXPECT_EQ(linha(F::Medicacoes, 0).texto, QStringLiteral("11 - CURATIVO (N.P.)"));
    EXPECT_EQ(linha(F::OutrosItens, 0).texto, QStringLiteral("12 - Banho no leito"));
    EXPECT_EQ(linha(F::ExamesCPS6Grupo, 0).texto, QStringLiteral("13 - 40.30.163-0 - HEMOGRAMA"));

    const QStringList t = textos(doc);
    for (const char *esperado : {"Dieta", "Monitorização", "Solução para Venoclise", "Medicações", "Outros Itens",
                                 "Paciente estável.\nManter conduta.", "Absoluto", "Prescrição Médica", "xFicha_Prescricao",
                                 "13 - 40.30.163-0 - HEMOGRAMA", "Leito de Observação"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    // The struck-out rows print in red.
    bool vermelho = false;
    // Looks for the row by its exact text on the first page and demands both signs of suspension,
    // the colour and the strike-out.
    for (const ReportItem &i : doc.pages.front().items)
        if (i.text == u"2 - Oximetria, 6/6h")
            vermelho = i.color == QColor(Qt::red) && i.font.strikeOut;
    EXPECT_TRUE(vermelho);
}

TEST_F(FichaPrescricaoTest, ThePhysiciansNotesPrintWithTheirOwnFormatting)
{
    using namespace TextoRtf;
    // Two paragraphs with different formatting and alignment. In the report item their plain text
    // is joined by a line break, which is the string searched for below.
    const Documento nota{Paragrafo{{Trecho{QStringLiteral("Piora"), true}, Trecho{QStringLiteral(" da dispneia")}}},
                         Paragrafo{{Trecho{QStringLiteral("Reavaliar"), false, true}}, Alinhamento::Centro}};
    a.ambiente.ctx.VetorConfig << QStringLiteral("SinaisVitaisPrescricao");
    a.ambiente.ctx.VetorConfigVal << QStringLiteral("S");
    a.fatura(QStringLiteral("UPDATE CONVENIO SET FROMCONVENIO = 10"));
    // The same note is stored as the complaint of the attendance and as the evolution of the
    // prescription. Both are expected on the sheet, hence the count of two.
    a.fatura(QStringLiteral("UPDATE CPS1 SET CODIGOPLA = 2, ATENDIMENTO = :Q WHERE CODIGOCPS = :C"),
             {{QStringLiteral("Q"), deDocumento(nota)}, {QStringLiteral("C"), a.cps1}});
    const int n = a.prescricao(a.cps1, a.medico, Dia10, {{QStringLiteral("EVOLUCAO"), deDocumento(nota)}});

    const ReportDocument doc = imprime(n);
    int notas = 0;
    for (const ReportPage &p : doc.pages)
        for (const ReportItem &i : p.items) {
            if (i.text == u"Piora da dispneia\nReavaliar") {
                // Counting guards against an empty pass: without it, a sheet that printed neither
                // note would satisfy the checks inside the loop.
                ++notas;
                // Drawn as rich text, not as one plain run of the element's font.
                EXPECT_EQ(i.kind, ReportItem::Kind::Image) << i.element.toStdString();
                EXPECT_TRUE(bool(i.drawing)) << i.element.toStdString();
            }
        }
    EXPECT_EQ(notas, 2) << "the complaint and the physician's note";
}

TEST_F(FichaPrescricaoTest, TheHourGridShowsTheMarksAndListsEachNurseOnce)
{
    // The start hour is 8 and the twelve columns are two hours apart, so column i, counted from 0,
    // stands for 8 + 2i.
    const int n = a.prescricao(a.cps1, a.medico, Dia10, {{QStringLiteral("HORAINICIO"), QDateTime(Dia10.date(), {8, 0})}});
    const QString ana = QString::number(a.ana), bruno = QString::number(a.bruno);
    // Each column tries another combination of mark and nurse. Marks C and S with a QC nurse show
    // an icon and the nurse; S without a nurse, and H, show nothing; a QX nurse without a mark
    // shows as scheduled.
    a.linha(QStringLiteral("NOTAMED5"), n,
            {{QStringLiteral("MONITORIZACAO"), QStringLiteral("PA")},
             {QStringLiteral("OK1"), QStringLiteral("C")}, {QStringLiteral("QC1"), a.ana},
             {QStringLiteral("OK2"), QStringLiteral("S")}, {QStringLiteral("QC2"), a.bruno},
             {QStringLiteral("OK3"), QStringLiteral("S")},
             {QStringLiteral("OK4"), QStringLiteral("H")}, {QStringLiteral("QX4"), a.ana},
             {QStringLiteral("QX5"), a.ana}});
    // Names BRUNO a second time, on another row, so that the nurse list has a repeat to drop. ANA
    // already repeats within the first row.
    a.linha(QStringLiteral("NOTAMED5"), n,
            {{QStringLiteral("MONITORIZACAO"), QStringLiteral("FC")}, {QStringLiteral("OK1"), QStringLiteral("S")},
             {QStringLiteral("QC1"), a.bruno}});

    imprime(n);
    using F = TFicha_Prescricao;
    // The first five cells follow the marks. The sixth is free and shows 8 + 2 x 5 = 18; counting
    // goes on to 24 and then starts again at 2.
    EXPECT_EQ(celulas(F::Monitorizacao, 0),
              (QStringList{QStringLiteral("R:") + ana, QStringLiteral("C:") + bruno, QString(), QString(),
                           QStringLiteral("A:") + ana, QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"),
                           QStringLiteral("24"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6")}))
        << "free cells count from the prescription's start hour, as the headings do";
    EXPECT_EQ(ficha.Horas().first(), QStringLiteral("08"));
    // A marked cell is highlighted; the third, whose mark has no nurse, is not.
    EXPECT_TRUE(linha(F::Monitorizacao, 0).celulas[0].destaque);
    EXPECT_FALSE(linha(F::Monitorizacao, 0).celulas[2].destaque);
    // Heading, a rule of 53 dashes, then one line per nurse, each beginning with a comma and
    // carrying the council number.
    EXPECT_EQ(ficha.ListaEnfermagem(), QStringLiteral("Cód. Aprazador\n") + QString(53, u'-') + u'\n'
                                           + QStringLiteral(", %1 - ANA COREN:111\n, %2 - BRUNO COREN:222\n").arg(ana, bruno));
}

TEST_F(FichaPrescricaoTest, WithNutritionTheGridHasEightColumnsThreeHoursApartInEveryGroup)
{
    // Put at the front of both parallel lists, so that name and value keep the same position and
    // come before entries already there.
    a.ambiente.ctx.VetorConfig.prepend(QStringLiteral("inicioprescricao"));
    a.ambiente.ctx.VetorConfigVal.prepend(QStringLiteral("6"));
    const int n = a.prescricao(a.cps1, a.nutricionista, Dia10, {{QStringLiteral("NUTRICAO"), QStringLiteral("S")}});
    a.linha(QStringLiteral("NOTAMEDDIETA"), n, {{QStringLiteral("DIETA"), QStringLiteral("Enteral")}});
    // The only nurse mark sits in column 10, past the eight that a nutrition sheet uses.
    a.linha(QStringLiteral("NOTAMED13"), n,
            {{QStringLiteral("DESCRICAO"), QStringLiteral("Pesar")}, {QStringLiteral("QX10"), a.ana}});
    const ReportDocument doc = imprime(n);
    // From 6 in steps of three hours: 6 + 3 x 6 = 24 prints as 00, then 03. The list keeps its
    // twelve places, the last four blank.
    EXPECT_EQ(ficha.Horas(), (QStringList{"06", "09", "12", "15", "18", "21", "00", "03", "", "", "", ""}));
    using F = TFicha_Prescricao;
    for (F::Grupo g : {F::Dieta, F::OutrosItens}) {
        SCOPED_TRACE(g);
        const QStringList c = celulas(g, 0);
        // Cells show the hour without the leading zero that the headings have.
        EXPECT_EQ(c.mid(0, 2), (QStringList{"6", "9"}));
        EXPECT_EQ(c.mid(8), (QStringList{"", "", "", ""})) << "a mark beyond the eighth column never shows";
    }
    EXPECT_EQ(ficha.Titulo(), QStringLiteral("Prescrição de Nutrição"));
    EXPECT_TRUE(ficha.ListaEnfermagem().startsWith(QStringLiteral("Cód. Aprazador")));
    // Her mark lies in a hidden column, so she must not be listed either; the list's heading still
    // prints.
    EXPECT_FALSE(ficha.ListaEnfermagem().contains(QStringLiteral("ANA")));
}

// Prints two very different prescriptions from the same sheet object. What the first puts on paper
// is checked to be there, so that its absence from the second means something.
TEST_F(FichaPrescricaoTest, TwoPrescriptionsBackToBackShareNothingOfPatientNurseSignatureOrLabels)
{
    // This setting, the agreement code and CODIGOPLA bring out the emergency part of the first
    // sheet: the risk class, the complaint and the vital signs.
    a.ambiente.ctx.VetorConfig << QStringLiteral("SinaisVitaisPrescricao");
    a.ambiente.ctx.VetorConfigVal << QStringLiteral("S");
    a.fatura(QStringLiteral("UPDATE CONVENIO SET FROMCONVENIO = 10"));
    a.fatura(QStringLiteral("UPDATE CPS1 SET CODIGOPLA = 2, ATENDIMENTO = 'Tosse' WHERE CODIGOCPS = :C"),
             {{QStringLiteral("C"), a.cps1}});
    a.internacao(a.cps1, a.leito201, QDateTime({2026, 3, 2}, {10, 0}));
    const int n1 = a.prescricao(a.cps1, a.medico, Dia10);
    // Gives the first print a suspension with its reason and a nurse in the grid, two things that
    // are gathered while rows are read and could stay behind in the object.
    a.medicacao(n1, {{QStringLiteral("MEDICAMENT"), QStringLiteral("DIPIRONA")}, {QStringLiteral("A_KITS"), a.kit("DIPIRONA", false)},
                     {QStringLiteral("VIA"), QStringLiteral("EV")}, {QStringLiteral("SUSPENSO"), QStringLiteral("S")},
                     {QStringLiteral("SUSPENSO_USER"), a.bruno}, {QStringLiteral("SUSPENSO_DATA"), QDateTime({2026, 3, 10}, {8, 0})},
                     {QStringLiteral("SUSPENSO_JUSTIF"), QStringLiteral("alergia referida")},
                     {QStringLiteral("OK1"), QStringLiteral("S")}, {QStringLiteral("QC1"), a.ana}});
    // Differs from the first in patient, prescriber and nurse, and has neither a bed nor a
    // suspension.
    const int n2 = a.prescricao(a.cps2, a.nutricionista, Dia10.addSecs(3600), {{QStringLiteral("USER1"), a.ana}});
    a.linha(QStringLiteral("NOTAMED13"), n2,
            {{QStringLiteral("DESCRICAO"), QStringLiteral("Jejum")}, {QStringLiteral("OK1"), QStringLiteral("S")},
             {QStringLiteral("QC1"), a.bruno}});

    // The calling screen left the shared attendance on another patient.
    a.ambiente.dados->CPS1().close();

    // The signature is given to the sheet before the prescription is opened, so opening must not
    // discard it; it lasts for one print.
    ficha.CarregaAssinatura(QImage(20, 10, QImage::Format_RGB32));
    EXPECT_TRUE(ficha.AssinaturaVisivel());
    const ReportDocument primeira = imprime(n1);
    EXPECT_TRUE(textos(primeira).contains(QStringLiteral("MARIA DA SILVA")));
    EXPECT_TRUE(textos(primeira).contains(QStringLiteral("POSTO 2,201")));
    EXPECT_TRUE(textos(primeira).contains(QStringLiteral("CLASSIFICAÇÃO:  AMARELO")));
    EXPECT_TRUE(textos(primeira).contains(QStringLiteral("Tosse")));
    EXPECT_TRUE(ficha.SinaisVitaisVisiveis());
    EXPECT_TRUE(ficha.ListaEnfermagem().contains(QStringLiteral("ANA")));
    EXPECT_EQ(ficha.Justificativas(),
              QStringLiteral("Número 1, Suspenso por: BRUNO 10/03/2026 08:00 : alergia referida\n"));
    EXPECT_TRUE(textos(primeira).contains(QStringLiteral("Justificativas Medicações Suspensas:")));
    bool assinatura = false;
    // The signature is looked for on the last page, by element name and with a real image, since
    // the element may be there with nothing in it.
    for (const ReportItem &i : primeira.pages.back().items)
        assinatura = assinatura || (i.element == u"Assinatura" && !i.image.isNull());
    EXPECT_TRUE(assinatura);
    EXPECT_FALSE(ficha.AssinaturaVisivel()) << "the signature goes with its print";
    EXPECT_FALSE(ficha.QRBand9().visible);

    const ReportDocument segunda = imprime(n2);
    const QStringList t = textos(segunda);
    // Each of these texts belongs to the first prescription alone: patient, bed, complaint,
    // justification heading, risk class and prescriber.
    for (const char *ausente : {"MARIA DA SILVA", "POSTO 2,201", "Tosse", "Justificativas Medicações Suspensas:",
                                "CLASSIFICAÇÃO:  AMARELO", "DR. PAULO ROCHA"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(ausente))) << ausente;
    EXPECT_TRUE(t.contains(QStringLiteral("JOAO PEREIRA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Leito de Observação")));
    EXPECT_EQ(ficha.Classificacao(), QString()) << "an unknown risk class prints no label";
    EXPECT_FALSE(ficha.ListaEnfermagem().contains(QStringLiteral("ANA")));
    EXPECT_TRUE(ficha.ListaEnfermagem().contains(QStringLiteral("BRUNO")));
    EXPECT_TRUE(ficha.Justificativas().isEmpty());
    // The element may still be laid out, but on no page may it carry an image.
    for (const ReportPage &p : segunda.pages)
        for (const ReportItem &i : p.items)
            EXPECT_FALSE(i.element == u"Assinatura" && !i.image.isNull());
    EXPECT_TRUE(t.contains(QStringLiteral("ANA"))) << "the typist of the second prescription";
}

TEST_F(FichaPrescricaoTest, TheBedIsTheLatestPlacementUpToThePrescriptionsMinute)
{
    // A table of bed placements against a prescription of 10 March, 09:15. The limit includes that
    // minute: a placement at 09:15 counts, one at 09:16 does not, and with none left the
    // observation bed is printed.
    const struct {
        const char *nome;
        std::vector<std::pair<int, QDateTime>> leitos; // 201 or 202
        const char *esperado;
    } casos[] = {
        {"no placement", {}, "Leito de Observação"},
        {"an earlier day", {{201, QDateTime({2026, 3, 2}, {10, 0})}}, "POSTO 2,201"},
        {"moved that morning",
         {{201, QDateTime({2026, 3, 2}, {10, 0})}, {202, QDateTime({2026, 3, 10}, {7, 0})}}, "POSTO 2,202"},
        {"moved after the prescription's minute", {{202, QDateTime({2026, 3, 10}, {9, 16})}}, "Leito de Observação"},
        {"placed in the prescription's minute", {{202, QDateTime({2026, 3, 10}, {9, 15})}}, "POSTO 2,202"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new environment for each case, since placements left by one case would change the bed
        // found in the next.
        AmbientePrescricao b;
        // The table says 201 or 202 because the real bed keys exist only once this case's
        // environment has been built.
        for (const auto &[leito, inicio] : c.leitos)
            b.internacao(b.cps1, leito == 201 ? b.leito201 : b.leito202, inicio);
        TFicha_Prescricao f(b.ambiente.sgbd->TransFatura(), b.ambiente.sgbd->TransZelva(), b.ambiente.dados.get());
        ASSERT_TRUE(f.Abre(QString::number(b.prescricao(b.cps1, b.medico, Dia10))));
        ASSERT_DB(f.prepare());
        EXPECT_EQ(f.Leito(), QString::fromUtf8(c.esperado));
    }
}

TEST_F(FichaPrescricaoTest, MedicationRowsCarryIconsAntibioticDaysJustificationsAndRules)
{
    // Sets up an allergy to penicillin, a high-alert product free of it, and amoxicillin, which
    // contains it.
    const int penicilina = a.substancia(QStringLiteral("PENICILINA"));
    const int heparina = a.produto(QStringLiteral("HEPARINA"), true);
    const int amoxicilina = a.produto(QStringLiteral("AMOXICILINA"), false, {penicilina});
    a.alergia(a.paciente1, penicilina);
    const int kitAlta = a.kit(QStringLiteral("HEPARINA"), false, {heparina});
    // The high-alert component comes first on purpose. A search that stopped there would miss the
    // allergy, and the allergy icon has to win over the other.
    const int kitAmbos = a.kit(QStringLiteral("AMOX + HEPARINA"), false, {heparina, amoxicilina});
    const int kitAntibiotico = a.kit(QStringLiteral("CEFTRIAXONA"), true);

    // The same antibiotic on the 8th and 9th, and on the 5th after a gap.
    for (const QDate d : {QDate(2026, 3, 5), QDate(2026, 3, 8), QDate(2026, 3, 9)}) {
        // The prescription under test is of the 10th. Going back, the 9th and 8th are consecutive
        // and the 7th is missing, so the course starts on the 8th as D0 and the 10th is D2; the
        // 5th does not count.
        const int anterior = a.prescricao(a.cps1, a.medico, QDateTime(d, {9, 0}));
        a.medicacao(anterior, {{QStringLiteral("MEDICAMENT"), QStringLiteral("CEFTRIAXONA")},
                               {QStringLiteral("A_KITS"), kitAntibiotico}});
    }
    const int n = a.prescricao(a.cps1, a.medico, Dia10);
    // The map is taken by value, so the fields added here do not reach the caller.
    const auto med = [&](const char *nome, QVariant kit, QVariantMap extra = {}) {
        extra.insert(QStringLiteral("MEDICAMENT"), QString::fromUtf8(nome));
        extra.insert(QStringLiteral("A_KITS"), kit);
        extra.insert(QStringLiteral("VIA"), QStringLiteral("EV"));
        extra.insert(QStringLiteral("QUANTIDADE"), 1);
        a.medicacao(n, extra);
    };
    med("HEPARINA", kitAlta);
    med("AMOX + HEPARINA", kitAmbos);
    // The leading blanks make this a continuation of the row above. That row must then lose its
    // rule, and this one, having no kit, shows no icon.
    med("  DILUIR EM AD", QVariant());
    med("CEFTRIAXONA", kitAntibiotico);
    // Suspended with user and date but no route. The row shows the suspension, yet it adds nothing
    // to the justifications, so their band stays hidden.
    a.medicacao(n, {{QStringLiteral("MEDICAMENT"), QStringLiteral("CREME")}, {QStringLiteral("SUSPENSO"), QStringLiteral("S")},
                    {QStringLiteral("SUSPENSO_USER"), a.bruno}, {QStringLiteral("SUSPENSO_DATA"), QDateTime({2026, 3, 10}, {8, 0})}});

    imprime(n);
    using F = TFicha_Prescricao;
    EXPECT_TRUE(linha(F::Medicacoes, 0).altaVigilancia);
    EXPECT_FALSE(linha(F::Medicacoes, 0).alergia);
    EXPECT_TRUE(linha(F::Medicacoes, 1).alergia) << "the allergic component comes after the high-alert one";
    EXPECT_FALSE(linha(F::Medicacoes, 1).altaVigilancia);
    EXPECT_FALSE(linha(F::Medicacoes, 2).alergia || linha(F::Medicacoes, 2).altaVigilancia);
    EXPECT_TRUE(linha(F::Medicacoes, 3).texto.endsWith(QStringLiteral(", D2 - D0:08/03/2026")))
        << linha(F::Medicacoes, 3).texto.toStdString();
    EXPECT_TRUE(linha(F::Medicacoes, 0).regraTopo);
    EXPECT_FALSE(linha(F::Medicacoes, 1).regraTopo) << "the next line continues this item";
    EXPECT_TRUE(linha(F::Medicacoes, 2).regraTopo);
    const F::Linha &creme = linha(F::Medicacoes, 4);
    EXPECT_TRUE(creme.suspenso);
    EXPECT_EQ(creme.texto, QStringLiteral("5 - CREME, (N.P.), (Suspenso 10/03 às 08)"));
    EXPECT_TRUE(ficha.Justificativas().isEmpty()) << "a line without a route gives no justification";
    EXPECT_FALSE(ficha.QRBand9().visible);
}

TEST_F(FichaPrescricaoTest, HeaderFlagsTitleStampAndTheEmptyOrRefusedPrescription)
{
    // Turns section titles off for this prescriber, so "Dieta" must be missing although the diet
    // row exists.
    a.fatura(QStringLiteral("UPDATE MEDICOS SET TITULOPRESC = 'N' WHERE A_MEDICOS = :M"), {{QStringLiteral("M"), a.nutricionista}});
    // Marked for home use and given a validity date. The home title replaces the usual one, and
    // admission and validity are not printed even though the date is filled in.
    const int casa = a.prescricao(a.cps1, a.nutricionista, Dia10,
                                  {{QStringLiteral("PARACASA"), QStringLiteral("S")},
                                   {QStringLiteral("INTERCORRENCIA"), QStringLiteral("S")},
                                   {QStringLiteral("DATAHORAVALIDADE"), QDateTime({2026, 3, 11}, {9, 0})}});
    a.linha(QStringLiteral("NOTAMEDDIETA"), casa, {{QStringLiteral("DIETA"), QStringLiteral("Livre")}});
    // The user's ini file is written in the test database folder and closed before the print, so
    // that the sheet finds the option to leave out the stamp.
    QFile usuario(QDir(a.ambiente.dbs.folder()).filePath(QStringLiteral("user.ini")));
    ASSERT_TRUE(usuario.open(QIODevice::WriteOnly));
    usuario.write("[main]\nPrescricaoSemCarimbo=S\n");
    usuario.close();

    ReportDocument doc = imprime(casa);
    QStringList t = textos(doc);
    EXPECT_EQ(ficha.Titulo(), QStringLiteral("PRESCRIÇÃO PARA SER ADMINISTRADA EM CASA"));
    EXPECT_TRUE(t.contains(ficha.Titulo()));
    EXPECT_FALSE(t.contains(QStringLiteral("Admissão:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Validade:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Dieta"))) << "the prescriber prints no section titles";
    EXPECT_FALSE(t.contains(QStringLiteral("NINA SOUZA"))) << "the user prints without the stamp";
    EXPECT_EQ(ficha.Idade(), 75);

    // A prescription that does not exist prints the empty sheet.
    ASSERT_TRUE(ficha.Abre(QStringLiteral("999")));
    // Abre accepts 999 because it is a whole number; that no such prescription exists comes out
    // only here. The result is one page with the fixed texts and no sections, not an error.
    ASSERT_DB(doc = ficha.prepare());
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(ficha.Secoes().empty());
    t = textos(doc);
    EXPECT_TRUE(t.contains(QStringLiteral("Prescrição Médica")));
    EXPECT_TRUE(t.contains(QStringLiteral("Rodelado")));

    // A number that is not a whole number is refused before anything is read.
    a.ambiente.prompter.shown.clear();
    EXPECT_FALSE(ficha.Abre(QStringLiteral("12a")));
    // Text that carries SQL is refused by the same whole-number check, with a message of its own.
    EXPECT_FALSE(ficha.Abre(QStringLiteral("1' OR '1'='1")));
    ASSERT_EQ(a.ambiente.prompter.shown.size(), 2u);
    EXPECT_TRUE(a.ambiente.prompter.shown[0].text.startsWith(QStringLiteral("Número de prescrição inválido")));
}

TEST_F(FichaPrescricaoTest, TheSheetWritesAReadablePdf)
{
    const int n = a.prescricao(a.cps1, a.medico, Dia10);
    a.medicacao(n, {{QStringLiteral("MEDICAMENT"), QStringLiteral("DIPIRONA 1G")}, {QStringLiteral("VIA"), QStringLiteral("EV")},
                    {QStringLiteral("QUANTIDADE"), 2}, {QStringLiteral("POSOLOGIA"), QStringLiteral("6/6h")}});
    ASSERT_TRUE(ficha.Abre(QString::number(n)));
    const QString pdf = QDir(a.ambiente.dbs.folder()).filePath(QStringLiteral("prescricao.pdf"));
    // The export gets the opened sheet without a call to prepare in the test, so it has to lay out
    // the pages itself.
    const ExportResult r = ExportaRelatorioPDF(ficha, pdf);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    QProcess texto;
    // Needs the pdftotext program on the path; if it cannot start, waitForFinished returns false
    // and the test fails. The "-" sends the text to standard output, and -layout keeps the
    // arrangement of the page.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    // The medication row is looked for in pieces, so the match does not depend on where the row
    // breaks or how its parts are spaced.
    for (const char *esperado : {"MARIA DA SILVA", "Medicações", "1 - DIPIRONA 1G,", "2 und., 6/6h,", "via EV", "APRAZAMENTO",
                                 "Prescrição Médica", "DR. PAULO ROCHA"})
        EXPECT_TRUE(lido.contains(QString::fromUtf8(esperado))) << esperado;
}
