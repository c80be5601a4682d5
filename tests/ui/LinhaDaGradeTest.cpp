/*
 * Checks how apagaLinhaPerguntando removes the current row of a dataset after a question. Each
 * test opens the five-row product table, scripts the answer, makes the call and compares the
 * dataset with the table itself. One test runs over pairs of rule and answer, the other covers a
 * row still being typed.
 */
#include "ui/LinhaDaGrade.h"

#include "ProdutosFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

namespace {

struct CasoApaga {
    ApagaQuando regra;
    int resposta;
    bool apaga;
};

// GetParam is valid just in the TEST_P test; the TEST_F one shares the fixture and must not call
// it.
class LinhaDaGradeTest : public ProdutosFixture, public ::testing::WithParamInterface<CasoApaga> {
protected:
    // Counts in the table, within the fixture's transaction, so a row dropped from the dataset
    // alone would be noticed.
    int guardados()
    {
        Query q(transaction());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM PROD"));
        return q.singleValue().toInt();
    }
};

// The answer rules: only Yes deletes, or anything but No does (a box closed without a button
// answers Cancel).
TEST_P(LinhaDaGradeTest, ApagaConformeARespostaERegra)
{
    const CasoApaga caso = GetParam();
    auto ds = produtos();
    ASSERT_DB(ds->open());
    ds->last();
    ScriptedPrompter p;
    p.answers = {caso.resposta};
    apagaLinhaPerguntando(*ds, QStringLiteral("Apagar?"), caso.regra);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Apagar?")});
    EXPECT_EQ(p.shown.at(0).buttons, Prompter::Yes | Prompter::No);
    EXPECT_EQ(ds->recordCount(), caso.apaga ? 4 : 5);
    EXPECT_EQ(guardados(), caso.apaga ? 4 : 5);
}

// Cancel is the answer that separates the rules: Sim keeps the row, NaoRecusado deletes it.
INSTANTIATE_TEST_SUITE_P(Respostas, LinhaDaGradeTest,
                         ::testing::Values(CasoApaga{ApagaQuando::Sim, Prompter::mrYes, true},
                                           CasoApaga{ApagaQuando::Sim, Prompter::mrNo, false},
                                           CasoApaga{ApagaQuando::Sim, Prompter::mrCancel, false},
                                           CasoApaga{ApagaQuando::NaoRecusado, Prompter::mrYes, true},
                                           CasoApaga{ApagaQuando::NaoRecusado, Prompter::mrNo, false},
                                           CasoApaga{ApagaQuando::NaoRecusado, Prompter::mrCancel, true}));

// A row being typed goes unasked; the saved row under it is then the one asked about, and a
// grid left empty asks nothing.
TEST_F(LinhaDaGradeTest, LinhaEmDigitacaoSaiSemPergunta)
{
    auto ds = produtos();
    ASSERT_DB(ds->open());
    ds->append();
    ds->fieldByName("A_NOME").setValue(QStringLiteral("NOVO"));
    ScriptedPrompter p;
    // One answer, for the saved row. No keeps it under either rule, so the count stays at 5.
    p.answers = {Prompter::mrNo};
    apagaLinhaPerguntando(*ds, QStringLiteral("Apagar?"));
    EXPECT_FALSE(ds->isEditing());
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Apagar?")});
    EXPECT_EQ(ds->recordCount(), 5);

    ASSERT_DB(ds->close());
    // The trigger numbers products from 1, so this selects nothing.
    ds->setSelectSql("SELECT * FROM PROD WHERE NUMERO < 0");
    ASSERT_DB(ds->open());
    ds->append();
    apagaLinhaPerguntando(*ds, QStringLiteral("Apagar?"));
    EXPECT_FALSE(ds->isEditing());
    EXPECT_TRUE(ds->isEmpty());
    EXPECT_EQ(p.texts().size(), 1);
    EXPECT_EQ(guardados(), 5);
}

} // namespace
