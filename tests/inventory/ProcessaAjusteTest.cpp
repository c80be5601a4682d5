// Processing a counted adjustment into an exit and a return of type "9": the balances and lots
// it leaves, every item posted whatever the grid shows, the answer no, a failure midway rolled
// back whole, the rounding of the posted differences and the refusals.

#include "inventory/AmbienteAjuste.h"
#include "inventory/ProcessaAjuste.h"

#include "base/Recusa.h"
#include "data/DbError.h"

#include <functional>
#include <utility>

namespace {

// Another workstation on the same databases: its own connections, data module and adjustment
// screen, showing adjustment `numero`.
struct OutraEstacao {
    // Each object is built on the one before it, in member order, and they are destroyed in
    // reverse. The station has its own connections but shares the context of `a`, so the boxes of
    // both stations reach the same prompter.
    OutraEstacao(AmbienteDados &a, qint64 numero)
        : sgbd(std::make_unique<TSGBD>(a.dbs.folder())), dados(std::make_unique<TDados>(*sgbd, a.ctx)),
          ajuste(std::make_unique<TCad_Ajuste>(*dados))
    {
        ajuste->Cria();
        // A constructor cannot use the ASSERT macros, because they return from the function, so a
        // missing adjustment is recorded as a plain failure.
        EXPECT_TRUE(ajuste->MostraAjuste(numero));
    }
    std::unique_ptr<TSGBD> sgbd;
    std::unique_ptr<TDados> dados;
    std::unique_ptr<TCad_Ajuste> ajuste;
};

// A prompter that runs `antes` once, at the first box, before it answers: what another
// workstation does while this one waits for the user.
class PrompterComAcao : public ScriptedPrompter {
public:
    // The action runs before the base class records the box and takes an answer. Boxes raised by
    // the action therefore come earlier in the shown list and use up earlier answers than the box
    // that triggered it.
    int message(Kind kind, const QString &text, Buttons buttons, const QString &caption, Button defaultButton) override
    {
        // exchange empties `antes` before the action is called. The action shows boxes of its own
        // and re-enters this method, and with `antes` still set it would start itself again
        // without end.
        if (antes)
            std::exchange(antes, {})();
        return ScriptedPrompter::message(kind, text, buttons, caption, defaultButton);
    }
    std::function<void()> antes;
};

// The helpers read and write the tables directly through the first workstation's connection
// instead of the screen's datasets, so the checks look at what is stored and not at what the grid
// shows.
class ProcessaAjusteTest : public AmbienteAjuste {
protected:
    // Reads the balance in a transaction of its own, opened at the time of the call. The first row
    // is read without an end test, so the product needs a balance row in stock 1.
    Decimal saldo(int produto)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1");
        q.setParam("P", produto);
        q.open();
        const Decimal s = q.field(0).asDecimal();
        q.close();
        tr.commit();
        return s;
    }
    // The lot balances of a product in stock 1, as the lot procedure counts them.
    QMap<QString, int> lotes(int produto)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("SELECT LOTE, SUM(QTDE) FROM LOTEVALIDADE(:P, 1) GROUP BY 1");
        q.setParam("P", produto);
        QMap<QString, int> m;
        // Names are trimmed so that padding does not matter in the map comparison, and quantities
        // are cut to int, so tests that use this helper should keep lot quantities whole.
        for (q.open(); !q.eof(); q.next())
            m.insert(q.value(0).toString().trimmed(), int(q.field(1).asDecimal().toDouble()));
        q.close();
        tr.commit();
        return m;
    }
    // Writes a lot line that belongs to no adjustment item: stock already open in that lot before
    // the count. The quantity may be negative, as the lot pass test uses it.
    void loteAvulso(int produto, const QString &lote, int quantidade)
    {
        le(a.dbs.zelva(), "INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
           "VALUES (0, :P, 1, CURRENT_DATE, :L, DATE '2030-01-01', :Q) RETURNING INDICE",
           {{"P", produto}, {"L", lote}, {"Q", quantidade}});
    }
    // Writes a lot line tied to an adjustment item, with the same number as quantity and as second
    // count. The filled second count is what makes the line a typed one.
    void loteDigitado(qint64 item, int produto, const QString &lote, int quantidade)
    {
        le(a.dbs.zelva(), "INSERT INTO AJUSTELOTEVAL (INDICE, AJUSTEITEM, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE, QUANTIDADE2) "
           "VALUES (0, :I, :P, 1, CURRENT_DATE, :L, DATE '2030-01-01', :Q, :Q) RETURNING INDICE",
           {{"I", item}, {"P", produto}, {"L", lote}, {"Q", quantidade}});
    }
    // Adds an item without going through the screen, so the test chooses the balance the item
    // carries, even one that differs from the product's real balance. The texts are cast to four
    // decimal places, so 10.0005 arrives exactly. SEQUENCIA goes in as 0 and the key to use is the
    // one returned.
    qint64 itemDireto(qint64 numero, int produto, const QString &quantidade, const QString &saldo)
    {
        return le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO) "
                  "VALUES (0, :N, :P, CAST(:Q AS NUMERIC(18,4)), CAST(:S AS NUMERIC(18,4))) RETURNING SEQUENCIA",
                  {{"N", numero}, {"P", produto}, {"Q", quantidade}, {"S", saldo}})
            .toLongLong();
    }
    QVariant campoAjuste(qint64 numero, const char *campo)
    {
        // A column name cannot be a query parameter, so it is placed into the SQL text. Pass only
        // literal column names here.
        return le(a.dbs.zelva(), QStringLiteral("SELECT %1 FROM AJUSTE WHERE NUMERO = :N").arg(QLatin1String(campo)), {{"N", numero}});
    }
    // Processes whatever adjustment the fixture's screen shows, so abre() has to come first. The
    // object is gone on return, and tests that need CodSaida or CodDevolucao build their own.
    void processa()
    {
        ProcessaAjuste p(*a.dados, *ajuste);
        p.Processar();
    }
    // Counts type "9" headers of exits and returns in the whole database, not for one adjustment.
    // RDB$DATABASE has a single row, which makes the sum come back once.
    int documentos()
    {
        return conta(a.dbs.zelva(), "SELECT (SELECT COUNT(*) FROM SAIDA1 WHERE TIPOSAIDA = '9') + "
                     "(SELECT COUNT(*) FROM DEV1 WHERE TIPODEV = '9') FROM RDB$DATABASE");
    }
};

// Three products cover the three outcomes: 10 counted as 7 gives an exit of 3, 10 counted as 12
// gives a return of 2, and 5 counted as 5 posts nothing.
TEST_F(ProcessaAjusteTest, CountedQuantitiesBecomeTheBalancesAndTypedLotsTheLots)
{
    const int menos = produto({"FALTA", 0, 10});
    const int mais = produto({"SOBRA", 0, 10});
    const int igual = produto({"CERTO", 0, 5});
    const qint64 numero = criaAjuste();
    TCad_Ajuste &aj = abre();
    aj.Itens.IncluiItem(menos, Decimal(7));
    aj.Itens.IncluiItem(mais, Decimal(12));
    aj.Itens.IncluiItem(igual, Decimal(5));
    // The product counted over its balance has lots: L1 4 and L3 2 open, L1 5 and L2 3 counted.
    loteAvulso(mais, "L1", 4);
    loteAvulso(mais, "L3", 2);
    const qint64 seq = le(a.dbs.zelva(), "SELECT SEQUENCIA FROM AJUSTEITEM WHERE NUMERO = :N AND CODIGO = :P", {{"N", numero}, {"P", mais}})
                           .toLongLong();
    // The typed lots add up to 8 while the product's count is 12. Balance and lots are checked
    // separately below, and neither is derived from the other.
    loteDigitado(seq, mais, "L1", 5);
    loteDigitado(seq, mais, "L2", 3);
    // The grid shows only the items whose count equals the balance: the rest are posted too.
    aj.Itens.FiltraQuantidade(1);
    // Makes sure that the filter really hides the two differing items before processing; otherwise
    // the test would prove nothing about hidden rows.
    ASSERT_EQ(aj.Itens.AjusteItem.recordCount(), 1);

    a.prompter.answers = {Prompter::mrYes};
    // Boxes shown while the adjustment was being set up are dropped, so the list compared below
    // holds only those of this run.
    a.prompter.shown.clear();
    ProcessaAjuste p(*a.dados, aj);
    p.Processar();
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Deseja realmente corrigir o estoque?", "Ajuste Realizado com sucesso!"}));

    EXPECT_EQ(saldo(menos), Decimal(7));
    EXPECT_EQ(saldo(mais), Decimal(12));
    EXPECT_EQ(saldo(igual), Decimal(5));
    // L3 is brought to nothing, so the lot procedure no longer lists it.
    EXPECT_EQ(lotes(mais), (QMap<QString, int>{{"L1", 5}, {"L2", 3}}));

    ASSERT_GT(p.CodSaida, 0);
    ASSERT_GT(p.CodDevolucao, 0);
    EXPECT_EQ(campoAjuste(numero, "CODSAIDA").toLongLong(), p.CodSaida);
    EXPECT_EQ(campoAjuste(numero, "CODDEVOLUCAO").toLongLong(), p.CodDevolucao);
    EXPECT_EQ(campoAjuste(numero, "CONCLUIDO").toString(), "S");
    // The exit line carries the difference, 10 - 7 = 3, and not the counted quantity.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C AND CODIGOMM = :P AND QUANTIDADE = 3 "
                    "AND MOVSTOK = '1' AND FATOR = 1 AND CUSTO = 0",
                    {{"C", p.CodSaida}, {"P", menos}}),
              1);
    // Counting the lines without a product filter shows that neither the surplus product nor the
    // matching one slipped into the exit.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C", {{"C", p.CodSaida}}), 1);
    // In DEV2 the product is held in NUMERO and the document in CODDEV, unlike SAIDA2, where the
    // product is in CODIGOMM.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :C AND NUMERO = :P AND QUANTIDADE = 2",
                    {{"C", p.CodDevolucao}, {"P", mais}}),
              1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :C", {{"C", p.CodDevolucao}}), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C AND TIPOSAIDA = '9' AND STOK = '1' AND CODIGO = 1",
                    {{"C", p.CodSaida}}),
              1);

    // A second press is refused before anything is written.
    a.prompter.shown.clear();
    EXPECT_THROW(p.Processar(), Recusa);
    EXPECT_EQ(a.prompter.texts(),
              QStringList{"Ajuste com codigo de Saída ou Devolução\rFavor incluir um novo Ajuste."});
}

// Lot A holds 4 and is not among the item's typed lots. Had the lot pass run and been kept, A
// would have been brought to nothing, as L3 is in the test above, so finding A at 4 shows that the
// pass left no trace.
TEST_F(ProcessaAjusteTest, AnsweringNoLeavesTheAdjustmentOpenAndItsLotsAlone)
{
    const int p = produto({"NAO", 0, 10});
    const qint64 numero = criaAjuste();
    TCad_Ajuste &aj = abre();
    aj.Itens.IncluiItem(p, Decimal(6));
    const qint64 seq = le(a.dbs.zelva(), "SELECT MAX(SEQUENCIA) FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}).toLongLong();
    loteAvulso(p, "A", 4);
    // The line for lot B has a second count of 6 but quantity 0, so it adds nothing to the lot
    // balances and only A is expected in the list.
    le(a.dbs.zelva(), "INSERT INTO AJUSTELOTEVAL (INDICE, AJUSTEITEM, CODIGOMM, STOK, DATA, LOTE, QUANTIDADE, QUANTIDADE2) "
       "VALUES (0, :I, :P, 1, CURRENT_DATE, 'B', 0, 6) RETURNING INDICE",
       {{"I", seq}, {"P", p}});
    a.prompter.answers = {Prompter::mrNo};
    processa();
    EXPECT_EQ(lotes(p), (QMap<QString, int>{{"A", 4}}));
    EXPECT_EQ(campoAjuste(numero, "CONCLUIDO").toString(), "N");
    EXPECT_EQ(documentos(), 0);
    EXPECT_EQ(saldo(p), Decimal(10));
}

// One item needs a return (10 to 12) and the other an exit (10 to 4). The exit line is made to
// fail inside the database, and neither document may remain.
TEST_F(ProcessaAjusteTest, AFailureMidwayPostsNothingAndASecondRunSucceeds)
{
    const int bom = produto({"BOM", 0, 10});
    const int ruim = produto({"RUIM", 0, 10});
    Database &z = a.dbs.zelva();
    z.executeImmediate("CREATE TABLE T_FALHA (PRODUTO INTEGER)");
    z.executeImmediate("CREATE EXCEPTION E_FALHA 'falha de teste'");
    // The trigger looks the product up in T_FALHA, so the failure can be switched off later by
    // deleting one row, with the trigger left in place. Position 99 makes it run after the table's
    // before-insert triggers with lower positions.
    z.executeImmediate("CREATE TRIGGER T_FALHA_SAIDA2 FOR SAIDA2 ACTIVE BEFORE INSERT POSITION 99 AS BEGIN "
                       "IF (EXISTS (SELECT 1 FROM T_FALHA WHERE PRODUTO = NEW.CODIGOMM)) THEN EXCEPTION E_FALHA; END");
    le(a.dbs.zelva(), "INSERT INTO T_FALHA (PRODUTO) VALUES (:P) RETURNING PRODUTO", {{"P", ruim}});
    const qint64 numero = criaAjuste();
    TCad_Ajuste &aj = abre();
    aj.Itens.IncluiItem(bom, Decimal(12));
    aj.Itens.IncluiItem(ruim, Decimal(4));
    const qint64 seq = le(a.dbs.zelva(), "SELECT SEQUENCIA FROM AJUSTEITEM WHERE NUMERO = :N AND CODIGO = :P", {{"N", numero}, {"P", bom}})
                           .toLongLong();
    loteDigitado(seq, bom, "X", 12);

    a.prompter.answers = {Prompter::mrYes};
    // The database error has to reach the caller as DbError; a Recusa would mean that the run was
    // refused for another reason before it got to the insert.
    EXPECT_THROW(processa(), DbError);
    EXPECT_EQ(documentos(), 0);
    EXPECT_EQ(campoAjuste(numero, "CONCLUIDO").toString(), "N");
    EXPECT_TRUE(campoAjuste(numero, "CODSAIDA").isNull());
    EXPECT_EQ(saldo(bom), Decimal(10));
    // The typed line for X was stored with quantity 12 before processing, so the list shows it
    // after the rollback too.
    EXPECT_EQ(lotes(bom), (QMap<QString, int>{{"X", 12}}));

    le(a.dbs.zelva(), "DELETE FROM T_FALHA WHERE PRODUTO = :P RETURNING PRODUTO", {{"P", ruim}});
    // The first run used up its scripted answer, so the second one needs its own.
    a.prompter.answers = {Prompter::mrYes};
    processa();
    EXPECT_EQ(saldo(bom), Decimal(12));
    EXPECT_EQ(saldo(ruim), Decimal(4));
    EXPECT_EQ(campoAjuste(numero, "CONCLUIDO").toString(), "S");
    // One exit and one return in total, which also shows that the failed run left no header
    // behind.
    EXPECT_EQ(documentos(), 2);
}

TEST_F(ProcessaAjusteTest, PostedDifferencesAreRoundedToTheStocksDecimalPlacesHalfToEven)
{
    // An empty `casas` stands for a null number of decimal places. `tabela` names where the
    // difference is expected: SAIDA2 when the count is below the balance, DEV2 when it is above.
    struct Caso {
        QString casas;
        QString quantidade, saldo;
        const char *tabela;
        QString postado;
    };
    // Ties go to the even digit: 0.125 becomes 0.12 while 0.375 becomes 0.38, and with no places
    // set 2.5 becomes 2 while 3.5 becomes 4. With three places 0.0005 falls to 0, and with one
    // place 1.25 becomes 1.2.
    const Caso casos[] = {
        {"2", "10", "10.125", "SAIDA2", "0.12"},
        {"2", "10.375", "10", "DEV2", "0.38"},
        {"", "10", "12.5", "SAIDA2", "2"},
        {"", "13.5", "10", "DEV2", "4"},
        {"0", "10", "12.5", "SAIDA2", "2"},
        {"3", "10", "10.0005", "SAIDA2", "0"},
        {"1", "1.25", "0", "DEV2", "1.2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.casas + " " + c.quantidade + " " + c.saldo).toStdString());
        le(a.dbs.zelva(), "UPDATE ESTOQUE SET CASADECIMAL = :C WHERE ESTOQUE = 1 RETURNING ESTOQUE",
           {{"C", c.casas.isEmpty() ? QVariant() : QVariant(c.casas)}});
        // A new product for each case keeps the sum below free of earlier cases. Its real balance
        // of 100 plays no part in the expected values, which come from the item's own quantity and
        // balance.
        const int p = produto({"ARRED", 0, 100});
        const qint64 numero = criaAjuste();
        itemDireto(numero, p, c.quantidade, c.saldo);
        abre();
        a.prompter.answers = {Prompter::mrYes};
        processa();
        // The sum falls back to 0 when no line exists, so a difference rounded to nothing passes
        // whether a zero line or no line was posted. The product column depends on the table.
        const QString sql = QStringLiteral("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM %1 WHERE %2 = :P")
                                .arg(QLatin1String(c.tabela), QLatin1String(c.tabela == QStringLiteral("SAIDA2") ? "CODIGOMM" : "NUMERO"));
        EXPECT_EQ(le(a.dbs.zelva(), sql, {{"P", p}}).value<Decimal>(), *Decimal::parse(c.postado));
        EXPECT_EQ(campoAjuste(numero, "CONCLUIDO").toString(), "S");
    }
}

// With RASTROMANUAL set on the stock, a count of 8 against 10 still has to move the balance to 8.
TEST_F(ProcessaAjusteTest, ARastroManualStockStillPostsItsDifferences)
{
    le(a.dbs.zelva(), "UPDATE ESTOQUE SET RASTROMANUAL = 'S' WHERE ESTOQUE = 1 RETURNING ESTOQUE");
    const int p = produto({"RASTRO", 0, 10});
    criaAjuste();
    TCad_Ajuste &aj = abre();
    aj.Itens.IncluiItem(p, Decimal(8));
    a.prompter.answers = {Prompter::mrYes};
    processa();
    EXPECT_EQ(saldo(p), Decimal(8));
}

// Each of the three refusals has its own message, and the totals at the end cover them together:
// no document, and the balance still 10 although two of the adjustments count 3.
TEST_F(ProcessaAjusteTest, EmptyForeignAndConcludedAdjustmentsAreRefusedWithNothingPosted)
{
    const int p = produto({"RECUSA", 0, 10});
    criaAjuste();
    abre();
    a.prompter.shown.clear();
    EXPECT_THROW(processa(), Recusa);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Ajuste sem nenhum Item de Material/Medicamento"});

    const qint64 outro = criaAjuste(2);
    itemDireto(outro, p, "3", "10");
    abre();
    // Opening the screen is not enough to reach an adjustment of stock 2, so it is brought up by
    // its number while the screen works on stock 1.
    ASSERT_TRUE(ajuste->MostraAjuste(outro));
    a.prompter.shown.clear();
    EXPECT_THROW(processa(), Recusa);
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("O ajuste %1 pertence ao estoque 2 impossível processar no estoque 1 .").arg(outro)});

    const qint64 concluido = criaAjuste();
    itemDireto(concluido, p, "3", "10");
    // The flag is written before the screen opens, so the screen reads an adjustment that is
    // already concluded.
    le(a.dbs.zelva(), "UPDATE AJUSTE SET CONCLUIDO = 'S' WHERE NUMERO = :N RETURNING NUMERO", {{"N", concluido}});
    abre();
    ASSERT_TRUE(ajuste->MostraAjuste(concluido));
    a.prompter.shown.clear();
    EXPECT_THROW(processa(), Recusa);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Ajuste não pode ser alterado. Após a sua conclusão"});
    EXPECT_EQ(documentos(), 0);
    EXPECT_EQ(saldo(p), Decimal(10));
}

// The item has quantity 0 but a first count of 9 against a balance of 10. The expected 9 shows
// that the first count was taken; using the quantity would have led to 0.
TEST_F(ProcessaAjusteTest, AManagersAdjustmentCountedOnceTakesTheFirstCounts)
{
    parametroUsuario(1, "GerenciarAjuste", "S");
    userIni("GerenciarAjuste=S");
    const int p = produto({"GERENTE", 0, 10});
    const qint64 numero = criaAjuste();
    le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO, CONT01) VALUES (0, :N, :P, 0, 10, 9) "
       "RETURNING SEQUENCIA",
       {{"N", numero}, {"P", p}});
    TCad_Ajuste &aj = abre();
    // Without the manager setting the rest would test the ordinary path, so the test stops here if
    // it did not take effect.
    ASSERT_TRUE(aj.Gerente);
    a.prompter.answers = {Prompter::mrYes};
    processa();
    EXPECT_EQ(saldo(p), Decimal(9));
}

// Counts equal balances on all three items, so there is no difference to post and the lot lines
// are the only thing that changes.
TEST_F(ProcessaAjusteTest, TheLotPassTakesItemsInOrderAlsoWhenAProductIsCountedTwice)
{
    // X is on two items, taken in order: the first still counts the second's typed lines; the
    // second counts the first's typed lines as nothing and the lines the first added. Y has an
    // untyped line (no second count), which ends at nothing.
    const int x = produto({"DUPLO", 0, 10});
    const int y = produto({"UNICO", 0, 10});
    const qint64 numero = criaAjuste();
    const qint64 a1 = itemDireto(numero, x, "10", "10");
    const qint64 a2 = itemDireto(numero, x, "10", "10");
    const qint64 b = itemDireto(numero, y, "10", "10");
    loteAvulso(x, "L1", 4);
    loteAvulso(x, "L3", 2);
    loteAvulso(x, "L4", -1);
    loteAvulso(y, "L5", 1);
    loteAvulso(y, "L6", 3);
    loteDigitado(a1, x, "L1", 5);
    loteDigitado(a1, x, "L2", 0);
    loteDigitado(a2, x, "L1", 3);
    loteDigitado(b, y, "L5", 2);
    le(a.dbs.zelva(), "INSERT INTO AJUSTELOTEVAL (INDICE, AJUSTEITEM, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
       "VALUES (0, :I, :P, 1, CURRENT_DATE, 'L6', DATE '2030-01-01', 7) RETURNING INDICE",
       {{"I", b}, {"P", y}});
    abre();
    a.prompter.answers = {Prompter::mrYes};
    processa();

    // Each item's lines: lot, quantity, second count, and whether processing stamped it.
    Transaction tr(a.dbs.zelva());
    Query q(tr);
    // Sorting by quantity within a lot puts the added L1 line of -7 ahead of the typed 5, the
    // order in which the first expected list is written.
    q.setSql("SELECT AJUSTEITEM, TRIM(LOTE), QUANTIDADE, COALESCE(CAST(QUANTIDADE2 AS VARCHAR(9)), '-'), "
             "IIF(DATAUSER2 IS NULL, '', '*') FROM AJUSTELOTEVAL WHERE AJUSTEITEM IN (:A1, :A2, :B) "
             "ORDER BY AJUSTEITEM, LOTE, QUANTIDADE");
    q.setParam("A1", a1);
    q.setParam("A2", a2);
    q.setParam("B", b);
    QMap<qint64, QStringList> linhas;
    for (q.open(); !q.eof(); q.next())
        linhas[q.value(0).toLongLong()] << QStringLiteral("%1 %2 %3%4")
                                               .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                                    q.value(4).toString());
    q.close();
    tr.commit();
    // When the first item is taken, L1 stands at 4 open plus 3 typed on the second item, so -7 is
    // added beside its own 5. L3 at 2 gets -2 and L4 at -1 gets 1. The typed L2 of 0 is not
    // stamped.
    EXPECT_EQ(linhas.value(a1), (QStringList{"L1 -7 -", "L1 5 5*", "L2 0 0", "L3 -2 -", "L4 1 -"}));
    // For the second item L1 stands at 4 - 7 = -3, since the first item's typed 5 counts as
    // nothing, so 3 is added. L3 and L4 are already at zero and get no further line.
    EXPECT_EQ(linhas.value(a2), (QStringList{"L1 3 3*", "L1 3 -"}));
    // L5 had 1 open, so -1 is added beside the typed 2. The untyped L6 line drops from 7 to 0, and
    // -3 cancels the 3 that were open.
    EXPECT_EQ(linhas.value(b), (QStringList{"L5 -1 -", "L5 2 2*", "L6 -3 -", "L6 0 -"}));
    // L1 ends at 4 - 7 + 5 + 3 + 3 = 8, which includes the typed counts of both items. The other
    // lots of X come to zero and drop out of the list.
    EXPECT_EQ(lotes(x), (QMap<QString, int>{{"L1", 8}}));
    EXPECT_EQ(lotes(y), (QMap<QString, int>{{"L5", 2}}));
}

// Two workstations press "Processar Ajuste" on the same adjustment: the second one reaches its
// unit of work while the first one's is still open (between the first one's items).
TEST_F(ProcessaAjusteTest, ASecondWorkstationWhileTheFirstProcessesIsRefusedAndNothingIsDoubled)
{
    const int menos = produto({"FALTA DUPLA", 0, 10});
    const int mais = produto({"SOBRA DUPLA", 0, 10});
    const qint64 numero = criaAjuste();
    itemDireto(numero, menos, "7", "10");
    itemDireto(numero, mais, "12", "10");
    TCad_Ajuste &aj = abre();
    // The second station loads the adjustment before the first one processes it, so its screen
    // still shows it as open.
    OutraEstacao outra(a, numero);

    ProcessaAjuste primeira(*a.dados, aj);
    ProcessaAjuste segunda(*outra.dados, *outra.ajuste);
    bool segundaRodou = false;
    QString recusaDaSegunda;
    // The hook runs the second station inside the first one's call, on the same thread, so the
    // overlap happens at the same point on every run without timing. The refusal is caught here
    // because it would otherwise travel up into the first station's processing.
    primeira.EntreItens = [&] {
        // The first in-unit pause of the first workstation, after its question was answered.
        if (segundaRodou || a.prompter.shown.empty())
            return;
        // Set before the call, so the later pauses of the first station do not start the second
        // one again.
        segundaRodou = true;
        try {
            segunda.Processar();
        } catch (const Recusa &r) {
            recusaDaSegunda = r.texto;
        }
    };
    // The second yes is there in case the second station gets as far as its question. It stays
    // unused when the refusal comes first.
    a.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
    a.prompter.shown.clear();
    primeira.Processar();

    ASSERT_TRUE(segundaRodou);
    const QString recusa = QStringLiteral("O ajuste %1 está sendo processado neste momento em outra estação.\r"
                                          "Nada foi alterado neste processamento; aguarde e consulte o ajuste novamente.")
                               .arg(numero);
    EXPECT_EQ(recusaDaSegunda, recusa);
    // The second one is refused before its question: it finds the adjustment's row held before
    // it recalculates anything.
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{"Deseja realmente corrigir o estoque?", recusa, "Ajuste Realizado com sucesso!"}));
    EXPECT_EQ(segunda.CodSaida, 0);
    EXPECT_EQ(segunda.CodDevolucao, 0);
    // One exit for the shortage and one return for the surplus; a second pass would have made
    // four.
    EXPECT_EQ(documentos(), 2);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM SAIDA2 WHERE CODIGOMM = :P", {{"P", menos}}), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM DEV2 WHERE NUMERO = :P", {{"P", mais}}), 1);
    EXPECT_EQ(saldo(menos), Decimal(7));
    EXPECT_EQ(saldo(mais), Decimal(12));
    EXPECT_EQ(campoAjuste(numero, "CODSAIDA").toLongLong(), primeira.CodSaida);
    EXPECT_EQ(campoAjuste(numero, "CODDEVOLUCAO").toLongLong(), primeira.CodDevolucao);
    EXPECT_EQ(campoAjuste(numero, "CONCLUIDO").toString(), "S");
}

// Two workstations press "Processar Ajuste" at the same instant: the second one read the
// adjustment open and is recalculating its balances before its question (holding their rows)
// when the first one answers and processes. The first is refused before it writes anything;
// the second one goes on and processes the adjustment once.
TEST_F(ProcessaAjusteTest, AWorkstationRecalculatingBeforeItsQuestionLeavesNobodyToFailHalfway)
{
    const int menos = produto({"FALTA CORRIDA", 0, 10});
    const int mais = produto({"SOBRA CORRIDA", 0, 10});
    const qint64 numero = criaAjuste();
    itemDireto(numero, menos, "7", "10");
    itemDireto(numero, mais, "12", "10");
    TCad_Ajuste &aj = abre();
    OutraEstacao outra(a, numero);

    ProcessaAjuste primeira(*a.dados, aj);
    ProcessaAjuste segunda(*outra.dados, *outra.ajuste);
    bool primeiraRodou = false;
    QString recusaDaPrimeira, erroDaPrimeira;
    // Here the roles are reversed: the first station runs from inside the second one's call.
    // exchange returns the old flag while setting it, so only the first pause starts it.
    segunda.EntreItens = [&] {
        // The second workstation's first pause: inside its recalculation, before its question.
        if (std::exchange(primeiraRodou, true))
            return;
        try {
            primeira.Processar();
        } catch (const Recusa &r) {
            // A refusal and a database error are kept apart. A lock conflict surfacing as DbError
            // would be the halfway failure this test excludes, and the check below expects that
            // text to be empty.
            recusaDaPrimeira = r.texto;
        } catch (const DbError &e) {
            erroDaPrimeira = e.message();
        }
    };
    a.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
    a.prompter.shown.clear();
    segunda.Processar();

    ASSERT_TRUE(primeiraRodou);
    EXPECT_EQ(erroDaPrimeira, QString());
    const QString recusa = QStringLiteral("O ajuste %1 está sendo processado neste momento em outra estação.\r"
                                          "Nada foi alterado neste processamento; aguarde e consulte o ajuste novamente.")
                               .arg(numero);
    EXPECT_EQ(recusaDaPrimeira, recusa);
    // The refusal comes first in the list because the first station is turned away before the
    // second one has asked its question.
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{recusa, "Deseja realmente corrigir o estoque?", "Ajuste Realizado com sucesso!"}));
    EXPECT_EQ(primeira.CodSaida, 0);
    EXPECT_EQ(primeira.CodDevolucao, 0);
    EXPECT_GT(segunda.CodSaida, 0);
    EXPECT_GT(segunda.CodDevolucao, 0);
    EXPECT_EQ(documentos(), 2);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM SAIDA2 WHERE CODIGOMM = :P", {{"P", menos}}), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM DEV2 WHERE NUMERO = :P", {{"P", mais}}), 1);
    EXPECT_EQ(saldo(menos), Decimal(7));
    EXPECT_EQ(saldo(mais), Decimal(12));
    // The adjustment has to carry the code of the run that went through, here the second
    // station's.
    EXPECT_EQ(campoAjuste(numero, "CODSAIDA").toLongLong(), segunda.CodSaida);
    EXPECT_EQ(campoAjuste(numero, "CONCLUIDO").toString(), "S");
}

// The second workstation read the adjustment open and asked its question; while its user
// answers, the first one processes the adjustment to the end.
TEST_F(ProcessaAjusteTest, AnAdjustmentProcessedElsewhereWhileTheQuestionWasOpenIsRefused)
{
    const int menos = produto({"FALTA TARDIA", 0, 10});
    const qint64 numero = criaAjuste();
    itemDireto(numero, menos, "6", "10");
    TCad_Ajuste &aj = abre();
    OutraEstacao outra(a, numero);

    PrompterComAcao p;
    ProcessaAjuste primeira(*a.dados, aj);
    // The first station processes everything while the second one's question is waiting, so the
    // second one gets its yes only after the adjustment has been concluded.
    p.antes = [&] { primeira.Processar(); };
    // The first workstation's question and its closing box, then the second one's question.
    p.answers = {Prompter::mrYes, Prompter::mrOk, Prompter::mrYes};
    ProcessaAjuste segunda(*outra.dados, *outra.ajuste);
    const QString recusa =
        QStringLiteral("O ajuste %1 já foi processado em outra estação.\rNada foi alterado neste processamento.").arg(numero);
    // A try block is used instead of EXPECT_THROW because the text of the refusal is checked too;
    // reaching the line after the call counts as a failure.
    try {
        segunda.Processar();
        ADD_FAILURE() << "the second processing went through";
    } catch (const Recusa &r) {
        EXPECT_EQ(r.texto, recusa);
    }
    // The second station's question is listed after the first one's boxes, since the prompter
    // records it only once the action has finished.
    EXPECT_EQ(p.texts(), (QStringList{"Deseja realmente corrigir o estoque?", "Ajuste Realizado com sucesso!",
                                      "Deseja realmente corrigir o estoque?", recusa}));
    EXPECT_GT(primeira.CodSaida, 0);
    EXPECT_EQ(segunda.CodSaida, 0);
    // The adjustment has only a shortage, 10 counted as 6, so one exit and no return is the full
    // result.
    EXPECT_EQ(documentos(), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM SAIDA2 WHERE CODIGOMM = :P", {{"P", menos}}), 1);
    EXPECT_EQ(saldo(menos), Decimal(6));
    EXPECT_EQ(campoAjuste(numero, "CODSAIDA").toLongLong(), primeira.CodSaida);
}

// Another workstation deletes the adjustment the screen shows, before "Processar Ajuste" or
// while its question is open: the user is told it was deleted there, and nothing is posted.
TEST_F(ProcessaAjusteTest, AnAdjustmentDeletedElsewhereIsRefusedAsDeletedWithNothingPosted)
{
    // Both rounds share one database, so each uses its own product and adjustment, and documents
    // are compared with the count taken before the round.
    for (const bool duranteAPergunta : {false, true}) {
        SCOPED_TRACE(duranteAPergunta ? "deleted while the question was open" : "deleted before processing");
        const int menos = produto({duranteAPergunta ? "FALTA EXCLUIDA 2" : "FALTA EXCLUIDA 1", 0, 10});
        const qint64 numero = criaAjuste();
        itemDireto(numero, menos, "6", "10");
        TCad_Ajuste &aj = abre();
        ASSERT_TRUE(aj.MostraAjuste(numero));
        // The other station has to load the adjustment while it still exists, as its Excluir acts
        // on the one its screen shows.
        OutraEstacao outra(a, numero);
        const int antes = documentos();

        PrompterComAcao p;
        const auto exclui = [&] { outra.ajuste->Excluir(); };
        if (duranteAPergunta) {
            p.antes = exclui;
            // The other workstation's confirmation, then this one's question.
            p.answers = {Prompter::mrOk, Prompter::mrYes};
        } else {
            p.answers = {Prompter::mrOk};
            // Deleted at once, while this screen still shows the adjustment it loaded. In the
            // other branch the same call waits for the question.
            exclui();
            ASSERT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE WHERE NUMERO = :N", {{"N", numero}}), 0);
        }
        const QString excluido = QStringLiteral("Ajuste nº %1 foi excluído em outra estação.\rImpossível alterar.").arg(numero);
        // This local hides the fixture's processa() for the rest of the loop body; it is kept as
        // an object so that its exit code can be checked after the refusal.
        ProcessaAjuste processa(*a.dados, aj);
        try {
            processa.Processar();
            ADD_FAILURE() << "the processing of a deleted adjustment went through without a word";
        } catch (const Recusa &r) {
            EXPECT_EQ(r.texto, excluido);
        }
        // Processing must not bring the deleted row back, for example by writing its conclusion.
        EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTE WHERE NUMERO = :N", {{"N", numero}}), 0);
        EXPECT_EQ(processa.CodSaida, 0);
        EXPECT_EQ(documentos(), antes);
        EXPECT_EQ(saldo(menos), Decimal(10));
    }
}

} // namespace
