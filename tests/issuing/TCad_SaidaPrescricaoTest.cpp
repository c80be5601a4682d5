// The prescriptions tab of the exit screen on copies of the demo databases: the list and its
// filters, the dose-column titles and item marks, the automatic and the manual printing.

#include "AmbientePrescricaoSaida.h"

namespace {

// ---------------------------------------------------------------- the list

TEST_F(PrescricaoSaida, ListFiltersByAttendanceTypeWardDispensingAndDischarge)
{
    // The ward cases need two different wards, so the lowest and the highest number in the table
    // are taken. With a single ward in the data both would be equal and the moved inpatient would
    // stay in the first one.
    const int alas[] = {
        le(a.dbs.fatura(), QStringLiteral("SELECT MIN(A_ALA) FROM ALAS")).toInt(),
        le(a.dbs.fatura(), QStringLiteral("SELECT MAX(A_ALA) FROM ALAS")).toInt(),
    };
    const int k = kit({{p1, 1}});
    // The last argument rises from 1 to 6 over these prescriptions and the expected lists run from
    // the highest to the lowest, so the cases check the order of the list as well as its contents.
    const qint64 amb = prescricao(atendimento(1), QStringLiteral("S"), 1);
    const qint64 eme = prescricao(atendimento(2), QStringLiteral("S"), 2);
    const qint64 intA = prescricao(atendimento(3, alas[0]), QStringLiteral("S"), 3);
    // This inpatient is admitted to the same ward as the one of intA and only then moved to the
    // second ward. A filter that read the admission instead of the latest movement would list intB
    // in the first ward too.
    const qint64 cpsB = atendimento(7, alas[0]);
    // The latest movement of the inpatient decides the ward.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, DATA, HORA) VALUES (0, :C, :A, :D, :D)"),
           {{QStringLiteral("C"), cpsB}, {QStringLiteral("A"), alas[1]}, {QStringLiteral("D"), QDateTime(Dia, QTime(8, 0))}});
    const qint64 intB = prescricao(cpsB, QStringLiteral("S"), 4);
    const qint64 dispensada = prescricao(atendimento(1), QStringLiteral("S"), 5);
    const qint64 cpsAlta = atendimento(1);
    // The exit date together with a reason makes the attendance a discharged one. It is an
    // outpatient, so with a type ticked it can only show up in the cases that tick the elective
    // type.
    executa(a.dbs.fatura(), QStringLiteral("UPDATE CPS1 SET DATASAIDA = :D, MOTIVO = 1 WHERE CODIGOCPS = :C"),
           {{QStringLiteral("D"), Dia}, {QStringLiteral("C"), cpsAlta}});
    const qint64 alta = prescricao(cpsAlta, QStringLiteral("S"), 6);
    for (qint64 n : {amb, eme, intA, intB, alta})
        linha(n, {.kit = k});
    // The filled NUMEROREF is what makes this prescription count as dispensed; the lines written
    // in the loop above leave it out.
    linha(dispensada, {.kit = k, .numeroref = 77});
    // Outside the period: never listed.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO) VALUES (0, :C, :D, 'S')"),
           {{QStringLiteral("C"), atendimento(1)}, {QStringLiteral("D"), QDateTime(Dia.addDays(1), QTime(0, 0))}});

    struct Caso {
        const char *nome;
        bool eletivo, emergencia, internamento, todasAlas;
        std::vector<int> alas;
        bool dispensadas, altas;
        std::vector<qint64> esperadas;
    };
    // Once a type is ticked, the discharged prescription appears only with both altas and
    // dispensadas set: the third case has altas alone and expects just eme and amb, the fourth has
    // both and expects alta and dispensada as well. With no type ticked, dispensada is listed
    // although dispensadas is false.
    const std::vector<Caso> casos{
        {"no type ticked lists every type, dispensed and discharged", false, false, false, true, {}, false, true,
         {alta, dispensada, intB, intA, eme, amb}},
        {"no type ticked still hides discharged without Exibir Altas", false, false, false, true, {}, false, false,
         {dispensada, intB, intA, eme, amb}},
        {"elective and emergency hide dispensed and discharge reasons", true, true, false, true, {}, false, true, {eme, amb}},
        {"dispensed shown on request", true, false, false, true, {}, true, true, {alta, dispensada, amb}},
        {"inpatients of every ward", false, false, true, true, {}, false, false, {intB, intA}},
        {"inpatients of the first ward by their latest movement", false, false, true, false, {alas[0]}, false, false, {intA}},
        {"inpatients with no ward ticked: nothing", false, false, true, false, {}, false, false, {}},
    };
    TCad_Saida &s = tela();
    for (const Caso &c : casos) {
        // The filter belongs to the screen and is shared by all the cases, so each turn must set
        // all seven fields. One left out would carry over its value from the case before.
        PrescricoesSaida::FiltroPrescricoes &f = s.Prescricoes.FiltroPrescricao;
        f.eletivo = c.eletivo;
        f.emergencia = c.emergencia;
        f.internamento = c.internamento;
        f.todasAlas = c.todasAlas;
        f.alas = c.alas;
        f.dispensadas = c.dispensadas;
        f.altas = c.altas;
        s.Prescricoes.w_ProcessaClick();
        std::vector<qint64> listadas;
        // Each prescription here has lines of one part only, so it gives one row and the numbers
        // can be compared directly with the expected vector.
        for (s.Prescricoes.NotaMed.first(); !s.Prescricoes.NotaMed.eof(); s.Prescricoes.NotaMed.next())
            listadas.push_back(s.Prescricoes.NotaMed.fieldByName("A_NOTAMED").asLargeInt());
        EXPECT_EQ(listadas, c.esperadas) << c.nome;
    }
    EXPECT_TRUE(s.Prescricoes.TimerPrescricao->isActive()) << "the refresh runs after a processing";
    EXPECT_TRUE(s.Prescricoes.LabelTempo.startsWith(QStringLiteral("Ultimo Processamento:")));
    EXPECT_TRUE(s.Prescricoes.LabelTempo.contains(QStringLiteral(" até ")));
}

TEST_F(PrescricaoSaida, ListShowsOneRowPerPartWithItsMarkAndNamesTheDischargeReason)
{
    const int k = kit({{p1, 1}});
    const qint64 cps = atendimento(3);
    executa(a.dbs.fatura(), QStringLiteral("UPDATE CPS1 SET MOTIVO = 2 WHERE CODIGOCPS = :C"), {{QStringLiteral("C"), cps}});
    const qint64 partes = prescricao(cps);
    linha(partes, {.kit = k, .parcela = 1});
    // Part 2 has one line marked 0 and one without a mark. They must fold into a single row that
    // shows the 0, so a marked line wins over an unmarked one of the same part.
    linha(partes, {.kit = k, .parcela = 2, .numeroref = 0});
    linha(partes, {.kit = k, .parcela = 2});
    const qint64 semParte = prescricao(atendimento(1), QStringLiteral("S"), 1);
    linha(semParte, {.kit = k, .parcela = QVariant(), .numeroref = 0});

    TCad_Saida &s = tela();
    // The return value is the number of rows listed: two for the parts of the first prescription,
    // whose part 2 has two lines, and one for the prescription without a part.
    ASSERT_EQ(s.Prescricoes.w_ProcessaClick(), 3);
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{partes, 2}));
    // A mark of 0 is a real mark and differs from no mark at all, so the value is also checked for
    // being valid and not null. Part 1 below is the counterpart, with a null mark.
    EXPECT_EQ(s.Prescricoes.NotaMed.fieldByName("NUMEROREF").asInteger(), 0);
    EXPECT_TRUE(s.Prescricoes.NotaMed.fieldByName("NUMEROREF").value().isValid());
    EXPECT_FALSE(s.Prescricoes.NotaMed.fieldByName("NUMEROREF").isNull());
    // The reason comes from MOTIVO 2, set above without an exit date. The attendance still counts
    // as an inpatient one because of its type 3.
    EXPECT_EQ(s.Prescricoes.NotaMed.fieldByName("MOTIVOALTA").asString(), QStringLiteral("Óbito"));
    EXPECT_EQ(s.Prescricoes.NotaMed.fieldByName("TIPO").asString(), QStringLiteral("Internamento"));
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{partes, 1}));
    EXPECT_TRUE(s.Prescricoes.NotaMed.fieldByName("NUMEROREF").isNull());
    // Lines without a part are listed as part 1 and their mark shows.
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{semParte, 1}));
    EXPECT_FALSE(s.Prescricoes.NotaMed.fieldByName("NUMEROREF").isNull());

    // The cursor stands on the other prescription at this point, so reaching the typed number
    // proves that the row was really looked up. Text that is not a number must leave the cursor
    // where it is, which the second call checks.
    s.Prescricoes.w_Prescricao2Exit(QString::number(partes));
    EXPECT_EQ(s.Prescricoes.NotaMed.fieldByName("A_NOTAMED").asLargeInt(), partes);
    s.Prescricoes.w_Prescricao2Exit(QStringLiteral("abc"));
    EXPECT_EQ(s.Prescricoes.NotaMed.fieldByName("A_NOTAMED").asLargeInt(), partes);
}

TEST_F(PrescricaoSaida, ThePeriodEndsWithTheWholeLastDay)
{
    const int k = kit({{p1, 1}});
    // The row is inserted directly because the exact time matters. At 23:59:30 it would be lost if
    // the period ended at the start of the last day or at 23:59:00.
    const qint64 ultimoMinuto = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO) "
                                                      "VALUES (0, :C, :D, 'S') RETURNING A_NOTAMED"),
                                       {{QStringLiteral("C"), atendimento(1)}, {QStringLiteral("D"), QDateTime(Dia, QTime(23, 59, 30))}})
                                    .toLongLong();
    linha(ultimoMinuto, {.kit = k});
    TCad_Saida &s = tela();
    ASSERT_EQ(s.Prescricoes.w_ProcessaClick(), 1);
    EXPECT_EQ(s.Prescricoes.NotaMed.fieldByName("A_NOTAMED").asLargeInt(), ultimoMinuto);
}

TEST_F(PrescricaoSaida, DoseColumnTitlesFollowTheFirstHourAndTheStep)
{
    struct Caso {
        int hora;
        const char *intervalo;
        const char *titulos;
    };
    // There are always twelve titles in these cases, and an empty step counts as 2 hours. Midnight
    // is written 24 and the count goes on from there: 20 with step 1 gives 20 to 24 and then 01 to
    // 07, while 10 with step 2 reaches 24 and continues with 02.
    for (const Caso &c : {Caso{20, "1", "20 21 22 23 24 01 02 03 04 05 06 07"}, Caso{10, "", "10 12 14 16 18 20 22 24 02 04 06 08"},
                          Caso{8, "2", "08 10 12 14 16 18 20 22 24 02 04 06"}})
        EXPECT_EQ(PrescricoesSaida::TitulosHorarios(c.hora, QLatin1String(c.intervalo)).join(u' '), QLatin1String(c.titulos))
            << c.hora << c.intervalo;

    const int k = kit({{p1, 1}});
    const qint64 n = prescricao(atendimento(1));
    linha(n, {.kit = k});
    TCad_Saida &s = tela();
    // From here on the three sources of the first hour are tried in order of precedence: the
    // prescription's HORAINICIO, then this setting, then the default. The setting stays at 7 while
    // the 14 is tested, so the prescription is shown to win over it.
    s.Config.inicioprescricao = QStringLiteral("7");
    s.Config.intervaloprescricao = QStringLiteral("1");
    s.Prescricoes.w_ProcessaClick();
    EXPECT_EQ(s.Prescricoes.TitulosPrescricao().first(), QStringLiteral("07")) << "the screen setting without the prescription's hour";
    executa(a.dbs.fatura(), QStringLiteral("UPDATE NOTAMED SET HORAINICIO = :H WHERE A_NOTAMED = :N"),
           {{QStringLiteral("H"), QDateTime(Dia, QTime(14, 0))}, {QStringLiteral("N"), n}});
    // The list is read again after each change of the prescription, since the titles are taken for
    // its current row.
    s.Prescricoes.w_ProcessaClick();
    EXPECT_EQ(s.Prescricoes.TitulosPrescricao().first(), QStringLiteral("14")) << "the prescription's own first hour";
    // Both higher sources have to be emptied, the setting here and the prescription's hour in the
    // next statement; if either remained, the default of 10 would not be reached.
    s.Config.inicioprescricao.clear();
    executa(a.dbs.fatura(), QStringLiteral("UPDATE NOTAMED SET HORAINICIO = NULL WHERE A_NOTAMED = :N"), {{QStringLiteral("N"), n}});
    s.Prescricoes.w_ProcessaClick();
    EXPECT_EQ(s.Prescricoes.TitulosPrescricao().first(), QStringLiteral("10")) << "the workstation's default";
}

TEST_F(PrescricaoSaida, ItemsOfThePartCarryHighAlertAndAllergyMarks)
{
    // Only the substances and allergies of this test count.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PRODUTOSUB WHERE PRODUTO IN (:A, :B)"), {{QStringLiteral("A"), p1}, {QStringLiteral("B"), p2}});
    executa(a.dbs.fatura(), QStringLiteral("DELETE FROM PACIENTEALERGIA"), {});
    // One above the highest code in use gives a substance that no other product or allergy of the
    // demo data can refer to.
    const int substancia = le(a.dbs.zelva(), QStringLiteral("SELECT COALESCE(MAX(SUB_CODIX), 0) + 1 FROM SUBSTANCIAS")).toInt();
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SUBSTANCIAS (SUB_CODIX, SUB_DESC) VALUES (:S, 'DIPIRONA')"), {{QStringLiteral("S"), substancia}});
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOSUB (INDICE, PRODUTO, SUB_CODIX) VALUES (GEN_ID(GEN_PRODUTOSUB, 1), :P, :S)"),
            {{QStringLiteral("P"), p1}, {QStringLiteral("S"), substancia}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ALTAVIGILANCIA = 'S' WHERE NUMERO = :P"), {{QStringLiteral("P"), p2}});
    // The first product carries the allergy substance and the second is the high-alert one, so
    // these kits cover each mark alone and both together. The last kit would also be marked A, but
    // it goes to part 2 and must not appear among the items of part 1.
    const int alergico = kit({{p1, 1}});
    const int vigiado = kit({{p2, 1}});
    const int ambos = kit({{p1, 1}, {p2, 1}});
    const int nenhum = kit({{p1, 1}});
    const qint64 cps = atendimento(1);
    const QVariant paciente = le(a.dbs.fatura(), QStringLiteral("SELECT CODIGOPAC FROM CPS1 WHERE CODIGOCPS = :C"),
                                 {{QStringLiteral("C"), cps}});
    const qint64 n = prescricao(cps);
    for (int k : {alergico, vigiado, ambos})
        linha(n, {.kit = k});
    linha(n, {.kit = nenhum, .parcela = 2});

    TCad_Saida &s = tela();
    // The product already has its substance here, so an empty result shows that the mark depends
    // on the patient's allergy rows and not on the product alone.
    EXPECT_EQ(s.Prescricoes.EstadoItemPrescricao(alergico, paciente.toLongLong()), QString()) << "no allergy row yet";
    // PRINCIPIO holds the substance code as text, which is why the number is converted before it
    // is bound.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACIENTEALERGIA (INDICE, CODIGOPAC, DESCRICAO, PRINCIPIO) VALUES (0, :P, 'DIPIRONA', :S)"),
           {{QStringLiteral("P"), paciente}, {QStringLiteral("S"), QString::number(substancia)}});
    s.Prescricoes.w_ProcessaClick();
    // The item list follows the current row of the prescription list, so the cursor must be on
    // part 1 before the items are walked.
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n, 1}));
    QStringList estados;
    for (s.Prescricoes.ListaPrescricaoItem.first(); !s.Prescricoes.ListaPrescricaoItem.eof(); s.Prescricoes.ListaPrescricaoItem.next())
        estados << s.Prescricoes.ListaPrescricaoItem.fieldByName("ESTADO").asString();
    // The later product's mark wins: the high-alert product follows the allergic one.
    EXPECT_EQ(estados, (QStringList{QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("V")}))
        << "the items of part 1 only";
}

// ---------------------------------------------------------------- printing

TEST_F(PrescricaoSaida, AutomaticPrintingMarksOnlyWhatThePrinterTook)
{
    // The three prescriptions cover a finished one with two parts, an unfinished one and a
    // finished one whose line has no part. Each line's number is kept so that its mark can be read
    // back after every run.
    const int k = kit({{p1, 1}});
    const qint64 pronta = prescricao(atendimento(1), QStringLiteral("S"), 1);
    const qint64 l1 = linha(pronta, {.kit = k, .parcela = 1});
    const qint64 l2 = linha(pronta, {.kit = k, .parcela = 2});
    const qint64 rascunho = prescricao(atendimento(1), QStringLiteral("N"), 2);
    const qint64 l3 = linha(rascunho, {.kit = k});
    const qint64 semParte = prescricao(atendimento(1), QStringLiteral("S"), 3);
    const qint64 l4 = linha(semParte, {.kit = k, .parcela = QVariant()});

    TCad_Saida &s = tela();
    s.Prescricoes.ImprimePrescricacaoClick(true);
    EXPECT_TRUE(s.Prescricoes.TimerPrescricaoImp->isActive());
    // The failing run comes first, while all the lines are still unmarked. If marks were written
    // before the result of the print was known, these prescriptions would be skipped in the next
    // run.
    impressoraFunciona = false;
    EXPECT_TRUE(s.Prescricoes.TimerPrescricaoImpTimer().empty());
    for (qint64 l : {l1, l2, l3, l4})
        EXPECT_TRUE(marca(l).isNull()) << "a failed print marks nothing";
    EXPECT_TRUE(s.Prescricoes.TimerPrescricaoImp->isActive()) << "the printing timer starts again";

    impressoraFunciona = true;
    // The record is emptied so that only the prints of the next run are compared, whatever the
    // failed attempt left in it.
    impressas.clear();
    s.Prescricoes.TimerPrescricaoImpTimer();
    // The prescription with two parts is printed once and not once per part, yet both of its lines
    // get the mark 0 below. The higher prescription comes first, as in the list.
    EXPECT_EQ(impressas, (QStringList{QString::number(semParte) + QStringLiteral(" itens impressora"),
                                      QString::number(pronta) + QStringLiteral(" itens impressora")}));
    for (qint64 l : {l1, l2, l4})
        EXPECT_EQ(marca(l), QVariant(0));
    EXPECT_TRUE(marca(l3).isNull()) << "not finalised";
    impressas.clear();
    // The second run relies on the marks of the first. The line without a part matters most here:
    // if its mark were missed, it would be printed again at every tick.
    s.Prescricoes.TimerPrescricaoImpTimer();
    EXPECT_TRUE(impressas.isEmpty()) << "printed once, a prescription without parts included";
    s.Prescricoes.ImprimePrescricacaoClick(false);
    EXPECT_FALSE(s.Prescricoes.TimerPrescricaoImp->isActive());
}

TEST_F(PrescricaoSaida, ManualPrintsStopTheRefreshAndDisableTheList)
{
    const int k = kit({{p1, 1}});
    const qint64 n = prescricao(atendimento(1));
    linha(n, {.kit = k});
    TCad_Saida &s = tela();
    s.Prescricoes.w_ProcessaClick();
    std::vector<bool> estados;
    s.Prescricoes.HabilitaListaPrescricao = [&](bool h) { estados.push_back(h); };
    // It starts as true, so the check below fails both when the refresh keeps running and when the
    // print callback is not called at all.
    bool refreshDurante = true;
    // This stands in for the real print and records each request as text: the suffixes tell the
    // item sheet from the full one and the printer from the output without it. Returning true
    // reports a successful print.
    s.Prescricoes.ImprimeFicha = [&](const RelatoriosPrescricao::PedidoPrescricao &p) {
        refreshDurante = s.Prescricoes.TimerPrescricao->isActive();
        impressas << p.prescricao + (p.ficha == RelatoriosPrescricao::Ficha::Itens ? QStringLiteral(" itens") : QString())
                         + (p.imprime ? QStringLiteral(" impressora") : QString());
        return true;
    };
    s.Prescricoes.w_ImprimeClick(true);
    EXPECT_FALSE(refreshDurante);
    s.Prescricoes.w_ImprimeClick(false);
    s.Prescricoes.BitBtn2Click();
    EXPECT_EQ(impressas, (QStringList{QString::number(n) + QStringLiteral(" impressora"), QString::number(n),
                                      QString::number(n) + QStringLiteral(" itens")}));
    // Each of the three prints adds false before and true after, so the list is enabled again
    // every time and not only at the end.
    EXPECT_EQ(estados, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_TRUE(s.Prescricoes.TimerPrescricao->isActive());
    // While the period fields have the focus the refresh is held back, and it starts again when
    // they lose it. Leaving the tab stops it for good and closes the list.
    s.Prescricoes.PeriodoPrescricaoFoco(true);
    EXPECT_FALSE(s.Prescricoes.TimerPrescricao->isActive());
    s.Prescricoes.PeriodoPrescricaoFoco(false);
    EXPECT_TRUE(s.Prescricoes.TimerPrescricao->isActive());
    s.Prescricoes.SaiAbaPrescricao();
    EXPECT_FALSE(s.Prescricoes.TimerPrescricao->isActive());
    EXPECT_FALSE(s.Prescricoes.NotaMed.active());
}

} // namespace
