// The bed placement dialog against a real main database: a placement moves the bed mark and
// the synthesis screen rebuilds the chain around it; refusals and database errors keep the
// dialog open with nothing written; two workstations never both get one bed.

#include "AmbienteTransferencia.h"

#include "data/DbError.h"

namespace {

// Fixture whose coloca() plays the user's part in the dialog while the synthesis screen runs its
// own insert flow around it.
class InsTransLeito : public ::testing::Test {
protected:
    // Opens the synthesis screen on `cps` and confirms a placement into `leito` through the
    // dialog; what ConfirmarClick() answered.
    bool coloca(int cps, int leito, const std::function<void(TInsTransLeito &)> &antes = {})
    {
        TSinteseTransf &s = *t.tela;
        t.carrega(cps);
        bool fechou = false;
        // The screen calls this where the dialog would be shown. It captures locals of coloca() by
        // reference, so it is valid only during that call, and each call installs a new one.
        s.MostraColocacao = [&](TInsTransLeito &d) {
            d.FormActivate();
            d.EscolheAla(t.alaDo(leito));
            d.EscolheLeito(leito);
            // The hook runs after ward and bed are chosen and before confirming, so a test can
            // disturb a choice that was already complete.
            if (antes)
                antes(d);
            // A database error leaves without the cancel below, so the row state is stored first
            // and can still be checked after EXPECT_THROW.
            try {
                fechou = d.ConfirmarClick();
            } catch (const DbError &) {
                fechou = false;
                pendente = d.Inter4.state() == Dataset::State::Insert;
                throw;
            }
            // Read before the cancel, so that it shows the state ConfirmarClick() left and not the
            // one after cleaning up.
            pendente = d.Inter4.state() == Dataset::State::Insert;
            if (!fechou)
                d.NaoConfirmarClick();
        };
        s.IncluirLeitoClick();
        return fechou;
    }

    int movimentos()
    {
        return t.a.sql(QStringLiteral("SELECT COUNT(*) FROM INTER4")).toInt();
    }

    AmbienteTransferencia t;
    // True when the last placement left its new row in Insert state, that is, unsaved and still
    // open to correction.
    bool pendente = false;
};

TEST_F(InsTransLeito, APlacementMovesTheBedMarkAndTheChainEndsTheOldStay)
{
    const int cps = t.internado(QStringLiteral("ANA"), t.leitos[0]);
    t.abre();
    ASSERT_TRUE(coloca(cps, t.leitos[3]));

    const auto c = t.cadeia(cps);
    // The chain runs from oldest to newest: c[0] is the old stay in the first bed, c[1] the new
    // one. The size is asserted because both are indexed below.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].leito, t.leitos[3]);
    EXPECT_EQ(c[1].data, QDate::currentDate());
    // An invalid end date marks the stay that is still running. The old stay ends at the very date
    // and hour the new one starts, leaving no gap between them.
    EXPECT_FALSE(c[1].fim.isValid());
    EXPECT_EQ(c[0].fim, c[1].data);
    EXPECT_EQ(c[0].horaFim, c[1].hora);
    EXPECT_EQ(c[0].foipara.toInt(), t.leitos[3]);
    EXPECT_EQ(t.ocupante(t.leitos[0]), 0);
    EXPECT_EQ(t.ocupante(t.leitos[3]), cps);
    // The key is the trigger's, read back into the new row.
    const int chave = t.a.sql(QStringLiteral("SELECT MAX(INTER4NO) FROM INTER4")).toInt();
    EXPECT_EQ(t.tela->Colocacao().Inter4.fieldByName("INTER4NO").asInteger(), chave);
    EXPECT_EQ(t.a.sql(QStringLiteral("SELECT JUSTIFICATIVA FROM INTER4 WHERE INTER4NO = :N"), {{QStringLiteral("N"), chave}})
                  .toString(),
              QStringLiteral("NORMAL"));
    EXPECT_TRUE(t.a.ambiente.prompter.texts().contains(QStringLiteral("Processo Concluido")));
}

// The account is created without a movement, so there is no old stay to end and no old bed to
// free. The chain holds just the new row.
TEST_F(InsTransLeito, APatientWithoutEarlierMovementOnlyMarksTheNewBed)
{
    const int cps = t.a.atendimento(t.a.paciente(QStringLiteral("BIA")), 2);
    t.marca(t.leitos[1], 999);   // a stale mark on another bed stays as it is
    t.abre();
    ASSERT_TRUE(coloca(cps, t.leitos[2]));
    EXPECT_EQ(t.cadeia(cps).size(), 1u);
    EXPECT_EQ(t.ocupante(t.leitos[2]), cps);
    EXPECT_EQ(t.ocupante(t.leitos[1]), 999);
}

TEST_F(InsTransLeito, RefusedPlacementsKeepTheDialogOpenAndWriteNothing)
{
    const int ana = t.internado(QStringLiteral("ANA"), t.leitos[0]);
    const int bia = t.internado(QStringLiteral("BIA"), t.leitos[1]);
    // CAIO holds bed 103 from tomorrow: the census of today does not list him, the bed mark does.
    const int caio = t.a.atendimento(t.a.paciente(QStringLiteral("CAIO")), 3);
    t.movimento(caio, t.leitos[2], 1);
    t.marca(t.leitos[2], caio);
    // A leito of 0 is not a bed number but the sign for the case in which no bed is chosen.
    struct Caso {
        const char *nome;
        int leito;
        QString mensagem;
    };
    const Caso casos[] = {
        {"occupied by another patient", t.leitos[1], TInsTransLeito::MensagemOcupado(bia, QStringLiteral("BIA"))},
        {"the patient's own bed", t.leitos[0], TInsTransLeito::MensagemOcupado(ana, QStringLiteral("ANA"))},
        {"marked by a placement the census does not show yet", t.leitos[2],
         TInsTransLeito::MensagemOcupado(caio, QStringLiteral("CAIO"))},
        {"no bed chosen", 0, QStringLiteral("Campo 'Leito' deve possuir um valor")},
    };
    t.abre();
    // Counted after the setup, whose own movements would otherwise look like rows written by a
    // refused placement.
    const int antes = movimentos();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The prompter accumulates messages, so without clearing, a text from an earlier case
        // could satisfy the check of a later one.
        t.a.ambiente.prompter.shown.clear();
        // For the 0 case the free fourth bed is chosen as usual, then the hook closes the bed
        // dataset, so confirming finds no bed. The other cases pass their bed straight through.
        EXPECT_FALSE(coloca(ana, c.leito == 0 ? t.leitos[3] : c.leito, [&](TInsTransLeito &d) {
            if (c.leito == 0)
                d.Leitos.close();
        }));
        // A refusal keeps the typed row pending while the table count and all four bed marks stay
        // as they were.
        EXPECT_TRUE(pendente);
        EXPECT_TRUE(t.a.ambiente.prompter.texts().contains(c.mensagem)) << t.a.ambiente.prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(movimentos(), antes);
        EXPECT_EQ(t.ocupante(t.leitos[0]), ana);
        EXPECT_EQ(t.ocupante(t.leitos[1]), bia);
        EXPECT_EQ(t.ocupante(t.leitos[2]), caio);
        EXPECT_EQ(t.ocupante(t.leitos[3]), 0);
    }
}

// Covers both moments of the race: while the rival transaction is open the placement ends in a
// database error, and after its commit in an ordinary refusal.
TEST_F(InsTransLeito, TwoWorkstationsPlacingPatientsInOneFreeBedAtOnce)
{
    const int ana = t.internado(QStringLiteral("ANA"), t.leitos[0]);
    const int bia = t.internado(QStringLiteral("BIA"), t.leitos[1]);
    const int livre = t.leitos[3];
    t.abre();

    // The other workstation is in the middle of placing BIA in the free bed.
    Transaction outra(t.a.ambiente.dbs.fatura());
    {
        // The block ends the query's life while its transaction stays open, which is what keeps
        // the bed contested.
        Query q(outra);
        q.setSql(QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA, CODIGO) "
                                "VALUES (0, :C, :A, :L, CURRENT_DATE, CAST('1899-12-30 09:00' AS TIMESTAMP), 2)"));
        q.setParam(QStringLiteral("C"), bia);
        q.setParam(QStringLiteral("A"), t.alaDo(livre));
        q.setParam(QStringLiteral("L"), livre);
        q.exec();
        // The condition on CODIGOINT = 0 claims the bed only if it is free. One affected row
        // proves the claim succeeded; an occupied bed would give 0.
        q.setSql(QStringLiteral("UPDATE LEITOS SET CODIGOINT = :C WHERE LEITO = :L AND CODIGOINT = 0"));
        q.setParam(QStringLiteral("C"), bia);
        q.setParam(QStringLiteral("L"), livre);
        EXPECT_EQ(q.exec(), 1);
    }
    const int antes = movimentos();
    // BIA's mark is not committed yet, so ANA's side cannot be told who occupies the bed. It fails
    // on the database instead, with its row still pending and no movement added.
    EXPECT_THROW(coloca(ana, livre), DbError);
    EXPECT_TRUE(pendente);
    EXPECT_EQ(movimentos(), antes);
    EXPECT_EQ(t.cadeia(ana).size(), 1u);
    // From here on the mark is visible to other transactions, which turns the same attempt into a
    // refusal with a name in it.
    outra.commit();

    // Once the other placement is in, this one is refused naming the occupant.
    t.a.ambiente.prompter.shown.clear();
    EXPECT_FALSE(coloca(ana, livre));
    EXPECT_TRUE(t.a.ambiente.prompter.texts().contains(TInsTransLeito::MensagemOcupado(bia, QStringLiteral("BIA"))));
    EXPECT_EQ(t.ocupante(livre), bia);
    EXPECT_EQ(t.ocupante(t.leitos[0]), ana);
    EXPECT_EQ(t.cadeia(ana).size(), 1u);
    EXPECT_EQ(t.cadeia(bia).back().leito, livre);
}

TEST_F(InsTransLeito, ADischargedAccountOpensWithoutARowAndSavesNothing)
{
    const int cps = t.internado(QStringLiteral("ANA"), t.leitos[0]);
    // The discharge is written before the screen opens, so the dialog already meets a closed
    // account when it is activated.
    t.a.sql(QStringLiteral("UPDATE CPS1 SET DATASAIDA = CURRENT_DATE WHERE CODIGOCPS = :C"), {{QStringLiteral("C"), cps}});
    t.abre();
    t.carrega(cps);
    TInsTransLeito &d = t.tela->Colocacao();
    // The dialog is activated directly here, without the screen's insert button, so the test
    // itself places CPS1 on the account first.
    t.a.ambiente.dados->CPS1().locate(QStringLiteral("CODIGOCPS"), cps);
    d.FormActivate();
    EXPECT_NE(d.Inter4.state(), Dataset::State::Insert);
    EXPECT_FALSE(d.escolhaHabilitada());
    EXPECT_TRUE(t.a.ambiente.prompter.texts().contains(QStringLiteral("Paciente se encontra de Alta impossível Incluir")));
    // With no row in Insert state there is nothing to save: confirming answers true, and the chain
    // keeps its single stay.
    EXPECT_TRUE(d.ConfirmarClick());
    EXPECT_EQ(t.cadeia(cps).size(), 1u);
}

TEST_F(InsTransLeito, ProfessionalAndDateChecks)
{
    const int cps = t.internado(QStringLiteral("ANA"), t.leitos[0]);
    t.abre();
    t.carrega(cps);
    TInsTransLeito &d = t.tela->Colocacao();
    d.FormActivate();
    ASSERT_EQ(d.Inter4.state(), Dataset::State::Insert);
    // The checks run inside setValue() on the field itself, so no confirmation is needed to
    // trigger them.
    Field &medico = d.Inter4.fieldByName("A_MEDICOS");
    struct Caso {
        QVariant codigo;
        QString mensagem;
        QString nome;
    };
    // The order matters at the end: the empty code follows the valid 2, so the name must go from
    // DRA. LUCIA back to empty.
    const Caso casos[] = {
        {77, QStringLiteral("Profissional não Cadastrado"), {}},
        {3, QStringLiteral("Profissional encontra-se Inativo,\rnão é possivel utilizar para transferência"), {}},
        {2, {}, QStringLiteral("DRA. LUCIA")},
        {QVariant(), {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo.toString().toStdString());
        t.a.ambiente.prompter.shown.clear();
        if (c.mensagem.isEmpty()) {
            medico.setValue(c.codigo);
            EXPECT_EQ(d.NomeMedico, c.nome);
            EXPECT_EQ(medico.value(), c.codigo);
        } else {
            // A rejected code shows exactly one message and then aborts silently, so the user does
            // not get a second error text.
            EXPECT_THROW(medico.setValue(c.codigo), SilentAbort);
            EXPECT_EQ(t.a.ambiente.prompter.texts(), QStringList{c.mensagem});
        }
    }
    Field &data = d.Inter4.fieldByName("DATA");
    // Yesterday is rejected and the field keeps today's date, whereas tomorrow is accepted: a
    // placement may be dated ahead but not back.
    EXPECT_THROW(data.setValue(QDate::currentDate().addDays(-1)), SilentAbort);
    EXPECT_EQ(data.asDate(), QDate::currentDate());
    data.setValue(QDate::currentDate().addDays(1));
    EXPECT_EQ(data.asDate(), QDate::currentDate().addDays(1));
    EXPECT_EQ(d.Inter4.fieldByName("JUSTIFICATIVA").asString(), QStringLiteral("NORMAL"));
}

} // namespace
