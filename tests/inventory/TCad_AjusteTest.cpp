// The adjustment header: what a new adjustment gets, the save that shows it by the key the
// database gave, the date rules, navigation and go-to, delete, and the lock of a concluded one.

#include "inventory/AmbienteAjuste.h"

#include "base/SilentAbort.h"
#include "support/OutraEstacaoNoBanco.h"

#include "data/Query.h"
#include "data/Transaction.h"

#include <optional>

namespace {

// Drives the adjustment header's logic without its window. Each test seeds rows by SQL helpers,
// opens the logic with abre(), which lands on the last adjustment, acts on it, and then checks
// both the dataset on screen and the stored rows. Dialogs go through the scripted prompter:
// answers and inputs are queued before the step that asks, and shown is cleared before a step
// whose messages are compared. The later tests change the stored adjustment by SQL between the
// screen's load and its save, so the refusals asserted there depend on the database and not on the
// screen's copy.
class TCad_AjusteTest : public AmbienteAjuste {};

// The number shown while inserting is provisional. If the screen shows N and another insert takes
// N first, the save must store this header as N + 1 and the screen must move to that key, or later
// items would go under the other workstation's adjustment.
TEST_F(TCad_AjusteTest, ANewAdjustmentIsSavedAndShownByItsOwnKeyWhileAnotherWorkstationAddsOne)
{
    TCad_Ajuste &aj = abre();
    aj.Incluir();
    EXPECT_EQ(aj.Ajuste.fieldByName("STOK").asInteger(), 1);
    EXPECT_EQ(aj.Ajuste.fieldByName("CCUSTO").asInteger(), 1) << "the running stock's cost centre";
    EXPECT_FALSE(aj.CCustoHabilitado);
    EXPECT_EQ(aj.Ajuste.fieldByName("CONCLUIDO").asString(), "N");
    EXPECT_EQ(aj.Ajuste.fieldByName("DATA").asDate(), QDate::currentDate());
    // Kept before the other insert, as the proof that both really competed for the same number.
    const qint64 esperado = aj.Ajuste.fieldByName("NUMERO").asLargeInt();

    const qint64 outro = criaAjuste(); // takes the number this screen showed
    ASSERT_EQ(outro, esperado);
    aj.Gravar();
    const qint64 meu = aj.AjusteMostrado();
    EXPECT_EQ(meu, outro + 1);
    EXPECT_EQ(aj.Ajuste.state(), Dataset::State::Browse);
    // Looks the row up by the key the screen now shows, so a screen left on the wrong adjustment
    // fails here even if the save itself worked.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE WHERE NUMERO = :N AND USER1 = 1 AND ESTOQUE = 1",
                    {{"N", meu}}),
              1);
}

// Gravar is not called here: IncluiItem itself has to post the header still in Insert, because the
// item row carries the header's NUMERO.
TEST_F(TCad_AjusteTest, AnItemAddedToANewAdjustmentSavesTheHeaderFirst)
{
    const int p = produto({"GAZE"});
    TCad_Ajuste &aj = abre();
    aj.Incluir();
    aj.Itens.IncluiItem(p, Decimal(2));
    EXPECT_EQ(aj.Ajuste.state(), Dataset::State::Browse);
    ASSERT_GT(aj.AjusteMostrado(), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N AND CODIGO = :P", {{"N", aj.AjusteMostrado()}, {"P", p}}),
              1);
    EXPECT_EQ(aj.Itens.AjusteItem.recordCount(), 1);
}

TEST_F(TCad_AjusteTest, AWorkstationWithItsOwnCostCentreSavesTheNewHeaderAtOnce)
{
    // Written before abre(), so the setting is already in place when the logic opens. The value 5
    // differs from the stock's cost centre, 1, which lets the query below tell which of the two
    // was stored.
    userIni("ccusto=5");
    TCad_Ajuste &aj = abre();
    aj.Incluir();
    EXPECT_EQ(aj.Ajuste.state(), Dataset::State::Browse);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE WHERE NUMERO = :N AND CCUSTO = 1", {{"N", aj.AjusteMostrado()}}), 1)
        << "the stock's cost centre, not the workstation's";
}

TEST_F(TCad_AjusteTest, AStockWithoutCostCentreWarnsAndLetsTheUserPickOne)
{
    // le() reads back a value, which is why the updates sent through it end in RETURNING.
    le(a.dbs.zelva(), "UPDATE ESTOQUE SET CCUSTO = NULL WHERE ESTOQUE = 1 RETURNING ESTOQUE");
    TCad_Ajuste &aj = abre();
    a.prompter.shown.clear();
    aj.Incluir();
    EXPECT_EQ(a.prompter.texts(),
              QStringList{"O estoque deve possuir um centro de custos vinculado, favor retificar no cadastro de estoques."});
    EXPECT_TRUE(aj.CCustoHabilitado);
    EXPECT_TRUE(aj.Ajuste.fieldByName("CCUSTO").isNull());
    // The failed save must leave the insert open: the lines below fill in the cost centre and save
    // the same record with no new Incluir.
    EXPECT_ANY_THROW(aj.Gravar()) << "the cost centre is required";
    aj.Ajuste.fieldByName("CCUSTO").setValue(2);
    aj.Gravar();
    EXPECT_EQ(aj.Ajuste.fieldByName("CCUSTO").asInteger(), 2);
}

TEST_F(TCad_AjusteTest, DateRulesRefuseOldDatesAndTheCompanysMinimumReadWhenChecked)
{
    TCad_Ajuste &aj = abre();
    aj.Incluir();
    // One reference serves the whole test, since the record stays in the same insert until
    // Cancelar.
    Field &data = aj.Ajuste.fieldByName("DATA");
    // The minimum date is moved by another workstation after the screen opened.
    Transaction tr(a.dbs.fatura());
    // Committed in a transaction of its own before any date is typed. A minimum remembered from
    // when the screen opened would let the date of four days ago through.
    Query q(tr);
    q.setSql("UPDATE EMPRESAS SET DATASTOKENTRADA = :D");
    q.setParam("D", QDate::currentDate().addDays(-3));
    q.exec();
    tr.commit();

    // With the minimum at today - 3, today - 4 is refused and today - 2 is taken. The date in 2000
    // is below the minimum too, yet expects the other message, so the fixed limit has to be
    // checked first.
    struct Caso {
        QDate data;
        QString mensagem;
        bool aceita;
    } casos[] = {
        {QDate(2000, 12, 31), "Data Invalida", false},
        {QDate::currentDate().addDays(-4),
         "A Data mínima definida no Cadastro de Empresas\rpara entradas é de "
             + QDate::currentDate().addDays(-3).toString("dd/MM/yyyy") + "\rImpossível lançar com data inferior",
         false},
        {QDate::currentDate().addDays(-2), {}, true},
    };
    for (const Caso &c : casos) {
        a.prompter.shown.clear();
        // Taken before each attempt, since a refused date must leave the field with its previous
        // value, not empty or half changed.
        const QDate antes = data.asDate();
        if (c.aceita) {
            data.setAsDate(c.data);
            EXPECT_EQ(data.asDate(), c.data);
            EXPECT_TRUE(a.prompter.shown.empty());
        } else {
            EXPECT_THROW(data.setAsDate(c.data), SilentAbort) << c.data.toString().toStdString();
            EXPECT_EQ(a.prompter.texts(), QStringList{c.mensagem});
            EXPECT_EQ(data.asDate(), antes);
        }
    }
    a.prompter.shown.clear();
    // Ten days ahead draws a warning but no exception: setAsDate has to return normally here,
    // unlike the refusals above.
    data.setAsDate(QDate::currentDate().addDays(10).addYears(0));
    EXPECT_EQ(a.prompter.texts(),
              QStringList{"Atenção! Observe da Data digitada.\rData c/ diferença significante em\rrelação a data atual"})
        << "far dates are only warned of";
    // Nothing was posted during the test, so cancelling the insert must leave the table empty.
    aj.Cancelar();
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE"), 0);
}

TEST_F(TCad_AjusteTest, NavigationStopsAtBothEndsAndGoToFallsBackToTheLast)
{
    const qint64 primeiro = criaAjuste();
    // The middle adjustment tells a jump from a step: Navega(1) from the last one must land on the
    // first, not on this one.
    criaAjuste();
    const qint64 ultimo = criaAjuste();
    TCad_Ajuste &aj = abre();
    EXPECT_EQ(aj.AjusteMostrado(), ultimo);
    a.prompter.shown.clear();
    aj.Navega(3);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Você já esta no Ultimo Registro"});
    EXPECT_EQ(aj.AjusteMostrado(), ultimo);
    aj.Navega(1);
    EXPECT_EQ(aj.AjusteMostrado(), primeiro);
    a.prompter.shown.clear();
    aj.Navega(2);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Você já esta no Primeiro Registro"});
    EXPECT_EQ(aj.AjusteMostrado(), primeiro);

    a.prompter.shown.clear();
    // A key that surely does not exist. The screen stands on the first adjustment at this point,
    // so ending on the last shows a real move and not a screen that stayed where it was.
    a.prompter.inputs = {QString::number(ultimo + 50)};
    aj.IrParaCodigo();
    EXPECT_EQ(a.prompter.texts(), QStringList{"Registro não Encontrado!"});
    EXPECT_EQ(aj.AjusteMostrado(), ultimo);
    a.prompter.inputs = {QString::number(primeiro)};
    aj.IrParaCodigo();
    EXPECT_EQ(aj.AjusteMostrado(), primeiro);
}

TEST_F(TCad_AjusteTest, DeleteAsksAndTakesTheItemsWithIt)
{
    const qint64 numero = criaAjuste();
    const int p = produto({"ALGODAO"});
    TCad_Ajuste &aj = abre();
    // Gives the adjustment a child row, so the delete below has something to take along.
    aj.Itens.IncluiItem(p, Decimal(3));
    // The same call is made twice and differs only in the answer: Cancel must leave the header
    // stored, OK must remove it.
    a.prompter.answers = {Prompter::mrCancel};
    aj.Excluir();
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE WHERE NUMERO = :N", {{"N", numero}}), 1);
    a.prompter.answers = {Prompter::mrOk};
    aj.Excluir();
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE WHERE NUMERO = :N", {{"N", numero}}), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}), 0);
}

TEST_F(TCad_AjusteTest, AConcludedAdjustmentRefusesEveryChange)
{
    const qint64 numero = criaAjuste();
    const int p = produto({"SERINGA"});
    const int outro = produto({"AGULHA"});
    TCad_Ajuste &aj = abre();
    aj.Itens.IncluiItem(p, Decimal(3));
    // The item and its lot are saved while the adjustment is still open, so the removals tried
    // below have rows to work on and the final counts have something to lose.
    aj.Itens.AjusteLote.append();
    aj.Itens.AjusteLote.fieldByName("LOTE").setValue("L1");
    aj.Itens.AjusteLote.fieldByName("QUANTIDADE2").setValue(2);
    aj.Itens.AjusteLote.post();
    // Processing on another workstation concludes it while this screen shows it.
    le(a.dbs.zelva(), "UPDATE AJUSTE SET CONCLUIDO = 'S' WHERE NUMERO = :N RETURNING NUMERO", {{"N", numero}});

    const QString texto = "Ajuste não pode ser alterado. Após a sua conclusão";
    // Each entry is a separate way to change the adjustment. Excluir gets an OK queued, so that
    // its refusal cannot come from an unanswered or declined question.
    const std::function<void()> acoes[] = {
        [&] { aj.Alterar(); },
        [&] {
            a.prompter.answers = {Prompter::mrOk};
            aj.Excluir();
        },
        [&] { aj.Itens.IncluiItem(outro, Decimal(1)); },
        [&] { aj.Itens.DefineContagem(1, Decimal(9)); },
        [&] { aj.Itens.AjusteItem.remove(); },
        [&] { aj.Itens.AjusteLote.append(); },
        [&] { aj.Itens.AjusteLote.remove(); },
    };
    for (const auto &acao : acoes) {
        a.prompter.shown.clear();
        EXPECT_THROW(acao(), SilentAbort);
        // Compares the first message; value(0) gives an empty string when none was shown, so a
        // silent refusal fails the check instead of reading past the list.
        EXPECT_EQ(a.prompter.texts().value(0), texto);
        // An action may have put a dataset into edit before being refused. Cancelling it gives the
        // next action a clean start.
        for (Dataset *ds : {&aj.Ajuste, &aj.Itens.AjusteItem, &aj.Itens.AjusteLote})
            if (ds->isEditing())
                ds->cancel();
    }
    // The original quantity of 3, the lot and the header must all have survived the attempts.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N AND QUANTIDADE = 3", {{"N", numero}}), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTELOTEVAL"), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE WHERE NUMERO = :N", {{"N", numero}}), 1);
}

// Another workstation concludes or deletes the adjustment while a counter here has a count or a
// lot begun on the old copy: the save is judged on the adjustment as stored then, in its words,
// and nothing is written.
TEST_F(TCad_AjusteTest, ACountBegunOnAnOldCopyIsJudgedOnTheStoredAdjustment)
{
    // Two changes by the other workstation, conclusion and deletion, are crossed with two kinds of
    // unsaved work, a count and a lot line.
    struct Caso {
        const char *nome;
        QStringList sql; // "%1": the adjustment
        bool lote;       // a lot line instead of the product's count
        QString texto;   // "%1": the adjustment
    };
    const QStringList conclui{QStringLiteral("UPDATE AJUSTE SET CONCLUIDO = 'S' WHERE NUMERO = %1")};
    // Children go before parents: lots, then items, then the header. The first statement has no
    // marker and clears the whole lot table.
    const QStringList exclui{QStringLiteral("DELETE FROM AJUSTELOTEVAL"), QStringLiteral("DELETE FROM AJUSTEITEM WHERE NUMERO = %1"),
                             QStringLiteral("DELETE FROM AJUSTE WHERE NUMERO = %1")};
    const QString concluido = QStringLiteral("Ajuste não pode ser alterado. Após a sua conclusão");
    const QString apagado = QStringLiteral("Ajuste nº %1 foi excluído em outra estação.\rImpossível alterar.");
    const Caso casos[] = {
        {"concluído / contagem", conclui, false, concluido},
        {"concluído / lote", conclui, true, concluido},
        {"excluído / contagem", exclui, false, apagado},
        {"excluído / lote", exclui, true, apagado},
    };
    // Makes the product names differ from case to case, since the cases share one database.
    int n = 0;
    for (const Caso &c : casos) {
        const qint64 numero = criaAjuste();
        const int p = produto({QStringLiteral("ITEM %1").arg(++n)});
        // The adjustment just created has the highest number, so it is the one abre() shows.
        TCad_Ajuste &aj = abre();
        // The item itself is already saved here; what stays pending is the count or the lot line
        // begun next, whose post comes after the other workstation's change.
        aj.Itens.IncluiItem(p, Decimal(3));
        if (c.lote) {
            aj.Itens.AjusteLote.append();
            aj.Itens.AjusteLote.fieldByName("LOTE").setValue("L1");
            aj.Itens.AjusteLote.fieldByName("QUANTIDADE2").setValue(2);
        } else {
            aj.Itens.DefineContagem(1, Decimal(9));
        }
        OutraEstacaoNoBanco b(a.dbs);
        b.executa(QStringLiteral("zelva"), QStringList(c.sql).replaceInStrings(QStringLiteral("%1"), QString::number(numero)));
        // Described after the other workstation's change and before the post, so the comparison is
        // with what that workstation left. For a deleted adjustment this means that no row may
        // reappear.
        const Retrato retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM AJUSTE WHERE NUMERO = %1").arg(numero)},
                              {&a.dbs.zelva(), QStringLiteral("SELECT * FROM AJUSTEITEM WHERE NUMERO = %1 ORDER BY 1, 2").arg(numero)},
                              {&a.dbs.zelva(), QStringLiteral("SELECT * FROM AJUSTELOTEVAL ORDER BY 1")}};
        Dataset &ds = c.lote ? aj.Itens.AjusteLote : aj.Itens.AjusteItem;
        // The number is filled in only where the text has a marker, because QString::arg complains
        // at run time about a string without one.
        EXPECT_TRUE(Recusada(a.prompter, [&] { ds.post(); }, c.texto.contains(u"%1") ? c.texto.arg(numero) : c.texto,
                             retrato))
            << c.nome;
        // A refused post can leave the dataset editing; it is cancelled before the next case opens
        // its own screen.
        if (ds.isEditing())
            ds.cancel();
    }
}

// The delete of an adjustment the screen shows while another workstation is processing it (its
// header claimed, not yet committed) or has deleted it: refused in the program's words, the
// adjustment and its items as they were, not the engine's lock conflict.
TEST_F(TCad_AjusteTest, ADeleteIsJudgedOnTheStoredAdjustmentAndRefusedWhileAnotherHoldsIt)
{
    // The header is either locked by an open transaction or already changed and committed; segura
    // chooses between the two.
    struct Caso {
        const char *nome;
        bool segura;     // B holds the header, uncommitted
        QStringList sql; // B's committed change ("%1": the adjustment)
        QString texto;   // "%1": the adjustment
    };
    const Caso casos[] = {
        {"sendo processado", true, {}, QStringLiteral("Ajuste em uso em outra estação.\rTente novamente em instantes.")},
        {"excluído", false, {QStringLiteral("DELETE FROM AJUSTE WHERE NUMERO = %1")},
         QStringLiteral("Ajuste nº %1 foi excluído em outra estação.\rImpossível alterar.")},
        {"concluído", false, {QStringLiteral("UPDATE AJUSTE SET CONCLUIDO = 'S' WHERE NUMERO = %1")},
         QStringLiteral("Ajuste não pode ser alterado. Após a sua conclusão")},
    };
    int n = 0;
    for (const Caso &c : casos) {
        const qint64 numero = criaAjuste();
        const int p = produto({QStringLiteral("CURATIVO %1").arg(++n)});
        TCad_Ajuste &aj = abre();
        aj.Itens.IncluiItem(p, Decimal(3));
        ASSERT_EQ(aj.AjusteMostrado(), numero) << c.nome;
        OutraEstacaoNoBanco b(a.dbs);
        // Declared outside the if so that the transaction is still open while Excluir runs, and
        // after b so that it is destroyed before the connection it uses.
        std::optional<Transaction> processando;
        if (c.segura) {
            processando.emplace(b.conexao(QStringLiteral("zelva")));
            Query q(*processando);
            // What matters is the uncommitted update of the header row, which holds it against the
            // delete, not the value written.
            q.setSql(QStringLiteral("UPDATE AJUSTE SET CONCLUIDO = 'N' WHERE NUMERO = :N"));
            q.setParam(QStringLiteral("N"), numero);
            q.exec();
        }
        if (!c.sql.isEmpty())
            b.executa(QStringLiteral("zelva"), QStringList(c.sql).replaceInStrings(QStringLiteral("%1"), QString::number(numero)));
        // Read through the first connection, which does not see the other one's uncommitted
        // update.
        const Retrato retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM AJUSTE WHERE NUMERO = %1").arg(numero)},
                              {&a.dbs.zelva(), QStringLiteral("SELECT * FROM AJUSTEITEM WHERE NUMERO = %1 ORDER BY 1").arg(numero)}};
        // The user agrees to the delete, so what stops it has to be the state of the stored
        // adjustment.
        a.prompter.answers = {Prompter::mrOk};
        EXPECT_TRUE(Recusada(a.prompter, [&] { aj.Excluir(); }, c.texto.contains(u"%1") ? c.texto.arg(numero) : c.texto, retrato))
            << c.nome;
        // Released only after the refusal was checked; ending it earlier would free the header and
        // let the delete through.
        if (processando)
            processando->rollback();
    }
}

} // namespace
