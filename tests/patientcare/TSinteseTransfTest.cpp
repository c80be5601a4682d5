// The transfer synthesis screen against a real main database: loading and its accepted kinds,
// the first placement, the chain rebuilt by the reorganisation, the deletion of the newest
// movement with its bed, the guards of a discharged attendance and of the rights, and the
// screen staying on its patient after reorganising every open internment. With ZELVARO_CAPTURA
// naming a folder, the synthesis and the record sheet are saved there as PDFs.

#include "AmbienteTransferencia.h"

#include "patientcare/TRelSinteseTransf.h"
#include "report/PdfRenderer.h"

namespace {

// Checks the transfer synthesis by damaging or extending a patient's chain of bed movements and
// reading it back after the screen has worked on it. A test adds movements with movimento, opens
// the screen with abre, loads the attendance with carrega and calls a button's handler. The
// outcome is read from cadeia, oldest movement first, from ocupante for the beds and from the
// messages the prompter collected. Answers to questions must be queued before the handler runs.
// Cases that change rights or discharge build a new environment per round, so that no round
// inherits another's rows.
class SinteseTransf : public ::testing::Test {
protected:
    QStringList mensagens() { return t.a.ambiente.prompter.texts(); }

    AmbienteTransferencia t;
};

// Whether an attendance loads depends on its plan and, for some plans, on more: plan 7 loads with
// situation 2 but not 1, and plan 1 loads only when leitoemergencia is S. Plan 5 stays refused
// even with S.
TEST_F(SinteseTransf, LoadingAcceptsInternmentsAndRefusesTheRest)
{
    const int paciente = t.a.paciente(QStringLiteral("ANA"));
    const auto atendimento = [&](int plano, const char *situacao = nullptr) {
        const int cps = t.a.atendimento(paciente, plano, 1);
        if (situacao)
            t.a.sql(QStringLiteral("UPDATE CPS1 SET A_SITUACAO = :S WHERE CODIGOCPS = :C"),
                    {{QStringLiteral("S"), QString::fromLatin1(situacao)}, {QStringLiteral("C"), cps}});
        // Each attendance gets one movement, so a successful load shows exactly one row and needs
        // no first placement.
        t.movimento(cps, t.leitos[0], -1);
        return QString::number(cps);
    };
    struct Caso {
        QString codigo;
        const char *emergencia;
        QString mensagem;
        bool carrega;
    };
    const QString pendente = QStringLiteral("Atenção. Internamento AIH Situação Pendente\rNão é possivel executar "
                                            "Sintese de Transf.\rPara este tipo de AIH");
    const QString naoInternamento = QStringLiteral("Atenção. Atendimento não é um Internamento!");
    const Caso casos[] = {
        {atendimento(7, "1"), "N", pendente, false},
        {atendimento(7, "2"), "N", {}, true},
        {atendimento(5), "S", naoInternamento, false},
        {atendimento(1), "N", naoInternamento, false},
        {atendimento(1), "S", {}, true},
        {atendimento(2), "N", {}, true},
        {atendimento(4), "N", {}, true},
        {QStringLiteral("99999"), "N", QStringLiteral("Prontuário não Encontrado"), false},
        {QStringLiteral("12 OR 1=1"), "N", QStringLiteral("\"12 OR 1=1\" não é um número de atendimento válido"), false},
    };
    TSinteseTransf &s = t.abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        t.a.ambiente.parametroEmpresa(QStringLiteral("leitoemergencia"), QString::fromLatin1(c.emergencia));
        t.a.ambiente.prompter.shown.clear();
        // One screen serves all cases; without closing the list, a refused case would still show
        // the row loaded by the case before it.
        s.Inter4.close();
        s.w_Paciente = c.codigo;
        // A refusal ends in SilentAbort after its message. It is swallowed because the message and
        // the list below decide the case; another kind of exception would still fail the test.
        try {
            s.w_PacienteExit();
        } catch (const SilentAbort &) {
        }
        EXPECT_EQ(mensagens(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(s.Inter4.active() && s.Inter4.recordCount() == 1, c.carrega);
    }
}

TEST_F(SinteseTransf, AnInternmentWithoutMovementsGetsItsFirstPlacementFromTheAccount)
{
    const int cps = t.a.atendimento(t.a.paciente(QStringLiteral("ANA")), 3, 5);
    // The account carries the ward and bed from which the first movement has to be built.
    t.a.sql(QStringLiteral("UPDATE CPS1 SET A_ALA = :A, A_LEITO = :L WHERE CODIGOCPS = :C"),
            {{QStringLiteral("A"), t.ala}, {QStringLiteral("L"), t.leitos[1]}, {QStringLiteral("C"), cps}});
    t.abre();
    t.carrega(cps);
    // The admission five days ago is taken without the question about past dates.
    EXPECT_EQ(mensagens(), QStringList());
    const auto c = t.cadeia(cps);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].leito, t.leitos[1]);
    EXPECT_EQ(c[0].data, QDate::currentDate().addDays(-5));
    EXPECT_EQ(c[0].hora, QTime(10, 15));
    EXPECT_EQ(t.a.sql(QStringLiteral("SELECT A_MEDICOS FROM INTER4 WHERE CODIGOINT = :C"), {{QStringLiteral("C"), cps}}).toInt(), 1);
    // The placement dated five days back went in with no question, and the date check must be on
    // again for what the user enters next.
    EXPECT_TRUE(t.tela->VerificaData);
    EXPECT_EQ(t.tela->Inter4.recordCount(), 1);
}

TEST(SinteseTransfCasos, ReorganisingRebuildsABrokenChain)
{
    struct Caso {
        const char *nome;
        bool alta;
    };
    for (const Caso caso : {Caso{"open internment", false}, Caso{"discharged", true}}) {
        SCOPED_TRACE(caso.nome);
        AmbienteTransferencia t;
        // Reorganising takes each exit from the next movement's start. A, in since day -6, must
        // leave on day -4 at 11:30 for B's bed, not on day -5; B must leave on day -2 at 14:45 for
        // C's bed, not for bed 3. C has no successor, so its exit of day -1 is cleared for an open
        // internment, or becomes the discharge at 16:20.
        const int cps = t.a.atendimento(t.a.paciente(QStringLiteral("ANA")), 3, 6);
        // A (oldest) has a wrong exit and no FOIPARA, B an exit but a wrong FOIPARA, C (newest) an exit.
        t.movimento(cps, t.leitos[0], -6, QTime(9, 0), -5, std::nullopt);
        t.movimento(cps, t.leitos[1], -4, QTime(11, 30), -2, t.leitos[3]);
        t.movimento(cps, t.leitos[2], -2, QTime(14, 45), -1, std::nullopt);
        if (caso.alta)
            t.a.sql(QStringLiteral("UPDATE CPS1 SET DATASAIDA = CURRENT_DATE - 1, "
                                   "HORASAIDA = CAST('1899-12-30 16:20' AS TIMESTAMP) WHERE CODIGOCPS = :C"),
                    {{QStringLiteral("C"), cps}});
        TSinteseTransf &s = t.abre();
        t.carrega(cps);
        s.SpeedButton1Click();
        const auto c = t.cadeia(cps);
        ASSERT_EQ(c.size(), 3u);
        EXPECT_EQ(c[0].fim, c[1].data);
        EXPECT_EQ(c[0].horaFim, QTime(11, 30));
        EXPECT_EQ(c[0].foipara.toInt(), t.leitos[1]);
        EXPECT_EQ(c[1].fim, c[2].data);
        EXPECT_EQ(c[1].horaFim, QTime(14, 45));
        EXPECT_EQ(c[1].foipara.toInt(), t.leitos[2]);
        if (caso.alta) {
            EXPECT_EQ(c[2].fim, QDate::currentDate().addDays(-1));
            EXPECT_EQ(c[2].horaFim, QTime(16, 20));
        } else {
            EXPECT_FALSE(c[2].fim.isValid());
            EXPECT_FALSE(c[2].horaFim.isValid());
        }
        EXPECT_EQ(t.a.ambiente.prompter.texts().last(), QStringLiteral("Processo Concluido"));
    }
}

// Here loading alone repairs the chain, with no button pressed. The movement of day -4 gets the
// exit day -3 at 09:10, the one of day -3 gets day -1 at 10:20, and the newest stays open because
// the patient is still in that bed.
TEST_F(SinteseTransf, LoadingClosesTheOpenExitsOfOlderMovements)
{
    const int cps = t.a.atendimento(t.a.paciente(QStringLiteral("ANA")), 3, 4);
    t.movimento(cps, t.leitos[0], -4, QTime(8, 0));
    t.movimento(cps, t.leitos[1], -3, QTime(9, 10));
    t.movimento(cps, t.leitos[2], -1, QTime(10, 20));
    t.abre();
    t.carrega(cps);
    const auto c = t.cadeia(cps);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].fim, c[1].data);
    EXPECT_EQ(c[0].horaFim, QTime(9, 10));
    EXPECT_EQ(c[1].fim, c[2].data);
    EXPECT_EQ(c[1].horaFim, QTime(10, 20));
    EXPECT_FALSE(c[2].fim.isValid());
}

TEST_F(SinteseTransf, DeletingTheNewestMovementGivesTheBedBack)
{
    const int cps = t.internado(QStringLiteral("ANA"), t.leitos[0], 4);
    t.movimento(cps, t.leitos[1], -2, QTime(9, 0));
    // The bed map is set to match the transfer: bed 0 free, bed 1 held by the patient. The
    // deletion then has to turn both around.
    t.marca(t.leitos[0], 0);
    t.marca(t.leitos[1], cps);
    TSinteseTransf &s = t.abre();
    t.carrega(cps);
    // Links the two movements first, so the old one has an exit and a FOIPARA that the deletion
    // must clear again.
    s.SpeedButton1Click();
    t.a.ambiente.prompter.answers = {Prompter::mrYes};
    s.ApagarRegistro1Click();
    const auto c = t.cadeia(cps);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].leito, t.leitos[0]);
    EXPECT_FALSE(c[0].fim.isValid());
    EXPECT_TRUE(c[0].foipara.isNull());
    EXPECT_EQ(t.ocupante(t.leitos[0]), cps);
    EXPECT_EQ(t.ocupante(t.leitos[1]), 0);
    EXPECT_EQ(s.Inter4.recordCount(), 1);

    // The only movement left is kept.
    t.a.ambiente.prompter.shown.clear();
    t.a.ambiente.prompter.answers = {Prompter::mrYes};
    EXPECT_THROW(s.ApagarRegistro1Click(), SilentAbort);
    // The message is looked for among all texts, since others may be shown in the same call.
    EXPECT_TRUE(mensagens().contains(
        QStringLiteral("É necessário pelo menos um leito transitado para o tipo de atendimento\rimpossível Excluir")));
    EXPECT_EQ(t.cadeia(cps).size(), 1u);
    EXPECT_EQ(t.ocupante(t.leitos[0]), cps);

    // Answering No deletes nothing.
    t.movimento(cps, t.leitos[2], -1);
    // The movement was added behind the screen's back; only a new load brings it into the list.
    t.carrega(cps);
    t.a.ambiente.prompter.answers = {Prompter::mrNo};
    s.ApagarRegistro1Click();
    EXPECT_EQ(t.cadeia(cps).size(), 2u);
}

// After a discharge, inserting is refused for both users. On edit and delete both see the same
// message, but user 1 gets through after it while user 2 is stopped, although the rights row
// grants user 2 everything.
TEST(SinteseTransfCasos, ADischargedAttendanceIsEditedAndDeletedOnlyByUserOne)
{
    struct Caso {
        int usuario;
        bool alteraEExclui;
    };
    for (const Caso caso : {Caso{1, true}, Caso{2, false}}) {
        SCOPED_TRACE(caso.usuario);
        AmbienteTransferencia t;
        const int cps = t.a.atendimento(t.a.paciente(QStringLiteral("ANA")), 3, 4);
        t.movimento(cps, t.leitos[0], -4, QTime(10, 0), -2, t.leitos[1]);
        t.movimento(cps, t.leitos[1], -2, QTime(9, 0), 0);
        // Marked as held beforehand, so that the 0 read after the deletion shows the older bed is
        // not left to a discharged patient.
        t.marca(t.leitos[0], cps);
        t.a.sql(QStringLiteral("UPDATE CPS1 SET DATASAIDA = CURRENT_DATE, HORASAIDA = CAST('1899-12-30 08:00' AS TIMESTAMP) "
                               "WHERE CODIGOCPS = :C"),
                {{QStringLiteral("C"), cps}});
        gravaDireito(t.a.ambiente.dbs.fatura(), 2, QStringLiteral("Sintese de Transferência"), QStringLiteral("SSSS"));
        TSinteseTransf &s = t.abre({}, caso.usuario);
        t.carrega(cps);
        auto &msgs = t.a.ambiente.prompter;

        msgs.shown.clear();
        EXPECT_THROW(s.Inter4.append(), SilentAbort);
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Paciente se encontra de Alta impossível Incluir")});

        msgs.shown.clear();
        // The list runs newest first while cadeia runs oldest first, so this row is the one read
        // as back.
        s.Inter4.first();
        if (caso.alteraEExclui) {
            s.RetirarDataSaidaClick();
            EXPECT_FALSE(t.cadeia(cps).back().fim.isValid());
        } else {
            EXPECT_THROW(s.RetirarDataSaidaClick(), SilentAbort);
            EXPECT_TRUE(t.cadeia(cps).back().fim.isValid());
        }
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Paciente se encontra de Alta impossível Alterar")});

        msgs.shown.clear();
        msgs.answers = {Prompter::mrYes};
        if (caso.alteraEExclui) {
            s.ApagarRegistro1Click();
            EXPECT_EQ(t.cadeia(cps).size(), 1u);
            // Discharged: no bed is held again.
            EXPECT_EQ(t.ocupante(t.leitos[0]), 0);
        } else {
            EXPECT_THROW(s.ApagarRegistro1Click(), SilentAbort);
            EXPECT_EQ(t.cadeia(cps).size(), 2u);
        }
        EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Paciente se encontra de Alta impossível Excluir")));
    }
}

// Two checks in a row: the right to edit, then the exit date. User 3 fails the first, both with no
// rights row and with N in the second place. Users 2 and 1 pass it and get the same date warning,
// but only user 1's row is saved in spite of it.
TEST(SinteseTransfCasos, RightsAndTheExitDateCheckOfTheGrid)
{
    struct Caso {
        int usuario;
        const char *direitos; // include, edit, delete, print; nullptr: no row
        bool altera;
        bool gravaSaidaAntes;
    };
    const Caso casos[] = {
        {3, nullptr, false, false},
        {3, "SNSS", false, false},
        {2, "SSSS", true, false},
        {1, nullptr, true, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.usuario);
        AmbienteTransferencia t;
        const int cps = t.internado(QStringLiteral("ANA"), t.leitos[0], 4);
        if (caso.direitos)
            gravaDireito(t.a.ambiente.dbs.fatura(), caso.usuario, QStringLiteral("Sintese de Transferência"),
                         QString::fromLatin1(caso.direitos));
        TSinteseTransf &s = t.abre({}, caso.usuario);
        t.carrega(cps);
        auto &msgs = t.a.ambiente.prompter;
        msgs.shown.clear();
        s.Inter4.first();
        if (!caso.altera) {
            EXPECT_THROW(s.Inter4.edit(), SilentAbort);
            EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Você não tem acesso para executar essa ação.")});
            continue;
        }
        s.Inter4.edit();
        // The entry was on day -4, so an exit on day -10 lies before it. Setting the field is
        // accepted; the check comes with the post.
        s.Inter4.fieldByName("DATAFIM").setValue(QDate::currentDate().addDays(-10));
        const QString aviso = QStringLiteral("Data de Saida menor que data de Entrada!\rData Entrada : ")
                              + QDate::currentDate().addDays(-4).toString(QStringLiteral("dd/MM/yyyy"))
                              + QStringLiteral("\rData Saída : ")
                              + QDate::currentDate().addDays(-10).toString(QStringLiteral("dd/MM/yyyy"));
        if (caso.gravaSaidaAntes) {
            s.Inter4.post();
            EXPECT_EQ(t.cadeia(cps)[0].fim, QDate::currentDate().addDays(-10));
        } else {
            EXPECT_THROW(s.Inter4.post(), SilentAbort);
            s.Inter4.cancel();
            EXPECT_FALSE(t.cadeia(cps)[0].fim.isValid());
        }
        EXPECT_EQ(msgs.texts(), QStringList{aviso});
    }
}

// With AjustaMapa set to S the button works through both open internments, not just the loaded
// one, and switches the screen from patient to patient. Afterwards the screen and its datasets
// must be back on ANA, or the next action would hit the wrong patient.
TEST_F(SinteseTransf, AfterReorganisingEveryInternmentTheScreenStaysOnItsPatient)
{
    const int ana = t.internado(QStringLiteral("ANA"), t.leitos[0], 5);
    t.movimento(ana, t.leitos[1], -2, QTime(9, 0));
    const int bia = t.internado(QStringLiteral("BIA"), t.leitos[2], 5);
    t.movimento(bia, t.leitos[3], -1, QTime(9, 0));
    TSinteseTransf &s = t.abre({{QStringLiteral("AjustaMapa"), QStringLiteral("S")}});
    t.carrega(ana);
    QStringList vistos;
    // Repinta is called while the button runs; noting the patient at each call shows that both
    // were visited, once each.
    s.Repinta = [&] { vistos << s.w_Paciente; };
    s.SpeedButton1Click();
    // Both lists are sorted because the order of the visits does not matter.
    vistos.sort();
    QStringList esperados{QString::number(ana), QString::number(bia)};
    esperados.sort();
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(s.w_Paciente, QString::number(ana));
    EXPECT_EQ(s.Paciente.fieldByName("CODIGOCPS").asInteger(), ana);
    EXPECT_EQ(s.Inter4.fieldByName("CODIGOINT").asInteger(), ana);
    // This dataset belongs to the environment and not to the screen, so it has to be put back as
    // well.
    EXPECT_EQ(t.a.ambiente.dados->CPS1().fieldByName("CODIGOCPS").asInteger(), ana);
    for (int cps : {ana, bia})
        EXPECT_EQ(t.cadeia(cps)[0].foipara.isNull(), false);

    t.a.ambiente.prompter.answers = {Prompter::mrYes};
    // Proof that the position is real: the deletion shortens ANA's chain from 2 to 1 and leaves
    // BIA's at 2.
    s.ApagarRegistro1Click();
    EXPECT_EQ(t.cadeia(ana).size(), 1u);
    EXPECT_EQ(t.cadeia(bia).size(), 2u);
    EXPECT_EQ(t.ocupante(t.leitos[0]), ana);
    EXPECT_EQ(s.w_Paciente, QString::number(ana));
}

TEST_F(SinteseTransf, ASpecialtyAndACidAreNeededForTheBulletinAndTheRecordSheet)
{
    const int cps = t.internado(QStringLiteral("ANA"), t.leitos[0], 2);
    TSinteseTransf &s = t.abre();
    int impressos = 0;
    // Takes the report in place of a printer. It is still prepared, so an error while it is being
    // laid out would show up here.
    s.Imprime = [&](Report &r, bool) {
        r.prepare();
        ++impressos;
    };
    // Loaded once, before the account is changed below; the handlers must therefore notice the new
    // specialty and CID without a reload.
    t.carrega(cps);
    struct Caso {
        const char *especialidade, *cid;
        QString mensagem;
    };
    // Each of the first two cases lacks one value only, so the message shows which check fired;
    // the third has both and prints.
    const Caso casos[] = {
        {nullptr, "J18", QStringLiteral("Não é possivel a Impressão sem a Especialidade\rFavor Preencher o Campo Especialidade")},
        {"1", nullptr, QStringLiteral("Falta Preencher CID. impossível Imprimir!")},
        {"1", "J18", {}},
    };
    for (const Caso &c : casos) {
        t.a.sql(QStringLiteral("UPDATE CPS1 SET ESPECIALIDADE = :E, A_CID = :C WHERE CODIGOCPS = :N"),
                {{QStringLiteral("E"), c.especialidade ? QVariant(QString::fromLatin1(c.especialidade)) : QVariant()},
                 {QStringLiteral("C"), c.cid ? QVariant(QString::fromLatin1(c.cid)) : QVariant()},
                 {QStringLiteral("N"), cps}});
        // Both handlers are run through a member pointer, which holds them to the same checks and
        // messages.
        for (void (TSinteseTransf::*imprime)() : {&TSinteseTransf::BoletimInternacaoClick, &TSinteseTransf::FichaInternamentoClick}) {
            t.a.ambiente.prompter.shown.clear();
            const int antes = impressos;
            if (c.mensagem.isEmpty()) {
                (s.*imprime)();
                EXPECT_EQ(impressos, antes + 1);
            } else {
                EXPECT_THROW((s.*imprime)(), SilentAbort);
                EXPECT_EQ(mensagens(), QStringList{c.mensagem});
                EXPECT_EQ(impressos, antes);
            }
        }
    }
}

TEST_F(SinteseTransf, TheSynthesisPrintsTheListNewestFirst)
{
    const int cps = t.internado(QStringLiteral("ANA"), t.leitos[0], 3);
    t.movimento(cps, t.leitos[3], -1, QTime(7, 5));
    TSinteseTransf &s = t.abre();
    t.carrega(cps);
    QStringList textos;
    const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA");
    int impressos = 0;
    s.Imprime = [&](Report &r, bool direto) {
        EXPECT_FALSE(direto);
        // Only the first report's texts are kept, so the record sheet printed later for the
        // capture cannot mix in.
        if (textos.isEmpty())
            textos = textosDoRelatorio(r);
        // The counter goes up per report, giving SinteseTransf-1.pdf for the synthesis and
        // SinteseTransf-2.pdf for the sheet.
        if (!captura.isEmpty())
            PdfRenderer::render(r.prepare(), captura + QStringLiteral("/SinteseTransf-%1.pdf").arg(++impressos));
    };
    s.ImprimirSinteseClick();
    if (!captura.isEmpty()) {
        s.Inter4.first();
        s.CapaClick();
    }
    EXPECT_TRUE(textos.contains(QStringLiteral("Síntese de Transferência")));
    EXPECT_TRUE(textos.contains(QStringLiteral("ANA")));
    EXPECT_TRUE(textos.contains(QString::number(cps)));
    // The newer movement is in bed 201, the older in 101, so 201 has to come first among the
    // texts. A text that is not found gives -1, hence the checks before the comparison.
    const int novo = textos.indexOf(QStringLiteral("201"));
    const int velho = textos.indexOf(QStringLiteral("101"));
    ASSERT_GE(novo, 0);
    ASSERT_GE(velho, 0);
    EXPECT_LT(novo, velho);
    EXPECT_TRUE(textos.contains(QStringLiteral("07:05")));
}

} // namespace

namespace {

TEST_F(SinteseTransf, GridChecksOfBedAndDateAndTheAuthorBox)
{
    const int ana = t.internado(QStringLiteral("ANA"), t.leitos[0], 3);
    const int bia = t.internado(QStringLiteral("BIA"), t.leitos[1], 3);
    const int desativado = t.a.leito(t.ala, QStringLiteral("109"), QStringLiteral("S"), QStringLiteral("N"));
    // The audit box shows names, so user 1 needs a row here for its code to resolve to
    // ADMINISTRADOR.
    t.a.sql(QStringLiteral("INSERT INTO USUARIOS (CODIGO, A_NOME, A_CPF, APELIDO, DEPTO) VALUES (1, 'ADMINISTRADOR', '1', 'admin', 1)"));
    TSinteseTransf &s = t.abre();
    t.carrega(ana);
    auto &msgs = t.a.ambiente.prompter;

    // A new row: a disabled bed and a bed the census shows taken are refused.
    s.Inter4.append();
    // A reference to the field of the new row: the bed is checked as the value is set, long before
    // a post.
    Field &leito = s.Inter4.fieldByName("LEITO");
    struct Caso {
        int leito;
        QString mensagem;
    };
    for (const Caso &c : {Caso{desativado, QStringLiteral("Leito desativado")},
                          Caso{t.leitos[1], TInsTransLeito::MensagemOcupado(bia, QStringLiteral("BIA"))},
                          Caso{t.leitos[2], {}}}) {
        SCOPED_TRACE(c.leito);
        msgs.shown.clear();
        if (c.mensagem.isEmpty()) {
            leito.setValue(c.leito);
            EXPECT_EQ(leito.asInteger(), c.leito);
        } else {
            EXPECT_THROW(leito.setValue(c.leito), SilentAbort);
            EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        }
    }
    // Drops the new row, so ANA still has a single movement for the date checks.
    s.Inter4.cancel();

    // A start date before today is kept only when the user says so.
    const QString pergunta = QStringLiteral("Data informada esta menor que Atual.\rDeseja continuar");
    s.Inter4.first();
    s.Inter4.edit();
    Field &data = s.Inter4.fieldByName("DATA");
    const QDate antes = data.asDate();
    msgs.shown.clear();
    msgs.answers = {Prompter::mrNo};
    // On No the setter aborts and the field keeps its old date; on Yes the same date is taken.
    // Each try asks once, which makes the two equal questions expected below.
    EXPECT_THROW(data.setValue(antes.addDays(-1)), SilentAbort);
    EXPECT_EQ(data.asDate(), antes);
    msgs.answers = {Prompter::mrYes};
    data.setValue(antes.addDays(-1));
    EXPECT_EQ(data.asDate(), antes.addDays(-1));
    EXPECT_EQ(msgs.texts(), (QStringList{pergunta, pergunta}));
    s.Inter4.post();
    EXPECT_EQ(t.cadeia(ana)[0].data, antes.addDays(-1));

    msgs.shown.clear();
    // The post above counts as a change by user 1, so the same name is expected for the change as
    // for the inclusion.
    s.BotaoAuditoriaClick();
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.texts()[0].startsWith(QStringLiteral("Responsável pela inclusão:ADMINISTRADOR\rData da Inclusão:")));
    EXPECT_TRUE(msgs.texts()[0].contains(QStringLiteral("\rResponsável pela Ult. Alteração:ADMINISTRADOR\rData da Alteração:")));
}

} // namespace
