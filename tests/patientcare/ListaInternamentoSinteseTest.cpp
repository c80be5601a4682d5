// The length-of-stay list: the days counted inside the period, kinds, readmissions, days per
// ward and the intensive-care passages of adults and children, and its period dialog.

#include "AmbienteInternados.h"

#include "patientcare/SintesePermanencia.h"
#include "patientcare/TFiltroDataInter.h"
#include "patientcare/TListaInternamentoSintese.h"
#include "report/PdfRenderer.h"

#include <QDir>

#include <gtest/gtest.h>

// Days are counted with both ends included and cut to the period: 10 to 15 January gives 6, 10
// January to the end of the month 31 - 10 + 1 = 22, and an admission and discharge on the same day
// gives 1.
TEST(SintesePermanencia, DaysOfAnInternmentInsideThePeriod)
{
    const QDate I(2025, 1, 1), F(2025, 1, 31);
    const QDateTime depois(QDate(2025, 2, 10), QTime(12, 0));
    // A is the admission and S the discharge. D is filled in three rows without discharge and
    // shortens none of them: the admission of 10 January gives 22 with D on the 20th and without
    // it. In the last row the current time lies before the period, and the whole 31 days count.
    const struct {
        QDate A, S, D;
        QDateTime agora;
        int dias;
    } casos[] = {
        {QDate(2024, 12, 20), QDate(2025, 2, 5), {}, depois, 31},
        {QDate(2025, 1, 10), QDate(2025, 2, 5), {}, depois, 22},
        {QDate(2024, 12, 20), QDate(2025, 1, 31), {}, depois, 31},
        {QDate(2025, 1, 10), QDate(2025, 1, 15), {}, depois, 6},
        {QDate(2025, 1, 10), QDate(2025, 1, 10), {}, depois, 1},
        {QDate(2024, 12, 20), {}, QDate(2025, 1, 20), depois, 31},
        {QDate(2025, 1, 10), {}, QDate(2025, 1, 20), depois, 22},
        {QDate(2025, 1, 10), {}, {}, depois, 22},
        // Still in hospital while the period runs: counted to now.
        {QDate(2025, 1, 10), {}, QDate(2025, 1, 20), QDateTime(QDate(2025, 1, 15), QTime(8, 0)), 6},
        {QDate(2024, 12, 20), {}, {}, QDateTime(QDate(2024, 12, 1), QTime(8, 0)), 31},
    };
    for (const auto &c : casos)
        EXPECT_EQ(SintesePermanencia::DiasInternamento(I, F, c.A, c.S, c.D, c.agora), c.dias)
            << c.A.toString().toStdString() << " " << c.S.toString().toStdString();
    // A bed movement is cut the same way: 28 December to 3 January leaves the 1st, 2nd and 3rd,
    // and an open one from 30 January leaves the 30th and 31st.
    EXPECT_EQ(SintesePermanencia::DiasMovimento(I, F, QDate(2024, 12, 28), QDate(2025, 1, 3), depois), 3);
    EXPECT_EQ(SintesePermanencia::DiasMovimento(I, F, QDate(2025, 1, 30), {}, depois), 2);
}

TEST(SintesePermanencia, DischargeReasons)
{
    // A code outside 1 to 7 and a null one both give an empty text, so an internment without
    // discharge prints no reason.
    const std::pair<QVariant, QString> casos[] = {{1, QStringLiteral("Alta")},      {2, QStringLiteral("Obito")},
                                                  {3, QStringLiteral("Transferência")}, {4, QStringLiteral("Evasão")},
                                                  {5, QStringLiteral("Suspensas")}, {6, QStringLiteral("A pedido")},
                                                  {7, QStringLiteral("Internação")}, {8, QString()},
                                                  {QVariant(), QString()}};
    for (const auto &[motivo, texto] : casos)
        EXPECT_EQ(SintesePermanencia::Motivo(motivo), texto);
}

namespace {

// The dates are offsets from today, because the dialog proposes the last thirty days. With both
// ends counted that period has 31 days, from -30 to 0, and the expected figures below follow from
// these offsets.
class Permanencia : public ::testing::Test {
protected:
    void SetUp() override
    {
        AmbienteOcupacao &a = h.a;
        const int uti = a.ala(QStringLiteral("UTI ADULTO"));
        leitoUti = a.leito(uti, QStringLiteral("U1"));
        // This updates existing rows, so it has to come after the bed is created.
        a.sql(QStringLiteral("UPDATE LEITOS SET A_TIPO = '1' WHERE A_GRUPO = :A"), {{QStringLiteral("A"), uti}});
        const QDate hoje = QDate::currentDate();
        // ANA, 50, admitted 40 days ago: clinical bed, then intensive care from 10 days ago.
        const int ana = internamento(QStringLiteral("ANA"), QDate(1970, 1, 1), 40, QStringLiteral("6"));
        // The transfer day belongs to both beds. Inside the period the clinical bed has days -30
        // to -10, which is 21, and the intensive-care bed -10 to 0, which is 11. That makes 32 bed
        // days for an internment of 31.
        a.estadia(ana, h.c1, -40, -10);
        a.estadia(ana, leitoUti, -10);
        // BRUNO, 15 at admission, in intensive care, discharged today.
        const int bruno = internamento(QStringLiteral("BRUNO"), hoje.addDays(-5).addYears(-15), 5, QStringLiteral("9"));
        // He turned 15 on the day of admission and CARLA 16 on hers, which puts the two on either
        // side of the border between children and adults.
        a.estadia(bruno, leitoUti, -5, 0);
        alta(bruno, 0);
        // CARLA, 16 at admission, in intensive care.
        const int carla = internamento(QStringLiteral("CARLA"), hoje.addDays(-3).addYears(-16), 3, QStringLiteral("7"));
        a.estadia(carla, leitoUti, -3);
        // DIEGO came back 23 days after his first internment: a readmission.
        const int diego1 = internamento(QStringLiteral("DIEGO"), QDate(1980, 1, 1), 25, QStringLiteral("8"));
        a.estadia(diego1, h.c2, -25, -22);
        alta(diego1, -22);
        // The name and birth date stay empty because the patient is taken from the account diego1.
        // He left 22 days ago and returns 2 days ago, 20 days after the discharge.
        const int diego2 = internamento(QString(), QDate(), 2, QStringLiteral("6"), diego1);
        a.estadia(diego2, h.c2, -2);
        // EVA came back the same day: not a readmission.
        const int eva1 = internamento(QStringLiteral("EVA"), QDate(1990, 1, 1), 10, QStringLiteral("5"));
        a.estadia(eva1, h.c3, -10, -10);
        alta(eva1, -10);
        // The empty kind is stored as NULL, so the counts by kind also meet an account without
        // one.
        const int eva2 = internamento(QString(), QDate(), 10, QString(), eva1);
        a.estadia(eva2, h.c3, -10);
        // An internment that ended before the period.
        const int velho = internamento(QStringLiteral("VELHO"), QDate(1950, 1, 1), 90, QStringLiteral("6"));
        a.estadia(velho, h.c1, -90, -80);
        alta(velho, -80);
        // Copies the ward of the bed into each stay. It must run after the last estadia(), or the
        // later stays would be left out.
        a.sql(QStringLiteral("UPDATE INTER4 I SET A_ALA = (SELECT L.A_GRUPO FROM LEITOS L WHERE L.LEITO = I.LEITO)"));
        h.cria();
    }

    // An internment `dias` days ago of a new patient, or of the patient of `mesmoPacienteDe`.
    int internamento(const QString &nome, const QDate &nasc, int dias, const QString &tipo, int mesmoPacienteDe = 0)
    {
        // A given account takes precedence: its patient is looked up, and the name and birth date
        // passed in are ignored.
        const int paciente =
            mesmoPacienteDe ? h.a.sql(QStringLiteral("SELECT CODIGOPAC FROM CPS1 WHERE CODIGOCPS = :C"),
                                      {{QStringLiteral("C"), mesmoPacienteDe}})
                                  .toInt()
                            : h.a.paciente(nome, nasc);
        const int cps = h.a.atendimento(paciente, 3, dias);
        // An empty kind is bound as a null value and not as an empty string.
        h.a.sql(QStringLiteral("UPDATE CPS1 SET TIPOATEND1 = :T WHERE CODIGOCPS = :C"),
                {{QStringLiteral("T"), tipo.isEmpty() ? QVariant() : QVariant(tipo)}, {QStringLiteral("C"), cps}});
        return cps;
    }

    // Here the day is signed, 0 being today and -22 being 22 days ago, whereas internamento()
    // takes a positive number of days back. The reason 1 is the one that prints as "Alta".
    void alta(int cps, int dia)
    {
        h.a.sql(QStringLiteral("UPDATE CPS1 SET DATASAIDA = :D, MOTIVO = 1 WHERE CODIGOCPS = :C"),
                {{QStringLiteral("D"), QDate::currentDate().addDays(dia)}, {QStringLiteral("C"), cps}});
    }

    AmbienteInternados h;
    int leitoUti = 0;
};

} // namespace

TEST_F(Permanencia, PeriodFiguresOfTheLastThirtyDays)
{
    TFiltroDataInter filtro(*h.a.ambiente.dados);
    SaidaRelatorioGravada saida;
    filtro.setSaida(&saida);
    EXPECT_EQ(filtro.w_Data1, QDate::currentDate().addDays(-30));
    EXPECT_EQ(filtro.w_Data2, QDate::currentDate());
    filtro.BitBtn1Click();
    // The recorded output shows that the button sent the list to the screen once.
    ASSERT_EQ(saida.chamadas, QStringList{QStringLiteral("tela")});
    const SintesePermanencia::Resultado &r = filtro.ListaInternamentoSintese().resultado();

    QStringList nomes;
    QList<int> dias;
    for (const auto &i : r.internamentos) {
        nomes << i.nomePaciente;
        dias << i.dias;
    }
    // The rows come in order of admission: 40, 25, 10, 10, 5, 3 and 2 days ago. VELHO left 80 days
    // ago and is absent.
    EXPECT_EQ(nomes, QStringList({"ANA", "DIEGO", "EVA", "EVA", "BRUNO", "CARLA", "DIEGO"}));
    // ANA counts from the start of the period and not from her admission, which gives 31. DIEGO's
    // first stay, from -25 to -22, gives 4, and EVA's open one, from -10, gives 11.
    EXPECT_EQ(dias, QList<int>({31, 4, 1, 11, 6, 4, 3}));
    EXPECT_EQ(r.diasTotais, 60);
    // 60 days over 7 internments is 8.571, printed with two decimals and a decimal comma.
    EXPECT_EQ(r.MediaPermanencia(), QStringLiteral("8,57"));
    // The five kinds add up to 2 + 1 + 1 + 1 + 2 = 7, the number of internments, so the account
    // without a kind is counted in one of them too.
    EXPECT_EQ(r.clinicos, 2);
    EXPECT_EQ(r.cirurgicos, 1);
    EXPECT_EQ(r.obstetricos, 1);
    EXPECT_EQ(r.neonatal, 1);
    EXPECT_EQ(r.pediatricos, 2);
    EXPECT_EQ(r.readmissoes, 1);
    // Intensive care is 11 + 6 + 4 = 21 and the clinical ward 21 + 4 + 1 + 11 + 3 = 40. The sum of
    // 61 is one above the 60 total days, because ANA's transfer day counts in both wards.
    EXPECT_EQ(r.LinhasAlas(), QStringList({QStringLiteral("UTI ADULTO - 21"), QStringLiteral("CLÍNICA MÉDICA - 40")}));
    EXPECT_EQ(r.uti, 2) << "ANA and CARLA (16)";
    EXPECT_EQ(r.xuti, 1) << "BRUNO (15)";
    // The internments that never reached intensive care are the two of DIEGO and the two of EVA.
    // The four counters together give 7 again, and the printed 3 is uti + xuti.
    EXPECT_EQ(r.naouti, 4);
    EXPECT_EQ(r.xnaouti, 0);
    EXPECT_TRUE(saida.textos.join(u'\n').contains(QStringLiteral("\nPacientes que transitaram na UTI: 3\n")));
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("Alta")));
    EXPECT_FALSE(saida.textos.contains(QStringLiteral("VELHO")));

    const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA");
    const QString pdf = QDir(captura.isEmpty() ? h.a.ambiente.dbs.folder() : captura).filePath(QStringLiteral("permanencia.pdf"));
    EXPECT_TRUE(PdfRenderer::render(filtro.ListaInternamentoSintese().prepare(), pdf).ok);
}

TEST_F(Permanencia, EachInternmentOverItsBedMovementsAndThePeriodFiguresInTheSummary)
{
    TFiltroDataInter filtro(*h.a.ambiente.dados);
    OpcoesSaida opcoes;
    // The report is prepared without sending it to an output, so that its bands can be examined
    // item by item.
    const ReportDocument doc = filtro.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes)->prepare();
    ASSERT_GT(doc.pageCount(), 0);

    // Each internment's patient and days, then its beds: ward ("*" when printed in red: an
    // intensive-care bed entered in the period), bed and days.
    QStringList linhas;
    for (const ReportPage &p : doc.pages)
        for (int b = 0; b < int(p.bands.size()); ++b) {
            const BandType tipo = p.bands[size_t(b)].type;
            QStringList l;
            for (const ReportItem *i : p.itemsOf(b)) {
                if (i->text.isEmpty())
                    continue;
                // The detail and sub-detail bands are filtered by element name. In the sub-detail
                // the item without a name is the ward, so a name given to it in the layout would
                // drop the ward from these lines.
                if (tipo == BandType::Detail && (i->element == u"PACIENTE" || i->element == u"w_Per"))
                    l << i->text;
                else if (tipo == BandType::SubDetail
                         && (i->element.isEmpty() || i->element == u"LEITO" || i->element == u"PERMANENCIA"))
                    l << i->text + (i->color == QColor(Qt::red) ? QStringLiteral("*") : QString());
            }
            if (tipo == BandType::Detail || tipo == BandType::SubDetail)
                linhas << (tipo == BandType::Detail ? QStringLiteral("D ") : QStringLiteral("  ")) + l.join(u' ');
        }
    // ANA's beds come with the latest first, and their 11 and 21 exceed her 31 by the shared
    // transfer day. The star is on the intensive-care beds, all entered inside the period.
    EXPECT_EQ(linhas, QStringList({QStringLiteral("D ANA 31"), QStringLiteral("  UTI ADULTO* U1 11"),
                                   QStringLiteral("  CLÍNICA MÉDICA C1 21"), QStringLiteral("D DIEGO 4"),
                                   QStringLiteral("  CLÍNICA MÉDICA C2 4"), QStringLiteral("D EVA 1"),
                                   QStringLiteral("  CLÍNICA MÉDICA C3 1"), QStringLiteral("D EVA 11"),
                                   QStringLiteral("  CLÍNICA MÉDICA C3 11"), QStringLiteral("D BRUNO 6"),
                                   QStringLiteral("  UTI ADULTO* U1 6"), QStringLiteral("D CARLA 4"),
                                   QStringLiteral("  UTI ADULTO* U1 4"), QStringLiteral("D DIEGO 3"),
                                   QStringLiteral("  CLÍNICA MÉDICA C2 3")}));

    // The figures, each after its caption; the neonatal line only where the company asks for it.
    const QStringList soma = doc.pages.back().texts(BandType::Summary);
    // The first twelve texts are six captions, each followed by its value, so their order is
    // checked as well.
    EXPECT_EQ(soma.mid(0, 12), QStringList({QStringLiteral("Total de Internamentos Clinicos:"), QStringLiteral("2"),
                                            QStringLiteral("Cirúrgicos:"), QStringLiteral("1"), QStringLiteral("Obstetricos:"),
                                            QStringLiteral("1"), QStringLiteral("Pediatricos:"), QStringLiteral("2"),
                                            QStringLiteral("Média Permanência"), QStringLiteral("8,57"),
                                            QStringLiteral("Pacientes readmissáo prazo 30 dd"), QStringLiteral("1")}));
    EXPECT_TRUE(soma.contains(QStringLiteral("UTI ADULTO - 21\nCLÍNICA MÉDICA - 40")));
    // The same data has a neonatal count of 1, so the line is missing because the company did not
    // ask for it and not because the figure is zero.
    EXPECT_FALSE(soma.contains(QStringLiteral("NeoNatal:")));
}

TEST_F(Permanencia, APeriodWithoutInternmentsProducesNoPage)
{
    TFiltroDataInter filtro(*h.a.ambiente.dados);
    filtro.w_Data1 = QDate(2001, 1, 1);
    filtro.w_Data2 = QDate(2001, 1, 31);
    OpcoesSaida opcoes;
    Report *r = filtro.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes);
    // An empty period gives a document with no pages at all, not a page with headings and zero
    // totals.
    EXPECT_TRUE(r->prepare().pages.empty());
    filtro.w_IntervaloChange(4);
    // Compared with the length of its own month, so the check holds whatever month the test runs
    // in.
    EXPECT_EQ(filtro.w_Data2.day(), filtro.w_Data2.daysInMonth()) << "the last month";
}
