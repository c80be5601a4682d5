// Closing an exit against the demo databases: the checks that stop it, the bill lines it posts
// for inpatient and outpatient attendances, and a closing that fails halfway and is run again.

#include "AmbienteSaida.h"

#include "base/SilentAbort.h"
#include "data/Query.h"

#include <chrono>
#include <thread>

namespace {

// Closes exits through the screen's print action and checks what that leaves in the stock database
// (zelva) and the billing database (fatura). SetUp provides one product priced at 5 and one
// insurer; a test then creates an attendance with paciente and an exit with criaSaida, and closes
// it with fecha. Inpatient lines are read back from INTER32 and outpatient lines from CPS3, while
// IMPRESSO 'S' on the exit shows that it closed. criaSaida already gives the exit one line, so
// linha adds further ones. The screen stays in saida between closings, so its settings carry over
// within a test.
class Fechamento : public AmbienteSaida {
protected:
    void SetUp() override
    {
        AmbienteSaida::SetUp();
        prod = produto();
        // The demo product is neither traceable nor under lot rules here.
        exec("zelva", QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA = '0', OBRIGATORIOBARRAS = 'N' WHERE NUMERO = %1")
                          .arg(prod));
        // The insurer starts with FROMCONVENIO 1 and FAIXAOPME 'S', the values the OPME price test
        // relies on; MargemOpme overwrites both on this same row. RETURNING hands back the
        // generated key, which paciente needs.
        convenio = le(a.dbs.fatura(), "INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO, FAIXAOPME) "
                                "VALUES (0, 'PLANO', 1, 'S') RETURNING CONVENIO")
                       .toLongLong();
        // Price 5 is what the plain inpatient closing expects to find in VALOR, so changing it
        // breaks tests that never mention a price.
        item(prod, 5);
        exec("fatura", "UPDATE EMPRESAS SET IMPORTAFAR = 'S', TIPOEMPRESA = '1'");
    }

    void exec(const char *banco, const QString &sql)
    {
        ASSERT_DB(a.dbs.database(QString::fromLatin1(banco)).executeImmediate(sql));
    }

    // A billing item with a reference price (0: none).
    void item(qint64 p, double preco, const QString &divisor = QStringLiteral("NULL"))
    {
        // MATCHING on the code makes this an insert the first time and an update later, so a test
        // may call item again for the product SetUp already registered. The divisor is pasted in
        // as SQL text, which is how the default becomes a real NULL.
        exec("fatura", QStringLiteral("UPDATE OR INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB, A_ATIVO, DIVISOR) "
                                      "VALUES (%1, 'ITEM', '70000001', 'S', %2) MATCHING (CODIGOMM)")
                           .arg(p)
                           .arg(divisor));
        // Earlier prices go first, so the item ends with exactly one price row, or with none when
        // preco is 0. Without this, item(prod, 0) would leave the price of 5 from SetUp in force.
        exec("fatura", QStringLiteral("DELETE FROM MATMEDP WHERE CODIGOMM = %1").arg(p));
        if (preco > 0)
            exec("fatura", QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) "
                                          "VALUES ((SELECT COALESCE(MAX(INDICE), 0) + 1 FROM MATMEDP), %1, '2000-01-01', %2)")
                               .arg(p)
                               .arg(preco));
    }

    // Creates an attendance and moves it to the fixture's insurer. The tests use plan 1 for
    // outpatients, 2 for emergencies and 3 for inpatients. A treatment number above 0 also adds
    // the INTER2 row that inpatient exits refer to; with 0 no treatment exists.
    qint64 paciente(int plano, int tratamento = 0)
    {
        const qint64 at = atendimento(plano);
        exec("fatura", QStringLiteral("UPDATE CPS1 SET CONVENIO = %1 WHERE CODIGOCPS = %2").arg(convenio).arg(at));
        if (tratamento > 0)
            exec("fatura", QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, TRATAMENTO) VALUES (0, %1, %2)")
                               .arg(at)
                               .arg(tratamento));
        return at;
    }

    // Adds one more line to an exit directly in the table, bypassing the screen. validade is SQL
    // text, so a caller passing a date has to include its quotes.
    void linha(qint64 cod, qint64 p, int quantidade, const QString &validade = QStringLiteral("NULL"))
    {
        exec("zelva", QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, LOTE, "
                                     "VALIDADE, USER1) VALUES (0, %1, %2, %3, '1', 'L1', %4, 1)")
                          .arg(cod)
                          .arg(p)
                          .arg(quantidade)
                          .arg(validade));
    }

    // Reuses the screen if one is open and opens it otherwise, so a test that needs its own
    // ImprimeNota or Config calls abre first and the closing keeps them. The exit must be loaded
    // before the print action runs. Exceptions from the closing pass through to the caller, and
    // saida stays available for checks afterwards.
    TCad_Saida &fecha(qint64 cod)
    {
        TCad_Saida &s = saida ? *saida : abre();
        s.AbreSaida(cod);
        s.ActImprimirExecute();
        return s;
    }

    int contaConta(const QString &tabela, qint64 at)
    {
        // The two bill tables name their attendance key differently: CODIGOCPS in CPS3, CODIGOINT
        // in the inpatient tables. The first arg call fills the table and column together, and the
        // second fills the attendance.
        return le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                      .arg(tabela, tabela == u"CPS3" ? QStringLiteral("CODIGOCPS") : QStringLiteral("CODIGOINT"))
                      .arg(at))
            .toInt();
    }

    // A NULL flag comes back as an empty string and padding is trimmed, so callers compare with
    // "S" alone and test an open exit as "not S" rather than for one particular value.
    QString impresso(qint64 cod)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT IMPRESSO FROM SAIDA1 WHERE CODSAIDA = %1").arg(cod))
            .toString()
            .trimmed();
    }

    // An OPME stock whose product is a special material last bought at `unitario`.
    void compraOpme(const QString &unitario)
    {
        exec("zelva", "UPDATE ESTOQUE SET OPME = 'S' WHERE ESTOQUE = 1");
        // The product is tied to the OPME group through a new class: the class carries the
        // grouping code, and the product's TIPO points at the class.
        const qint64 classe =
            le(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (0, 'OPME', '72000008') RETURNING CLASSE")
                .toLongLong();
        exec("zelva", QStringLiteral("UPDATE PRODUTOS SET TIPO = %1 WHERE NUMERO = %2").arg(classe).arg(prod));
        // The purchase needs its header first, because the line below refers to the generated
        // entry number. Its unit price is the "last purchase" that the surcharge starts from.
        const qint64 entrada = le(a.dbs.zelva(), "INSERT INTO ENTRA1 (NUMERO, STOK, TIPOENTRADA, DATA, CCUSTO) VALUES (0, '1', "
                                           "'1', CURRENT_DATE, 8) RETURNING NUMERO")
                                   .toLongLong();
        exec("zelva", QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO) "
                                     "VALUES (0, %1, %2, 1, %3)")
                          .arg(entrada)
                          .arg(prod)
                          .arg(unitario));
    }

    qint64 prod = 0;
    qint64 convenio = 0;
};

TEST_F(Fechamento, InpatientExitIsBilledOnceAndReprintedWithoutPosting)
{
    const qint64 at = paciente(3, 1);
    const qint64 cod = criaSaida({.atendimento = at, .tratamento = 1});
    int impressoes = 0;
    TCad_Saida &s = abre();
    s.ImprimeNota = [&](qint64, bool, bool) { ++impressoes; };
    ASSERT_DB(fecha(cod));
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(impresso(cod), "S");
    ASSERT_EQ(contaConta("INTER32", at), 1);
    EXPECT_DOUBLE_EQ(Convert::toDouble(le(a.dbs.fatura(), QStringLiteral("SELECT VALOR FROM INTER32 WHERE CODIGOINT = %1").arg(at))), 5.0);
    // The bill line's SAIDA holds the SEQUENCIA of the exit line it came from. The tests below use
    // this link to tell whether a line was billed twice.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT SAIDA FROM INTER32 WHERE CODIGOINT = %1").arg(at)).toLongLong(),
              le(a.dbs.zelva(), QStringLiteral("SELECT SEQUENCIA FROM SAIDA2 WHERE CODSAIDA = %1").arg(cod)).toLongLong());

    // A line added after the closing shows what the second run does: the note is printed again,
    // making 2 prints, but the new line is not billed and the count stays at 1.
    linha(cod, prod, 4);
    ASSERT_DB(fecha(cod));
    EXPECT_EQ(impressoes, 2);
    EXPECT_EQ(contaConta("INTER32", at), 1);
}

TEST_F(Fechamento, AFailureMidwayLeavesTheExitOpenAndTheNextClosingBillsEachLineOnce)
{
    const qint64 outro = le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS WHERE NUMERO <> %1 ORDER BY NUMERO")
                                         .arg(prod))
                             .toLongLong();
    // The second product needs its own billing item, because the trigger below picks its victim by
    // the item's name and the lines of prod must still go through.
    item(outro, 3);
    const qint64 at = paciente(3, 1);
    const qint64 cod = criaSaida({.atendimento = at, .tratamento = 1});
    linha(cod, outro, 1);
    linha(cod, prod, 3);
    // The second line's statement fails while its item is marked.
    exec("fatura", "CREATE TRIGGER FALHA_TESTE FOR INTER32 BEFORE INSERT POSITION 10 AS BEGIN "
                   "IF (EXISTS (SELECT 1 FROM MATMED WHERE CODIGOMM = NEW.CODIGOMM AND A_NOME = 'FALHA')) "
                   "THEN NEW.QUANTIDADE = 1 / 0; END");
    exec("fatura", QStringLiteral("UPDATE MATMED SET A_NOME = 'FALHA' WHERE CODIGOMM = %1").arg(outro));

    // The engine's error goes on to the one translation of database errors.
    EXPECT_THROW(fecha(cod), DbError);
    EXPECT_NE(impresso(cod), "S");
    // The line billed before the failure stays on the bill although the exit remains open. The
    // next closing therefore has to recognise it.
    EXPECT_EQ(contaConta("INTER32", at), 1);
    // The print action must be enabled again after a failure, or the user could not retry from the
    // same screen.
    EXPECT_TRUE(saida->ImprimirHabilitado);

    // Renaming the item disarms the trigger without dropping it, and the retry runs on the same
    // screen object that saw the error.
    exec("fatura", QStringLiteral("UPDATE MATMED SET A_NOME = 'ITEM' WHERE CODIGOMM = %1").arg(outro));
    ASSERT_DB(fecha(cod));
    EXPECT_EQ(impresso(cod), "S");
    EXPECT_EQ(contaConta("INTER32", at), 3);
    // Three rows alone could hide one line billed twice and another missed. Three distinct SAIDA
    // values rule that out.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(DISTINCT SAIDA) FROM INTER32 WHERE CODIGOINT = %1").arg(at))
                  .toInt(),
              3);
}

// A bill line stands only with its mark: a closing whose mark cannot be written leaves no bill
// line in the screen's transaction for a later commit to carry unmarked (or to hide from the
// next closing), so the next closing bills the exit line once, marked.
TEST_F(Fechamento, ABillLineWhoseMarkFailsIsNotLeftBehindUnmarked)
{
    const qint64 at = paciente(3, 1);
    const qint64 cod = criaSaida({.atendimento = at, .tratamento = 1});
    // This trigger sits on the mark table, so the bill line's own insert succeeds and the failure
    // comes at its mark. It fires while any item is named 'FALHA', with no match to the line being
    // marked.
    exec("fatura", "CREATE TRIGGER FALHA_MARCA FOR FATURASAIDA BEFORE INSERT POSITION 10 AS BEGIN "
                   "IF (EXISTS (SELECT 1 FROM MATMED WHERE A_NOME = 'FALHA')) THEN NEW.SEQUENCIA = 1 / 0; END");
    exec("fatura", QStringLiteral("UPDATE MATMED SET A_NOME = 'FALHA' WHERE CODIGOMM = %1").arg(prod));
    EXPECT_THROW(fecha(cod), DbError);
    EXPECT_NE(impresso(cod), "S");

    exec("fatura", QStringLiteral("UPDATE MATMED SET A_NOME = 'ITEM' WHERE CODIGOMM = %1").arg(prod));
    ASSERT_DB(fecha(cod));
    EXPECT_EQ(impresso(cod), "S");
    EXPECT_EQ(contaConta("INTER32", at), 1);
    // Counts the bill lines whose exit line also has a row in FATURASAIDA. Together with the plain
    // count of 1 above, this shows that the single line is the marked one.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM INTER32 I WHERE I.CODIGOINT = %1 AND EXISTS "
                                                "(SELECT 1 FROM FATURASAIDA F WHERE F.SEQUENCIA = I.SAIDA)")
                                     .arg(at))
                  .toInt(),
              1);
}

// Two workstations closing the same exit: the other one has posted the line to the bill with
// its mark and not committed yet when this one posts it. This one is told the exit was closed
// elsewhere, and neither bills the line nor marks the exit; what the other commits stands alone.
TEST_F(Fechamento, AClosingThatLosesTheRaceIsToldTheExitWasClosedAndWritesNothing)
{
    const qint64 at = paciente(3, 1);
    const qint64 cod = criaSaida({.atendimento = at, .tratamento = 1});
    const qint64 seq = le(a.dbs.zelva(), QStringLiteral("SELECT SEQUENCIA FROM SAIDA2 WHERE CODSAIDA = %1").arg(cod))
                           .toLongLong();
    // This transaction plays the other workstation. It stays open across the closing below, so its
    // bill line and mark are already written but not yet visible to other transactions.
    Transaction outra(a.dbs.fatura());
    {
        Query l(outra);
        l.setSql(QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, TRATAMENTO, A_DATA, A_HORA, CODIGOMM, QUANTIDADE, "
                                "VALOR, SAIDA) VALUES (0, :A, 1, CURRENT_DATE, CURRENT_TIMESTAMP, :P, 2, 5, :S)"));
        l.setParam(QStringLiteral("A"), at);
        l.setParam(QStringLiteral("P"), prod);
        l.setParam(QStringLiteral("S"), seq);
        l.exec();
        Query m(outra);
        m.setSql(QStringLiteral("INSERT INTO FATURASAIDA (SEQUENCIA, TABELA) VALUES (:S, 'INTER32')"));
        m.setParam(QStringLiteral("S"), seq);
        m.exec();
    }

    // Messages are cleared so that the comparison below can demand exactly one text, which also
    // proves that no second message was shown.
    a.prompter.shown.clear();
    EXPECT_THROW(fecha(cod), SilentAbort);
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("Saída nº %1 já foi fechada em outra estação: seus itens já estão na conta do "
                                         "paciente e não foram lançados de novo.")
                              .arg(cod)});
    EXPECT_NE(impresso(cod), "S");
    // Zero is the expected count here: the other workstation's line is still uncommitted, and this
    // closing has written none of its own. After the commit the count becomes 1.
    EXPECT_EQ(contaConta("INTER32", at), 0);
    EXPECT_TRUE(saida->ImprimirHabilitado);

    outra.commit();
    EXPECT_EQ(contaConta("INTER32", at), 1);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM FATURASAIDA WHERE SEQUENCIA = %1").arg(seq)).toInt(), 1);
}

// Another workstation closing the same exit holds it a moment for each line it bills, and once
// more as it marks it printed. This closing waits for that moment to pass instead of refusing
// there: two closings refusing each other halfway left the exit half billed and closed by
// neither (without a bill, the lock box came as the exit was marked printed).
TEST_F(Fechamento, AClosingWaitsForAnotherWorkstationsMomentaryHoldOnTheExit)
{
    // The two cases hold the exit at different points of the closing. With a patient, the closing
    // meets the hold while billing the line; without one there is nothing to bill, so it meets it
    // when marking the exit.
    struct Caso {
        const char *nome;
        bool paciente;
    };
    const Caso casos[] = {{"inpatient exit, held as its line is billed", true}, {"exit without a bill, held as it is marked", false}};
    for (const Caso &c : casos) {
        const qint64 at = c.paciente ? paciente(3, 1) : 0;
        const qint64 cod = criaSaida({.atendimento = at, .tratamento = c.paciente ? 1 : 0});
        // The hold is taken on a separate database object, as a second workstation would have, and
        // not on the connections the screen uses.
        OutraEstacao outra(a.dbs);
        Transaction segura(outra.db);
        {
            Query q(segura);
            // WITH LOCK takes the row lock at the fetch, without changing the row, and keeps it
            // until the transaction ends.
            q.setSql(QStringLiteral("SELECT CODSAIDA FROM SAIDA1 WHERE CODSAIDA = :C WITH LOCK"));
            q.setParam(QStringLiteral("C"), cod);
            q.open();
            ASSERT_FALSE(q.eof());
        }
        // The hold is released from a second thread after 400 ms, because the main thread is by
        // then inside the closing and waiting for it.
        std::thread solta([&segura] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            segura.commit();
        });
        a.prompter.shown.clear();
        // An exception has to be caught here rather than leave the test: destroying a thread that
        // was not joined ends the whole program, so the join below must be reached.
        EXPECT_NO_THROW(fecha(cod)) << c.nome;
        solta.join();
        EXPECT_TRUE(a.prompter.shown.empty()) << c.nome << ": " << a.prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(impresso(cod), "S") << c.nome;
        EXPECT_TRUE(saida->FechadaNestaAcao) << c.nome;
        if (c.paciente)
            EXPECT_EQ(contaConta("INTER32", at), 1) << c.nome;
        // Dropping the screen makes fecha open a new one for the next case, so FechadaNestaAcao
        // cannot be left over from this one.
        saida.reset();
    }
}

TEST_F(Fechamento, TransferClosedByAUserWithTheRightIsHandedToTheEntryOfItsStock)
{
    exec("zelva", "UPDATE ESTOQUE SET CCUSTO = 8, SAIDADIRETA = 'N', A_NOME = 'DESTINO' WHERE ESTOQUE = 2");
    // Clearing cost centre 8 from the other stocks leaves stock 2 as its single owner, so the
    // transfer has one possible destination, the one named 'DESTINO'.
    exec("zelva", "UPDATE ESTOQUE SET CCUSTO = NULL WHERE ESTOQUE NOT IN (2) AND CCUSTO = 8");
    exec("zelva", "UPDATE ESTOQUE SET SALDONEGATIVO = 'S'");
    QList<std::pair<qint64, QString>> entregues;
    // The handler is static and captures a local list by reference, so it would outlive the test.
    // Limpa resets it on every way out, including a failed assertion, and is declared after the
    // list so that it is destroyed first.
    TCad_Saida::AbreSaidaDireta = [&](qint64 cod, const QString &destino) { entregues.append({cod, destino}); };
    struct Limpa {
        ~Limpa() { TCad_Saida::AbreSaidaDireta = nullptr; }
    } limpa;

    const qint64 recusada = criaSaida({.tipo = QStringLiteral("4")});
    // The first transfer is answered No and still closes, but it must not be handed over. The list
    // checked at the end therefore holds just the second exit, with destination "2".
    a.prompter.answers = {Prompter::mrNo};
    ASSERT_DB(fecha(recusada));
    const qint64 entregue = criaSaida({.tipo = QStringLiteral("4")});
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrYes};
    ASSERT_DB(fecha(entregue));
    EXPECT_TRUE(a.prompter.texts().contains("Deseja da saída direta para o estoque DESTINO"))
        << a.prompter.texts().join('|').toStdString();
    EXPECT_EQ(entregues, (QList<std::pair<qint64, QString>>{{entregue, QStringLiteral("2")}}));
    // The right is a guarded action the rights editor lists from now on.
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT COUNT(*) FROM PROGRAMAC WHERE TRIM(PROGRAMA) = 'Saída Direta' AND RELATORIO = 'P'").toInt(), 1);
}

TEST_F(Fechamento, OutpatientLineIsChargedByTheBillingDivisor)
{
    item(prod, 5, QStringLiteral("10"));
    const qint64 at = paciente(1);
    const qint64 cod = criaSaida({.atendimento = at});
    exec("zelva", QStringLiteral("UPDATE SAIDA2 SET QUANTIDADE = 3 WHERE CODSAIDA = %1").arg(cod));
    ASSERT_DB(fecha(cod));
    Transaction tr(a.dbs.fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT QUANTIDADE, UNITARIO, TOTAL FROM CPS3 WHERE CODIGOCPS = %1").arg(at));
    ASSERT_DB(q.open());
    ASSERT_FALSE(q.eof());
    // With divisor 10, the 3 units of the exit become 3 x 10 = 30 billed units, and the price of 5
    // becomes 5 / 10 = 0.5 each. The total stays at 30 x 0.5 = 15, the same as 3 x 5.
    EXPECT_EQ(q.value(0).toInt(), 30);
    EXPECT_DOUBLE_EQ(Convert::toDouble(q.value(1)), 0.5);
    EXPECT_DOUBLE_EQ(Convert::toDouble(q.value(2)), 15.0);
}

TEST_F(Fechamento, CompanyTypeThreeChargesAnItemWithoutPriceOneCent)
{
    // Price 0 removes the row SetUp inserted, so the item has no price at all rather than a price
    // of zero. Company type '3' then bills 0.01 and does not show the missing price message.
    item(prod, 0);
    exec("fatura", "UPDATE EMPRESAS SET TIPOEMPRESA = '3'");
    const qint64 at = paciente(3, 1);
    const qint64 cod = criaSaida({.atendimento = at, .tratamento = 1});
    ASSERT_DB(fecha(cod));
    EXPECT_DOUBLE_EQ(Convert::toDouble(le(a.dbs.fatura(), QStringLiteral("SELECT VALOR FROM INTER32 WHERE CODIGOINT = %1").arg(at))), 0.01);
    for (const auto &b : a.prompter.shown)
        EXPECT_FALSE(b.text.contains("sem Preço"));
}

TEST_F(Fechamento, OpmeStockChargesTheLastPurchaseWithTheInsurersBand)
{
    compraOpme(QStringLiteral("15000"));
    const qint64 at = paciente(3, 1);
    const qint64 cod = criaSaida({.atendimento = at, .tratamento = 1});
    ASSERT_DB(fecha(cod));
    // The charge comes from the last purchase and not from the item's list price of 5. At 15000
    // the insurer's band adds 13%: 15000 x 1.13 = 16950.
    EXPECT_DOUBLE_EQ(Convert::toDouble(le(a.dbs.fatura(), QStringLiteral("SELECT VALOR FROM INTER32 WHERE CODIGOINT = %1").arg(at))),
                     16950.0);
}

TEST_F(Fechamento, InpatientLineRefusedByTheInsurerLeavesNoBillLineAndNoMessage)
{
    // The restriction is stored per item and insurer, with INTER 'N' refusing it for inpatients.
    // The line is skipped silently and the exit still closes, so an empty bill is not an error
    // here.
    exec("fatura", QStringLiteral("INSERT INTO MATMEDCONVREST (INDICE, CODIGOMM, CONVENIO, INTER) VALUES (0, %1, %2, 'N')")
                       .arg(prod)
                       .arg(convenio));
    const qint64 at = paciente(3, 1);
    const qint64 cod = criaSaida({.atendimento = at, .tratamento = 1});
    ASSERT_DB(fecha(cod));
    EXPECT_EQ(contaConta("INTER32", at), 0);
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_EQ(impresso(cod), "S");
}

TEST_F(Fechamento, ExtraKitItemsArePostedOnceAcrossClosingsAfterAnUnlock)
{
    const qint64 extra = le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS WHERE NUMERO <> %1 ORDER BY NUMERO")
                                         .arg(prod))
                             .toLongLong();
    item(extra, 2);
    // The insurer's package 1 adds 4 units of a second product. The first closing therefore posts
    // two CPS3 rows: the exit line and this extra item.
    exec("fatura", QStringLiteral("INSERT INTO PACOTEEXTRA (INDICE, PACOTE, CONVENIO, CODIGOMM, QUANTIDADE, TIPO, USER1, "
                                  "DATA1) VALUES (0, 1, %1, %2, 4, '+', 1, CURRENT_TIMESTAMP)")
                       .arg(convenio)
                       .arg(extra));
    const qint64 at = paciente(1);
    const qint64 cod = criaSaida({.atendimento = at});
    ASSERT_DB(fecha(cod));
    EXPECT_EQ(contaConta("CPS3", at), 2);
    // The extra item comes from no exit line, so its SAIDA is NULL. The query finds it by that,
    // and a repeated closing cannot recognise it by the link used for ordinary lines.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT QUANTIDADE FROM CPS3 WHERE CODIGOCPS = %1 AND SAIDA IS NULL").arg(at))
                  .toInt(),
              4);

    // Unlocked and closed again: neither the line nor the extra item is billed twice.
    exec("zelva", QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = 'N' WHERE CODSAIDA = %1").arg(cod));
    // Resetting IMPRESSO makes the exit open again while its bill rows stay, so this run goes
    // through posting and not just through a reprint.
    ASSERT_DB(fecha(cod));
    EXPECT_EQ(contaConta("CPS3", at), 2);
}

TEST_F(Fechamento, ClosedAccountRefusesAndSurgicalCloseWritesTheTreatmentsEnd)
{
    const qint64 fechado = paciente(3, 1);
    // A filled A_ENVIO is enough for the treatment to count as closed. The closing stops before
    // posting, so neither the bill nor the exit changes.
    exec("fatura", QStringLiteral("UPDATE INTER2 SET A_ENVIO = CURRENT_DATE WHERE CODIGOINT = %1").arg(fechado));
    const qint64 recusada = criaSaida({.atendimento = fechado, .tratamento = 1});
    EXPECT_THROW(fecha(recusada), SilentAbort);
    EXPECT_TRUE(a.prompter.shown.at(0).text.startsWith("Tratamento esta Fechado, Enviado ou Auditado."));
    EXPECT_EQ(contaConta("INTER32", fechado), 0);
    EXPECT_NE(impresso(recusada), "S");

    const qint64 cirurgico = paciente(3, 1);
    exec("fatura", QStringLiteral("UPDATE INTER2 SET FATURA = '5' WHERE CODIGOINT = %1").arg(cirurgico));
    const qint64 cod = criaSaida({.atendimento = cirurgico, .tratamento = 1});
    // The setting is changed on the screen that the refused closing above left open. Without that
    // earlier fecha, saida would not yet point to a screen here.
    saida->Config.TratamentoCirFecha = QStringLiteral("S");
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrYes};
    ASSERT_DB(fecha(cod));
    EXPECT_EQ(a.prompter.shown.at(0).text, "Deseja fechar o tratamento cirúrgico agora?");
    // A_DATAFIM is set by answering Yes, and the same closing still bills its line, so ending the
    // treatment does not block the posting that belongs to it.
    EXPECT_FALSE(le(a.dbs.fatura(), QStringLiteral("SELECT A_DATAFIM FROM INTER2 WHERE CODIGOINT = %1").arg(cirurgico)).isNull());
    EXPECT_EQ(contaConta("INTER32", cirurgico), 1);
}

struct CasoValidade {
    const char *nome;
    bool comPaciente;
    const char *tipo;
    int diasValidade; // from today
    bool recusa;
};

class ValidadeNoFechamento : public Fechamento, public ::testing::WithParamInterface<CasoValidade> {};

// The expiry date is written relative to the database's CURRENT_DATE, so the cases keep their
// meaning on whatever day they run. A refusal must leave the exit open and show its message;
// otherwise the exit closes.
TEST_P(ValidadeNoFechamento, ExpiredLineStopsOnlyAPatientExit)
{
    const CasoValidade &c = GetParam();
    const qint64 at = c.comPaciente ? paciente(1) : 0;
    const qint64 cod = criaSaida({.tipo = QString::fromLatin1(c.tipo), .atendimento = at});
    exec("zelva", QStringLiteral("UPDATE SAIDA2 SET VALIDADE = DATEADD(%1 DAY TO CURRENT_DATE) WHERE CODSAIDA = %2")
                      .arg(c.diasValidade)
                      .arg(cod));
    if (c.recusa) {
        EXPECT_THROW(fecha(cod), SilentAbort);
        EXPECT_NE(impresso(cod), "S");
        EXPECT_TRUE(a.prompter.texts().contains(
            "Produto com validade vencida! Não é possivel prosseguir com a saída do item para Paciente"));
    } else {
        ASSERT_DB(fecha(cod));
        EXPECT_EQ(impresso(cod), "S");
    }
}

// A line expiring today is still accepted, and yesterday is the first date refused. The last two
// cases use yesterday as well but close: one has no patient, the other has a patient and type '9'.
INSTANTIATE_TEST_SUITE_P(Casos, ValidadeNoFechamento,
                         ::testing::Values(CasoValidade{"PatientYesterday", true, "1", -1, true},
                                           CasoValidade{"PatientToday", true, "1", 0, false},
                                           CasoValidade{"CostCentreYesterday", false, "1", -1, false},
                                           CasoValidade{"AdjustmentSkipsChecks", true, "9", -1, false}),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST_F(Fechamento, BarcodeLockAsksExceptForEmergencies)
{
    exec("zelva", "UPDATE ESTOQUE SET TRAVACODBARRA = 'S' WHERE ESTOQUE = 1");
    // Both exits leave the same locked stock and differ in the plan: 1 here, 2 for the emergency.
    // Answering No to the question aborts the first, while the second closes with no new answer
    // supplied.
    const qint64 amb = criaSaida({.atendimento = paciente(1)});
    a.prompter.answers = {Prompter::mrNo};
    EXPECT_THROW(fecha(amb), SilentAbort);
    EXPECT_NE(impresso(amb), "S");
    EXPECT_TRUE(a.prompter.shown.at(0).text.startsWith("impossível impressão"));

    const qint64 emerg = criaSaida({.atendimento = paciente(2)});
    a.prompter.shown.clear();
    ASSERT_DB(fecha(emerg));
    EXPECT_EQ(impresso(emerg), "S");
}

// The OPME surcharge by the insurer's band, or its own orthosis percentage without a band;
// prices sit on the band limits, where a binary fraction would tip the comparison. The bill
// line carries the charge in cents.
struct CasoMargemOpme {
    // The cases named Own use fromConvenio 1 and those named Other use 2, each with its own set of
    // limits. Purchase price and expected charge are text, so no binary fraction enters the test
    // data.
    const char *nome;
    const char *faixa;
    int fromConvenio;
    const char *ortProt; // SQL literal
    const char *ultimaCompra;
    const char *cobrado;
};

class MargemOpme : public Fechamento, public ::testing::WithParamInterface<CasoMargemOpme> {};

TEST_P(MargemOpme, ChargesTheLastPurchasePlusTheBandsPercentage)
{
    const CasoMargemOpme &c = GetParam();
    exec("fatura", QStringLiteral("UPDATE CONVENIO SET FAIXAOPME = '%1', FROMCONVENIO = %2, ORTPROT = %3 WHERE CONVENIO = %4")
                       .arg(QString::fromLatin1(c.faixa))
                       .arg(c.fromConvenio)
                       .arg(QString::fromLatin1(c.ortProt))
                       .arg(convenio));
    compraOpme(QString::fromLatin1(c.ultimaCompra));
    const qint64 at = paciente(3, 1);
    ASSERT_DB(fecha(criaSaida({.atendimento = at, .tratamento = 1})));
    // The amount is read as text and compared digit for digit, which would expose a stray fraction
    // of a cent that a floating point comparison lets pass.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT CAST(VALOR AS VARCHAR(30)) FROM INTER32 WHERE CODIGOINT = %1").arg(at))
                  .toString(),
              QString::fromLatin1(c.cobrado));
}

// A limit belongs to the lower band: 5000 x 1.18 = 5900, but 5000.01 x 1.13 = 5650.0113, billed as
// 5650.01. The column shows four decimals, hence "5650.0100". Without a band the insurer's ORTPROT
// applies, 0.7 x 1.125 = 0.7875, billed as 0.79, and with neither the purchase price is charged
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Casos, MargemOpme,
    ::testing::Values(CasoMargemOpme{"Own5000At18", "S", 1, "NULL", "5000", "5900.0000"},
                      CasoMargemOpme{"Own5000_01At13", "S", 1, "NULL", "5000.01", "5650.0100"},
                      CasoMargemOpme{"Own15000_01At8", "S", 1, "NULL", "15000.01", "16200.0100"},
                      CasoMargemOpme{"Other1000At34", "S", 2, "NULL", "1000", "1340.0000"},
                      CasoMargemOpme{"Other1000_01At28", "S", 2, "NULL", "1000.01", "1280.0100"},
                      CasoMargemOpme{"Other10000At24", "S", 2, "NULL", "10000", "12400.0000"},
                      CasoMargemOpme{"Other10000_01At16", "S", 2, "NULL", "10000.01", "11600.0100"},
                      CasoMargemOpme{"NoBandOrthosisPercentage", "N", 1, "12.5", "0.7", "0.7900"},
                      CasoMargemOpme{"NoBandNoPercentage", "N", 1, "NULL", "0.7", "0.7000"}),
    [](const auto &i) { return std::string(i.param.nome); });

// An outpatient line whose total reaches the insurer's warning amount tells the user to call
// the insurer; the comparison is on the line's exact total in cents.
struct CasoAvisoConvenio {
    const char *nome;
    const char *mmAviso; // SQL literal
    double preco;
    int quantidade;
    bool avisa;
};

class AvisoConvenio : public Fechamento, public ::testing::WithParamInterface<CasoAvisoConvenio> {};

// The warning only informs: the line is billed and the closing completes whether or not it
// appears, so the CPS3 count is 1 in both outcomes.
TEST_P(AvisoConvenio, WarnsWhenTheLineTotalReachesTheInsurersAmount)
{
    const CasoAvisoConvenio &c = GetParam();
    item(prod, c.preco);
    exec("fatura", QStringLiteral("UPDATE CONVENIO SET MMAVISO = %1 WHERE CONVENIO = %2")
                       .arg(QString::fromLatin1(c.mmAviso))
                       .arg(convenio));
    const qint64 at = paciente(1);
    const qint64 cod = criaSaida({.atendimento = at});
    exec("zelva", QStringLiteral("UPDATE SAIDA2 SET QUANTIDADE = %1 WHERE CODSAIDA = %2").arg(c.quantidade).arg(cod));
    ASSERT_DB(fecha(cod));
    EXPECT_EQ(contaConta("CPS3", at), 1);
    EXPECT_EQ(a.prompter.texts().contains(
                  QStringLiteral("Mat/Med com valor acima do normal. Favor entrar em contato com o convênio")),
              c.avisa);
}

// In binary floating point 0.7 x 3 comes out slightly below 2.1, so a comparison of doubles would
// miss the first case. In cents it is 210 against 210 and warns, while 2.11 does not. A NULL or
// zero amount switches the warning off.
INSTANTIATE_TEST_SUITE_P(Casos, AvisoConvenio,
                         ::testing::Values(CasoAvisoConvenio{"ExactlyTheAmount", "2.10", 0.7, 3, true},
                                           CasoAvisoConvenio{"OneCentBelow", "2.11", 0.7, 3, false},
                                           CasoAvisoConvenio{"Above", "10", 5, 3, true},
                                           CasoAvisoConvenio{"NoAmountSet", "NULL", 5, 3, false},
                                           CasoAvisoConvenio{"ZeroAmount", "0", 5, 3, false}),
                         [](const auto &i) { return std::string(i.param.nome); });

} // namespace

TEST_F(Fechamento, WithTheUnitByWardAndBySpecialtyTheAttendancesRulesFindTheOutpatientLinesUnit)
{
    item(prod, 5);
    const qint64 at = paciente(1);
    // The unit can be found along one path: attendance, specialty '77', business unit 2. No other
    // row set up in this test mentions unit 2.
    exec("fatura", "INSERT INTO ESPECIALIDADE (CODESP, NOME, UNIDADENEGOCIO) VALUES ('77', 'CLINICA', 2)");
    exec("fatura", QStringLiteral("UPDATE CPS1 SET ESPECIALIDADE = '77' WHERE CODIGOCPS = %1").arg(at));
    const qint64 cod = criaSaida({.atendimento = at});
    TCad_Saida &s = abre();
    s.ImprimeNota = [](qint64, bool, bool) {};
    s.Config.UnidNegALA = QStringLiteral("S");
    s.Config.UNEspecialidadeTratamento = QStringLiteral("S");
    // Emptying the screen's unit first means the 2 found afterwards, both on the bill line and in
    // the screen, was worked out during this closing.
    s.UnidadeNegocio.clear();
    ASSERT_DB(fecha(cod));
    ASSERT_EQ(contaConta("CPS3", at), 1);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT UNIDADENEGOCIO FROM CPS3 WHERE CODIGOCPS = %1").arg(at)).toInt(), 2);
    EXPECT_EQ(s.UnidadeNegocio, QStringLiteral("2"));
}

TEST_F(Fechamento, InpatientLineTakesTheBusinessUnitOfThePatientsBedFromTheCensus)
{
    const qint64 at = paciente(3, 1);
    // Bed 2 of the demo ward 1, free until now.
    exec("fatura", "UPDATE LEITOS SET UNIDADENEGOCIO = 5 WHERE LEITO = 2");
    // The census row puts the patient in that bed since yesterday at 08:00, before the exit. Day
    // and time are separate columns; the 1899-12-30 in HORA is just the zero date that carries a
    // time of day.
    exec("fatura", QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA) "
                                  "VALUES (0, %1, 1, 2, CURRENT_DATE - 1, CAST('1899-12-30 08:00:00' AS TIMESTAMP))")
                       .arg(at));
    const qint64 cod = criaSaida({.atendimento = at, .tratamento = 1});
    // The ward setting is stored as a company parameter and also set in the screen's Config below.
    // The specialty setting is 'N' here, unlike in the test above, which leaves the bed as the
    // source of the unit.
    a.parametroEmpresa(QStringLiteral("UnidNegALA"), QStringLiteral("S"));
    TCad_Saida &s = abre();
    s.ImprimeNota = [](qint64, bool, bool) {};
    s.Config.UnidNegALA = QStringLiteral("S");
    s.Config.UNEspecialidadeTratamento = QStringLiteral("N");
    ASSERT_DB(fecha(cod));
    ASSERT_EQ(contaConta("INTER32", at), 1);
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT UNIDADENEGOCIO FROM INTER32 WHERE CODIGOINT = %1").arg(at)).toInt(), 5);
}
