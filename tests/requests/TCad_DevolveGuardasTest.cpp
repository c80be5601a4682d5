// The locks of a return note (another stock, the minimum date, closed and older than the days
// limit, tied to an attendance, signed), deleting a whole note, signing and unlocking.

#include "AmbienteDevolucao.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "support/OutraEstacaoNoBanco.h"

#include <functional>

namespace {

// The tests compare message texts in full, so accents, punctuation and the \r line breaks must
// match what the form shows.
const QString kAssinada = QStringLiteral("Devolução já foi assinada digitalmente. impossível modificar,\rTecle F12 e Veja "
                                         "quem assinou digitalmente");
const QString kImpressa = QStringLiteral("Devolução já impressa. Impossível modificar");

} // namespace

// Fixture for the tests on locks: a note is put on screen with mostra, an action runs through
// recusa, and the text it returns is compared with the expected refusal. An empty string stands
// for "allowed" throughout, in the case tables too.
class TCad_DevolveGuardasTest : public AmbienteDevolucao {
protected:
    void SetUp() override
    {
        AmbienteDevolucao::SetUp();
        a.parametroEmpresa(QStringLiteral("checasaida"), QStringLiteral("N"));
        a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    }

    // Reuses the form when one is already open, so a later call moves the same form to another
    // note and references from earlier calls stay good until d is reset. A failed load is reported
    // by EXPECT_TRUE, but the test goes on.
    TCad_Devolve &mostra(qint64 numero)
    {
        TCad_Devolve &n = d ? *d : abre();
        EXPECT_TRUE(n.MostraNota(numero));
        return n;
    }

    // Runs `acao` and gives the text of the refusal, empty when it passed.
    template <class F>
    QString recusa(F acao)
    {
        // The count taken beforehand keeps a message left by an earlier action from being read as
        // this one's refusal.
        const size_t antes = a.prompter.shown.size();
        try {
            // Only SilentAbort counts as a refusal. A message shown without an abort still gives
            // an empty result, and other exceptions, DbError among them, go on to the caller.
            acao();
        } catch (const SilentAbort &) {
            // "(silent)" keeps an abort without a message apart from a pass, which gives an empty
            // string.
            return a.prompter.shown.size() > antes ? a.prompter.shown.back().text : QStringLiteral("(silent)");
        }
        return {};
    }
};

TEST_F(TCad_DevolveGuardasTest, DaysLimitReadsAboveZeroOnly)
{
    // A number above zero is taken as it stands. Empty, zero, negative and non-numeric texts all
    // fall back to 3 days.
    const std::pair<const char *, int> casos[] = {{"", 3}, {"0", 3}, {"1", 1}, {"10", 10}, {"-2", 3}, {"abc", 3}};
    for (const auto &[texto, dias] : casos)
        EXPECT_EQ(TCad_Devolve::LimiteDias(QLatin1String(texto)), dias) << texto;
}

TEST_F(TCad_DevolveGuardasTest, ClosedNotesTakeLineChangesAsTheirAttendanceAllows)
{
    // An empty QString in incluir, editar or excluir means that the operation must pass.
    struct Caso {
        const char *nome;
        int plano; // 0: cost-centre note
        bool tratamento;
        int diasAtras;
        QString incluir, editar, excluir;
    };
    // No limit is set in this test, so the 3 in the text is the default, and a note 4 days old is
    // past it.
    const QString velha = QStringLiteral("Devolução já impressa. \rData da devolução tem mais de 3 dias.\rImpossível modificar");
    // With a closed note, the outcome depends on the attendance: plan 1 refuses all three
    // operations, plan 2 still lets a line be edited, and plan 3 refuses only with a treatment.
    // Without an attendance, age decides: today's note passes and the one 4 days old doesn't.
    const Caso casos[] = {
        {"outpatient, today", 1, false, 0, kImpressa, kImpressa, kImpressa},
        {"emergency, today", 2, false, 0, kImpressa, QString(), kImpressa},
        {"cost centre, today", 0, false, 0, QString(), QString(), QString()},
        {"cost centre, 4 days", 0, false, 4, velha, velha, velha},
        {"internment, no treatment", 3, false, 1, QString(), QString(), QString()},
        {"internment with treatment", 3, true, 0, kImpressa, kImpressa, kImpressa},
    };
    for (const Caso &k : casos) {
        const qint64 at = k.plano ? novoAtendimento(k.plano) : 0;
        const qint64 numero = criaNota({.atendimento = at, .tratamento = k.tratamento ? 7 : 0, .diasAtras = k.diasAtras,
                                        .impresso = QStringLiteral("S")},
                                       {1});
        TCad_Devolve &n = mostra(numero);
        EXPECT_EQ(recusa([&] { n.DEV2.append(); }), k.incluir) << k.nome;
        // Drops the new line when the append was accepted; otherwise it would still be pending
        // when the edit below starts.
        n.DEV2.cancel();
        EXPECT_EQ(recusa([&] { n.DEV2.edit(); }), k.editar) << k.nome;
        n.DEV2.cancel();
        // Deletion comes last because, where it is allowed, it takes away the note's single line,
        // and the edit needs that line.
        EXPECT_EQ(recusa([&] { n.DEV2.remove(); }), k.excluir) << k.nome;
    }
}

TEST_F(TCad_DevolveGuardasTest, DeletingALineOfAClosedNoteKeepsToThreeDaysWhateverTheLimit)
{
    a.parametroEmpresa(QStringLiteral("diaslimitedevolucao"), QStringLiteral("10"));
    // At 4 days the note is within the limit of 10 but past the fixed 3, so the edit and the
    // delete must part ways here.
    TCad_Devolve &n = mostra(criaNota({.diasAtras = 4, .impresso = QStringLiteral("S")}, {1}));
    EXPECT_EQ(recusa([&] { n.DEV2.edit(); }), QString()) << "edits keep to the company's 10 days";
    n.DEV2.cancel();
    EXPECT_EQ(recusa([&] { n.DEV2.remove(); }),
              QStringLiteral("Devolução já impressa. \rData da devolução tem mais de 3 dias.\rImpossível modificar"));
}

// Another workstation closes or deletes a note after this screen read it, and this screen acts
// on its old copy: each line add, change and delete is judged on the note as stored then, in the
// note's words, with nothing written and no balance moved.
TEST_F(TCad_DevolveGuardasTest, LinesOfAnOldCopyAreJudgedOnTheStoredNote)
{
    using Passo = std::function<void(TCad_Devolve &)>;
    // Splits an action around the other station's change: comeca leaves the form in the middle of
    // its work on the old copy, and termina is the step that must look at the stored note.
    struct Acao {
        const char *nome;
        Passo comeca; // before B's change
        Passo termina; // after it
    };
    // A local copy lets the lambda capture the product by value, without holding on to the
    // fixture.
    const qint64 prod = produto;
    // The append is made while the note is still open, so the refusal has to come from the post.
    const Acao nova{"linha nova",
                    [prod](TCad_Devolve &n) {
                        n.DEV2.append();
                        n.DEV2.fieldByName("NUMERO").setValue(prod);
                        n.DEV2.fieldByName("QUANTIDADE").setValue(1);
                    },
                    [](TCad_Devolve &n) { n.DEV2.post(); }};
    const Acao alterada{"linha alterada",
                        [](TCad_Devolve &n) {
                            n.DEV2.edit();
                            n.DEV2.fieldByName("QUANTIDADE").setValue(3);
                        },
                        [](TCad_Devolve &n) { n.DEV2.post(); }};
    // A delete has no earlier stage, so comeca does nothing; the old copy is simply the one mostra
    // loaded.
    const Acao excluida{"linha excluída", [](TCad_Devolve &) {}, [](TCad_Devolve &n) { n.DEV2.remove(); }};
    const QStringList fecha{QStringLiteral("UPDATE DEV1 SET IMPRESSO = 'S' WHERE NUMERO = %1")};
    // Lines go before the header, so no line is left pointing at a note that is gone.
    const QStringList exclui{QStringLiteral("DELETE FROM DEV2 WHERE CODDEV = %1"),
                             QStringLiteral("DELETE FROM DEV1 WHERE NUMERO = %1")};
    const QString apagada = QStringLiteral("Devolução nº %1 foi excluída em outra estação.\rImpossível modificar.");
    struct Caso {
        const char *mudanca;
        QStringList sql; // "%1": the note
        Acao acao;
        QString texto; // "%1": the note
    };
    const std::vector<Caso> casos{
        {"fechada", fecha, nova, kImpressa},   {"fechada", fecha, alterada, kImpressa},
        {"fechada", fecha, excluida, kImpressa}, {"excluída", exclui, nova, apagada},
        {"excluída", exclui, alterada, apagada}, {"excluída", exclui, excluida, apagada},
    };
    // Plan 1 is what makes all three line operations fail once the note is closed; with a
    // cost-centre note of today they would pass.
    const qint64 at = novoAtendimento(1);
    // Covers the header, the lines and the balances of all products, so a movement on an unrelated
    // product would show too. The fixed ordering of lines and balances keeps row order from
    // counting as a difference.
    auto retrato = [this](qint64 numero) {
        return Retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM DEV1 WHERE NUMERO = %1").arg(numero)},
                       {&a.dbs.zelva(), QStringLiteral("SELECT * FROM DEV2 WHERE CODDEV = %1 ORDER BY 1, 2").arg(numero)},
                       {&a.dbs.zelva(), QStringLiteral("SELECT PRODUTO, STOK, SALDO FROM PRODSTOK ORDER BY 1, 2")}}
            .conta(a.dbs.fatura());
    };
    for (const Caso &c : casos) {
        const std::string nome = std::string(c.mudanca) + " / " + c.acao.nome;
        // Closes the form of the previous case along with any edit it left pending, so mostra
        // opens a new one.
        d.reset();
        const qint64 numero = criaNota({.atendimento = at}, {1});
        TCad_Devolve &n = mostra(numero);
        c.acao.comeca(n);
        OutraEstacaoNoBanco b(a.dbs);
        // replaceInStrings changes the list in place, hence the copy: the case is const and its
        // SQL must keep the %1 marker.
        b.executa(QStringLiteral("zelva"), QStringList(c.sql).replaceInStrings(QStringLiteral("%1"), QString::number(numero)));
        // The number is filled in only where the text has a %1, since QString::arg warns when
        // there is no marker to replace. retrato is called after the other station's statements,
        // so their effect is not put down to the refused action.
        EXPECT_TRUE(Recusada(a.prompter, [&] { c.acao.termina(n); },
                             c.texto.contains(u"%1") ? c.texto.arg(numero) : c.texto, retrato(numero)))
            << nome;
    }
}

TEST_F(TCad_DevolveGuardasTest, HeaderGuardsInTheirOrder)
{
    struct Caso {
        const char *nome;
        NovaNota nota;
        QString mensagem;
    };
    // The header locks only when the note is both closed and past the limit: closed yesterday
    // passes, and so does open for 4 days. The "another stock" note is signed as well, and
    // expecting the stock message shows that this check comes before the signature.
    const Caso casos[] = {
        {"closed yesterday", {.diasAtras = 1, .impresso = QStringLiteral("S")}, QString()},
        {"closed 4 days ago",
         {.diasAtras = 4, .impresso = QStringLiteral("S")},
         QStringLiteral("Devolução já impressa/Data superior ao permitido 3 dias. Impossível modificar")},
        {"open 4 days ago", {.diasAtras = 4}, QString()},
        {"another stock", {.stok = QStringLiteral("2"), .assinatura = 1},
         QStringLiteral("Esta Devolução foi realizada pelo Estoque: 2.\rimpossível realizar operação")},
        {"signed", {.assinatura = 2}, kAssinada},
    };
    for (const Caso &k : casos) {
        TCad_Devolve &n = mostra(criaNota(k.nota));
        EXPECT_EQ(recusa([&] { n.Alterar(); }), k.mensagem) << k.nome;
        // Ends the edit that an accepted Alterar started, as the next case loads its note into the
        // same form.
        n.DEV1.cancel();
    }
}

TEST_F(TCad_DevolveGuardasTest, ARefusedNoteDeletionLeavesEveryLineAndBalance)
{
    // Closed two days ago with a one-day limit: each line could go (three fixed days), the header may not.
    a.parametroEmpresa(QStringLiteral("diaslimitedevolucao"), QStringLiteral("1"));
    const qint64 numero = criaNota({.diasAtras = 2, .impresso = QStringLiteral("S")}, {2, 3});
    // Read after the note was created, so the 2 + 3 units returned are already in this balance.
    const double antes = saldo(produto);
    TCad_Devolve &n = mostra(numero);
    // The header has to be judged before the lines are touched. Going line by line, both would be
    // deleted before the header refused.
    EXPECT_EQ(recusa([&] { n.Excluir(); }),
              QStringLiteral("Devolução já impressa/Data superior ao permitido 1 dias. Impossível modificar"));
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :N"), {{QStringLiteral("N"), numero}}), 2);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}}), 1);
    EXPECT_DOUBLE_EQ(saldo(produto), antes);

    // An empty parameter brings back the default of 3 days, so the same note, two days old, may
    // now be deleted.
    a.parametroEmpresa(QStringLiteral("diaslimitedevolucao"), QString());
    a.prompter.answers = {Prompter::mrOk};
    EXPECT_EQ(recusa([&] { n.Excluir(); }), QString());
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :N"), {{QStringLiteral("N"), numero}}), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}}), 0);
    // Deleting the note takes back the 2 + 3 units it had returned to stock.
    EXPECT_DOUBLE_EQ(saldo(produto), antes - 5);
    EXPECT_NE(n.NotaMostrada(), numero);
}

TEST_F(TCad_DevolveGuardasTest, ANoteDeletionTheDatabaseRefusesMidwayDeletesNothing)
{
    const double antes = saldo(produto);
    // With a starting balance of 10 the lines are 1 and 15: the stock rises to 26 and the issue
    // below brings it down to 11. Deleting both lines would need 16 and end at -5, so one of the
    // deletions must fail.
    const qint64 numero = criaNota({}, {1, antes + 5});
    // What came back went out again, and the stock now refuses negative balances.
    saida(produto, antes + 5, 0);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'N' WHERE ESTOQUE = 1"), {});
    TCad_Devolve &n = mostra(numero);
    a.prompter.answers = {Prompter::mrOk};
    // The refusal comes from the database as a DbError, which recusa does not catch, so the
    // exception is checked directly.
    EXPECT_THROW(n.Excluir(), DbError);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :N"), {{QStringLiteral("N"), numero}}), 2);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}}), 1);
    // The balance equals the one before the attempt, so a line deletion that had already gone
    // through must have been undone with the rest.
    EXPECT_DOUBLE_EQ(saldo(produto), antes + 1);
}

TEST_F(TCad_DevolveGuardasTest, SigningClosesTheNoteFirstAndASignedNoteStaysLockedAfterUnlock)
{
    parametroUsuario(1, QStringLiteral("DesbDevolucaoImp"), QStringLiteral("S"));
    // The number is inserted as 0 and RETURNING gives back the one actually stored, which ties the
    // note to this request.
    const qint64 pedido = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, ESTOQUE) "
                                            "VALUES (0, 8, CURRENT_DATE, 3, 3, 1) RETURNING NUMERO"))
                              .toLongLong();
    TCad_Devolve &n = mostra(criaNota({.pedido = pedido}, {1}));
    n.Ativa();
    ASSERT_TRUE(n.DestravarVisivel);
    // Starts at a value that is no requester, so a callback that never ran can't look like a
    // correct proposal.
    int proposto = -1;
    // Stands in for the signature dialog: it records who is proposed and answers with 2. As the
    // proposal is 3, finding 2 in ASSINATURA1 shows that the answer is stored and not the
    // proposal.
    n.AssinaturaPapel = [&](int requisitante) {
        proposto = requisitante;
        return std::optional<int>(2);
    };
    n.Assinar();
    EXPECT_EQ(proposto, 3) << "the requester of the return request is proposed";
    EXPECT_EQ(n.DEV1.fieldByName("IMPRESSO").asString(), "S");
    EXPECT_EQ(n.DEV1.fieldByName("ASSINATURA1").asInteger(), 2);
    EXPECT_FALSE(n.DEV1.fieldByName("DATA3").isNull());

    // The answer is yes, so it is the signature, not a declined question, that stops the unlock.
    a.prompter.answers = {Prompter::mrYes};
    EXPECT_EQ(recusa([&] { n.Destravar(); }), kAssinada);
    // Read from the table and not from the form's dataset, to show that the stored note is still
    // closed.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT IMPRESSO FROM DEV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), n.NotaMostrada()}})
                  .toString(),
              "S");
    EXPECT_EQ(recusa([&] { n.Assinar(); }), kAssinada);
}

TEST_F(TCad_DevolveGuardasTest, UnlockReopensAClosedUnsignedNote)
{
    parametroUsuario(1, QStringLiteral("DesbDevolucaoImp"), QStringLiteral("S"));
    TCad_Devolve &n = mostra(criaNota({.impresso = QStringLiteral("S")}, {1}));
    n.Ativa();
    a.prompter.answers = {Prompter::mrYes};
    n.Destravar();
    // The last message shown is the question itself, which must name the note on screen.
    EXPECT_EQ(a.prompter.shown.back().text, QStringLiteral("Deseja destravar Devolução\rCódogio: ")
                                                + QString::number(n.NotaMostrada()));
    EXPECT_EQ(n.DEV1.fieldByName("IMPRESSO").asString(), "N");
}

TEST_F(TCad_DevolveGuardasTest, SigningIsRefusedWithoutLinesAndForAnotherStockBeforeTheDialog)
{
    // Shared by both refusals below, since the callback stays on the form when mostra moves it to
    // the second note.
    bool perguntou = false;
    TCad_Devolve &n = mostra(criaNota({}));
    n.AssinaturaPapel = [&](int) {
        perguntou = true;
        return std::optional<int>(2);
    };
    EXPECT_EQ(recusa([&] { n.Assinar(); }), QStringLiteral("Devolução sem produto. impossível assinatura"));
    // This note has a line, so the other stock is the only reason left to refuse it.
    mostra(criaNota({.stok = QStringLiteral("2")}, {1}));
    EXPECT_EQ(recusa([&] { n.Assinar(); }),
              QStringLiteral("Esta Devolução foi realizada pelo Estoque: 2.\rimpossível realizar operação"));
    EXPECT_FALSE(perguntou);
}

TEST_F(TCad_DevolveGuardasTest, NavigationRunsOverEveryStockWithinAThousandNumbers)
{
    const qint64 primeira = criaNota({});
    // Leaves a gap between the two numbers, so going back has to search for the nearest lower note
    // instead of subtracting one.
    executa(a.dbs.zelva(), QStringLiteral("ALTER SEQUENCE GEN_DEV1 RESTART WITH %1").arg(primeira + 10), {});
    const qint64 segunda = criaNota({.stok = QStringLiteral("2")});
    TCad_Devolve &n = mostra(segunda);
    n.Navega(2);
    EXPECT_EQ(n.NotaMostrada(), primeira) << "the nearest lower number within 1000";
    n.Navega(3);
    EXPECT_EQ(n.NotaMostrada(), segunda) << "another stock's note is shown";
    // At the last note, moving forward gives a message and leaves the same note on screen.
    n.Navega(3);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Atenção você Já esta no Final do Arquivo"));
    EXPECT_EQ(n.NotaMostrada(), segunda);
    // Showing another stock's note is allowed, but changing it is still refused.
    EXPECT_EQ(recusa([&] { n.Alterar(); }),
              QStringLiteral("Esta Devolução foi realizada pelo Estoque: 2.\rimpossível realizar operação"));

    a.prompter.inputs = {QStringLiteral("abc")};
    EXPECT_EQ(recusa([&] { n.IrParaCodigo(); }), QStringLiteral("'abc' não é um número válido"));
    // A number that isn't found is reported without an abort, unlike the invalid text above. The
    // form then goes to primeira, because segunda, though newer, belongs to stock 2.
    a.prompter.inputs = {QStringLiteral("999999")};
    n.IrParaCodigo();
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Registro não Encontrado!"));
    EXPECT_EQ(n.NotaMostrada(), primeira) << "back to this stock's newest note";
}
