// The bed board's actions against a real main database: the emergency re-evaluation mark, the
// partial-discharge dates, moving a patient to another bed and the inpatient list's set-up.

#include "AmbienteOcupacao.h"

#include "patientcare/TListaPacDepInt.h"
#include "patientcare/TOcupLeito.h"

#include <gtest/gtest.h>

namespace {

// Each test writes its wards, beds and attendances first and then opens the board with abre(). The
// actions are called as the screen's handlers would be, and their effect is mostly read back from
// the database or from the board's lists.
class OcupLeitoAcoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.basicos();
        ala = a.ala(QStringLiteral("CLÍNICA"));
    }

    // Starts the environment and builds a board for the given user. Company parameters and the
    // current user are set after cria() and before the board exists, so that the board finds them
    // in place from its construction on. User 1 is the default.
    TOcupLeito &abre(const QVariantMap &parametros = {}, int usuario = 1)
    {
        a.cria();
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            a.ambiente.parametroEmpresa(it.key(), it.value().toString());
        a.ambiente.ctx.UsuarioEmUso = QString::number(usuario);
        board = std::make_unique<TOcupLeito>(a.ambiente.sgbd->TransFatura(), nullptr, a.ambiente.dados.get());
        return *board;
    }

    // Creates an emergency attendance and then sets its state with a separate UPDATE. The state is
    // a QVariant so that a test can also store null.
    int emergencia(const QString &nome, const QVariant &estado)
    {
        const int cps = a.atendimento(a.paciente(nome), 2);
        a.sql(QStringLiteral("UPDATE CPS1 SET ESTADO = :E WHERE CODIGOCPS = :C"),
              {{QStringLiteral("E"), estado}, {QStringLiteral("C"), cps}});
        return cps;
    }

    // Reads the state from the table and not from the grid. A null state comes back as an empty
    // text.
    QString estado(int cps)
    {
        return a.sql(QStringLiteral("SELECT ESTADO FROM CPS1 WHERE CODIGOCPS = :C"), {{QStringLiteral("C"), cps}}).toString();
    }

    // Declared before the board, so that the board is destroyed while the transaction and data
    // module it was given still exist.
    AmbienteOcupacao a;
    std::unique_ptr<TOcupLeito> board;
    int ala = 0;
};

TEST_F(OcupLeitoAcoes, ReevaluationMarksOnlyAttendancesInProgress)
{
    const QString foraDeAndamento =
        QStringLiteral("O atendimento não esta em andamento\rvocê não pode colocar em reavaliação");
    const QString pergunta = QStringLiteral("Você gostaria realmente de colocar\ro status do atendimento com pronto\rpara "
                                            "reavaliação profissional?");
    // One case: the state before, the answer given to the question, the messages expected and the
    // state afterwards.
    struct Caso {
        QVariant estado;
        int resposta;
        QStringList mensagens;
        QString depois;
    };
    const QStringList soPergunta{pergunta};
    // States 3 and 5 lead to the question, and only a yes changes them to 8. States 4, 2, 0 and
    // null get the refusal message alone; their prepared yes is there to show that it is not used.
    const Caso casos[] = {
        {QStringLiteral("3"), Prompter::mrYes, soPergunta, QStringLiteral("8")},
        {QStringLiteral("3"), Prompter::mrNo, soPergunta, QStringLiteral("3")},
        {QStringLiteral("5"), Prompter::mrYes, soPergunta, QStringLiteral("8")},
        {QStringLiteral("4"), Prompter::mrYes, {foraDeAndamento}, QStringLiteral("4")},
        {QStringLiteral("2"), Prompter::mrYes, {foraDeAndamento}, QStringLiteral("2")},
        {QStringLiteral("0"), Prompter::mrYes, {foraDeAndamento}, QStringLiteral("0")},
        {QVariant(), Prompter::mrYes, {foraDeAndamento}, QString()},
    };
    // A patient in state 3 who is never selected. If the update reached more than the current row,
    // this one would change to 8 as well.
    const int outro = emergencia(QStringLiteral("ZECA"), QStringLiteral("3"));
    QList<int> atendimentos;
    for (const Caso &c : casos)
        atendimentos << emergencia(QStringLiteral("PACIENTE %1").arg(atendimentos.size()), c.estado);
    TOcupLeito &b = abre();
    // Changing to the page loads its list, so the attendances have to exist by now.
    b.PageControl1Change(TOcupLeito::Emergencia);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(i);
        // Messages pile up in the prompter, so they are cleared for each case before comparing.
        a.ambiente.prompter.shown.clear();
        a.ambiente.prompter.answers = {c.resposta};
        ASSERT_TRUE(b.PacientesEmergencia.locate(QStringLiteral("CODIGOCPS"), atendimentos[i]));
        b.ReavaliacaoClick();
        EXPECT_EQ(a.ambiente.prompter.texts(), c.mensagens);
        EXPECT_EQ(estado(atendimentos[i]), c.depois);
        // The cursor must still be on the same attendance after the action, whether or not the
        // state was changed.
        EXPECT_EQ(b.PacientesEmergencia.fieldByName("CODIGOCPS").asInteger(), atendimentos[i]);
    }
    EXPECT_EQ(estado(outro), QStringLiteral("3"));

    // No attendance in the list.
    a.sql(QStringLiteral("UPDATE CPS1 SET DATASAIDA = CURRENT_DATE"));
    // The discharge was written straight to the table, so the page is opened again to load the
    // list, now empty. The action then asks for a selection instead of working on a missing row.
    b.PageControl1Change(TOcupLeito::Emergencia);
    a.ambiente.prompter.shown.clear();
    b.ReavaliacaoClick();
    EXPECT_EQ(a.ambiente.prompter.texts(), QStringList{QStringLiteral("Favor selecionar um atendimento")});
}

TEST_F(OcupLeitoAcoes, PartialDischargeDatesAreSavedByWhoMayChangeThem)
{
    const int leito = a.leito(ala, QStringLiteral("101"));
    const int cps = a.interna(a.paciente(QStringLiteral("ANA")), leito);
    a.sql(QStringLiteral("INSERT INTO TRATAMENTO (TRATAMENTO, NOME) VALUES (1, 'CLÍNICO')"));
    // The value 123.45 has nothing to do with the dates. It is there to show at the end that
    // saving the dates leaves the rest of the row as it was.
    const int inter2 = a.sql(QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, TRATAMENTO, A_DATA, A_VALOR) "
                                            "VALUES (0, :C, 1, CURRENT_DATE, 123.45) RETURNING INTER2NO"),
                             {{QStringLiteral("C"), cps}})
                           .toInt();
    struct Caso {
        int usuario;
        const char *direito; // nullptr: no rights row
        bool altera;
    };
    // The two rights texts differ in the second letter: with S the user may change the dates, with
    // N not. User 1 may do so without a rights row. The rows are written before the rights are
    // opened below, so that they are loaded.
    for (const Caso c : {Caso{1, nullptr, true}, Caso{2, "SSSS", true}, Caso{3, "SNSS", false}}) {
        SCOPED_TRACE(c.usuario);
        if (c.direito)
            gravaDireito(a.ambiente.dbs.fatura(), c.usuario, QStringLiteral("Ocupação de Leitos"), QString::fromLatin1(c.direito));
    }
    TOcupLeito &b = abre({{QStringLiteral("AltasParciais"), QStringLiteral("S")}});
    a.ambiente.dados->Acesso().open();
    b.FormActivate();
    b.AbreInter2();
    ASSERT_EQ(b.Inter2.recordCount(), 1);
    EXPECT_EQ(b.Inter2.fieldByName("NOME").asString(), QStringLiteral("CLÍNICO"));
    // Goes through the users in the opposite order so that the loop ends on user 1, who may change
    // the dates. The editing below runs as that user.
    for (const Caso c : {Caso{3, "SNSS", false}, Caso{2, "SSSS", true}, Caso{1, nullptr, true}}) {
        SCOPED_TRACE(c.usuario);
        a.ambiente.ctx.UsuarioEmUso = QString::number(c.usuario);
        // The check reads the rights from the current row, so the cursor has to follow the user in
        // use.
        a.ambiente.dados->Acesso().locate(QStringLiteral("OPERADOR"), c.usuario);
        EXPECT_EQ(b.AlterarInter2Habilitado(), c.altera);
    }
    // Two different times, so that a mix-up between the physician's and the pharmacy's column
    // would show. The auditor's date is left out and must stay null.
    const QDateTime medico(QDate::currentDate(), QTime(10, 30));
    const QDateTime farmacia(QDate::currentDate(), QTime(11, 0));
    // Saving is enabled while a change is under way and disabled again after it, so the steps must
    // run as change, fill in, save.
    b.AlterarInter2Click();
    ASSERT_TRUE(b.GravarInter2Habilitado());
    b.Inter2.fieldByName("ALTAMEDICO").setValue(medico);
    b.Inter2.fieldByName("ALTAFARMACIA").setValue(farmacia);
    b.GravarInter2Click();
    EXPECT_FALSE(b.GravarInter2Habilitado());
    // The row is read through a separate transaction and query, not through the dataset that was
    // just edited, so the dates must have reached the database.
    Transaction tr(a.ambiente.dbs.fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT ALTAMEDICO, ALTAFARMACIA, ALTAAUDITOR, A_VALOR FROM INTER2 WHERE INTER2NO = :N"));
    q.setParam(QStringLiteral("N"), inter2);
    q.open();
    EXPECT_EQ(q.value(0).toDateTime(), medico);
    EXPECT_EQ(q.value(1).toDateTime(), farmacia);
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_DOUBLE_EQ(q.field(3).asFloat(), 123.45);
}

// The patient and the bed exist, so the closed dataset is due to the parameter and not to a lack
// of rows.
TEST_F(OcupLeitoAcoes, WithoutPartialDischargesTheGridDoesNotQueryThem)
{
    const int leito = a.leito(ala, QStringLiteral("101"));
    a.interna(a.paciente(QStringLiteral("ANA")), leito);
    TOcupLeito &b = abre({{QStringLiteral("AltasParciais"), QStringLiteral("N")}});
    b.FormActivate();
    b.AbreInter2();
    EXPECT_FALSE(b.Inter2.active());
}

TEST_F(OcupLeitoAcoes, MovingAPatientHandsTheRowsAttendanceToTheSynthesisScreen)
{
    const int l1 = a.leito(ala, QStringLiteral("101"));
    const int l2 = a.leito(ala, QStringLiteral("102"));
    const int ana = a.interna(a.paciente(QStringLiteral("ANA")), l1);
    const int bia = a.interna(a.paciente(QStringLiteral("BIA")), l2);
    TOcupLeito &b = abre();
    // The parameter decides which dataset feeds the ward's bed grid, so the same steps run once
    // for each. The test asks listaLeitos() for the grid in use instead of naming one.
    for (const char *emergencia : {"N", "S"}) {
        SCOPED_TRACE(emergencia);
        AmbienteOcupacao &amb = a;
        amb.ambiente.parametroEmpresa(QStringLiteral("leitoemergencia"), QString::fromLatin1(emergencia));
        b.PageControl1Change(TOcupLeito::Internados);
        QList<qint64> abertos;
        // Set again on each pass because the callback captures that pass's own list by reference.
        b.AbreSinteseTransf = [&](qint64 atendimento) { abertos << atendimento; };
        b.FormActivate();
        ASSERT_TRUE(b.LeitoPac.locate(QStringLiteral("CODIGOCPS"), ana));
        b.MudarPacienteLeitoClick();
        b.PageControl1Change(TOcupLeito::BuscaUnidades);
        // The bed grid is narrowed to occupied beds, and the ward's scroll handler is then called
        // by hand to load the beds of the ward just located.
        b.SoOcupadosClick(true);
        ASSERT_TRUE(b.Alas.locate(QStringLiteral("A_ALA"), ala));
        b.AlasAfterScroll();
        ASSERT_TRUE(b.listaLeitos().locate(QStringLiteral("CODIGOCPS"), bia));
        b.MudarPacienteLeitoClick();
        // One request from the inpatient grid and one from the bed grid, in that order, each with
        // the attendance of its own current row.
        EXPECT_EQ(abertos, (QList<qint64>{ana, bia}));
        // The shared attendance dataset is left on the last patient handed over, for the screen
        // that opens next.
        EXPECT_EQ(amb.ambiente.dados->CPS1().fieldByName("CODIGOCPS").asInteger(), bia);
        EXPECT_TRUE(b.MudarPacienteLeitoHabilitado());
    }
}

TEST_F(OcupLeitoAcoes, AfterTheMoveTheListShowsThePatientInTheNewBed)
{
    const int l1 = a.leito(ala, QStringLiteral("101"));
    const int l2 = a.leito(ala, QStringLiteral("102"));
    const int ana = a.interna(a.paciente(QStringLiteral("ANA")), l1);
    a.interna(a.paciente(QStringLiteral("BIA")), a.leito(ala, QStringLiteral("103")));
    TOcupLeito &b = abre();
    b.PageControl1Change(TOcupLeito::Internados);
    b.FormActivate();
    // The placement dialog behind the synthesis screen: the stay in 101 ends, one in 102 starts.
    b.AbreSinteseTransf = [&](qint64 atendimento) {
        // A stay without an end date is the current one, so the old stay is ended before the new
        // one starts. The link in the bed table is kept apart from the stay and has to be cleared
        // as well.
        a.sql(QStringLiteral("UPDATE INTER4 SET DATAFIM = CURRENT_DATE, HORAFIM = CAST('1899-12-30 11:00:00' AS TIMESTAMP) "
                             "WHERE CODIGOINT = :C AND DATAFIM IS NULL"),
              {{QStringLiteral("C"), atendimento}});
        a.sql(QStringLiteral("UPDATE LEITOS SET CODIGOINT = 0 WHERE LEITO = :L"), {{QStringLiteral("L"), l1}});
        a.estadia(int(atendimento), l2, 0);
    };
    ASSERT_TRUE(b.LeitoPac.locate(QStringLiteral("CODIGOCPS"), ana));
    ASSERT_EQ(b.LeitoPac.fieldByName(QStringLiteral("LEITO")).asInteger(), l1);
    // The callback has moved the patient by the time this returns. The board must then have
    // reloaded its list and found the same attendance again, now in bed 102.
    b.MudarPacienteLeitoClick();
    EXPECT_EQ(b.LeitoPac.fieldByName(QStringLiteral("CODIGOCPS")).asInteger(), ana);
    EXPECT_EQ(b.LeitoPac.fieldByName(QStringLiteral("LEITO")).asInteger(), l2);
    // ANA now has two stays, one ended and one open, but still counts once. With BIA that makes
    // two.
    EXPECT_EQ(b.w_TotalPac, 2);
}

TEST_F(OcupLeitoAcoes, TheInpatientListFollowsTheOrderBoxes)
{
    const int l1 = a.leito(ala, QStringLiteral("101"));
    const int l2 = a.leito(a.ala(QStringLiteral("UTI")), QStringLiteral("U1"));
    a.interna(a.paciente(QStringLiteral("ZULMIRA")), l1);
    a.interna(a.paciente(QStringLiteral("ALICE")), l2);
    TOcupLeito &b = abre();
    int mostrados = 0, impressos = 0;
    // Preparing the report runs its queries as a real preview would, and the counters show which
    // of the two ways out was taken.
    b.MostraRelatorio = [&](Report &r) {
        r.prepare();
        ++mostrados;
    };
    b.ImprimeRelatorio = [&](Report &r) {
        r.prepare();
        ++impressos;
    };
    // The two order boxes exclude each other: ticking one clears the other, in both directions.
    b.OrdenarPorAlaClick(true);
    b.OrdenarPorProfissionalClick(true);
    EXPECT_FALSE(b.OrdenarPorAla);
    b.OrdenarPorAlaClick(true);
    EXPECT_FALSE(b.OrdenarPorProfissional);

    struct Caso {
        bool porAla, porProfissional, direto;
        QString ordem;
        QStringList nomes;
    };
    // The names and wards are picked to disagree: ZULMIRA is in CLÍNICA and ALICE in UTI, so
    // ordering by ward puts ZULMIRA first and ordering by name puts ALICE first.
    const Caso casos[] = {
        {false, false, false, QStringLiteral("Order by Paciente.a_nome"), {QStringLiteral("ALICE"), QStringLiteral("ZULMIRA")}},
        {true, false, true, QStringLiteral("Order by Alas.a_nome, OcupLeito2020.LEITO, Paciente.a_nome"),
         {QStringLiteral("ZULMIRA"), QStringLiteral("ALICE")}},
        {false, true, false, QStringLiteral("Order by Medicos.a_nome, Paciente.a_nome"),
         {QStringLiteral("ALICE"), QStringLiteral("ZULMIRA")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ordem.toStdString());
        // The boxes are set directly and not clicked, so that a case does not depend on what the
        // one before it left ticked.
        b.OrdenarPorAla = c.porAla;
        b.OrdenarPorProfissional = c.porProfissional;
        b.DiretoImpressora = c.direto;
        const int antes = mostrados + impressos;
        b.PacientesInternadosClick();
        // Each click must produce one report, either on the screen or on the printer.
        EXPECT_EQ(mostrados + impressos, antes + 1);
        TListaPacDepInt &r = *b.ListaPacDepInt();
        EXPECT_EQ(r.ListaPac.selectSql()[TListaPacDepInt::LinhaOrdem], c.ordem);
        // Opens the report's query again with the order line it was left with and closes it when
        // the names are read, so that the next case can change the line.
        r.ListaPac.open();
        QStringList nomes;
        for (r.ListaPac.first(); !r.ListaPac.eof(); r.ListaPac.next())
            nomes << r.ListaPac.fieldByName("NOMEPACIENTE").asString();
        r.ListaPac.close();
        EXPECT_EQ(nomes, c.nomes);
        // Printing changes no data, so coming back to the board must not trigger a reload.
        EXPECT_FALSE(b.recarregaAoAtivar());
    }
    EXPECT_EQ(impressos, 1);
    // With this box ticked, the same button goes to the map of vacant beds instead of the patient
    // list.
    b.MapaLeitosVagos = true;
    b.PacientesInternadosClick();
    EXPECT_NE(b.MapaDesocupacaoRelatorio(), nullptr);
}

} // namespace
