// Operations on whole kits: the copy and what it leaves out, the move to another code with all
// its rows in one transaction, the check with its questions and report, the spreading of an
// insurer row, and a new insurer given its rows in every kit.

#include "PacoteAmbiente.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

namespace {

// Runs the form's commands on whole kits and compares the database before and after. A test builds
// a kit by SQL, opens the form on it where the command needs a current kit, queues replies in
// a.prompter.answers and a.prompter.inputs, and then calls the click method. The replies have to
// be queued before the click, because the questions are asked while it runs. The messages and the
// rows left in the tables tell whether the operation went through, was refused or was undone.
class TCad_PacoteOperacoesTest : public PacoteAmbiente {
protected:
    // A kit with two materials (7 twice, 9 once, with a charge flag and a batch), a per-
    // professional row, an extra row, a diluent and a barcode unit.
    qint64 kitCompleto()
    {
        const qint64 kit = criaPacote("KIT ORIGEM");
        const QString k = QString::number(kit);
        // GRUPO and ORAL are filled so that the copy test can tell they were left behind.
        executa(a.dbs.fatura(), "UPDATE PACOTE1 SET CODIGOAMB = '40101010', GRUPO = 'Cirurgia', ORAL = 'S' WHERE PACOTE = " + k);
        executa(a.dbs.fatura(), "INSERT INTO PACOTE2 (PACOTE, CODIGO, QUANTIDADE, COBRAR, LOTE) VALUES (" + k + ", 7, 2, 'N', 'L1')");
        executa(a.dbs.fatura(), "INSERT INTO PACOTE2 (PACOTE, CODIGO, QUANTIDADE) VALUES (" + k + ", 9, 1)");
        executa(a.dbs.fatura(), "INSERT INTO PACOTE6 (PACOTE, TIPO, CODIGOMM, A_MEDICOS, QUANTIDADE) VALUES (" + k + ", 'A', 7, 1, 1)");
        executa(a.dbs.fatura(), "INSERT INTO PACOTEEXTRA (PACOTE, CONVENIO, CODIGOMM, USER1, DATA1) VALUES (" + k + ", 1, 9, 1, CURRENT_TIMESTAMP)");
        executa(a.dbs.fatura(), "INSERT INTO PACOTE_DILUENTE (PACOTE, CODIGO) VALUES (" + k + ", 9)");
        executa(a.dbs.fatura(), "INSERT INTO PACOTEBARRA (PACOTE, STATUS) VALUES (" + k + ", 'Ativado')");
        return kit;
    }
    // Adds up the kit's rows in its child tables, without the PACOTE1 header. kitCompleto inserts
    // six: two materials and one each of professional, extra, diluent and barcode. Comparing
    // totals for the old and the new code shows whether a move lost or left anything.
    int linhasDoKit(qint64 kit)
    {
        int n = 0;
        for (const char *t : {"PACOTE2", "PACOTE3", "PACOTE4", "PACOTE5", "PACOTE6", "PACOTEEXTRA", "PACOTE_DILUENTE", "PACOTEBARRA"})
            n += conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PACOTE = %2").arg(QLatin1String(t)).arg(kit));
        return n;
    }
    // An increment of 0 reads the generator without advancing it; RDB$DATABASE serves as a table
    // of one row.
    qint64 gerador() { return le(a.dbs.fatura(), "SELECT GEN_ID(GEN_PACOTE1, 0) FROM RDB$DATABASE").toLongLong(); }
};

TEST_F(TCad_PacoteOperacoesTest, ACopyIsTheNewestKitWithOnlyTheNamedColumnsAndDropsRowsItsChecksRefuse)
{
    const qint64 origem = kitCompleto();
    const QString k = QString::number(origem);
    // A code that PARTICULAR's tables do have, with quantity 2, so one insurer row survives the
    // copy beside the one that is refused.
    executa(a.dbs.fatura(), "INSERT INTO PACOTE3 (PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) "
                      "SELECT " + k + ", 1, A_CODAMB, CODIGOSERV, 2 FROM SERVICOS WHERE A_CODAMB = '60000775'");
    // A code PARTICULAR's tables lack.
    executa(a.dbs.fatura(), "INSERT INTO PACOTE3 (PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) VALUES (" + k + ", 1, '31000000', 1, 1)");
    TCad_Pacote &t = abre();
    ASSERT_TRUE(t.MostraPacote(origem));
    // This Yes answers "Copiar Pacote?". The refused row shows its message and the copy carries on
    // to the end.
    a.prompter.answers = {Prompter::mrYes};
    t.CopiarRegistroClick();
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Copiar Pacote?", QStringLiteral("Procedimento/Taxa 31000000 não Cadastrado para o Convênio PARTICULAR!"),
                                               "Copia Executada com Sucesso"}));
    // After the copy the form stands on the new kit, not on the source.
    const qint64 copia = t.PacoteAtual();
    EXPECT_EQ(copia, le(a.dbs.fatura(), "SELECT MAX(PACOTE) FROM PACOTE1").toLongLong());
    const QString c = QString::number(copia);
    // COALESCE is needed because joining text with a null makes the whole result null. The "-" for
    // GRUPO and ORAL shows that "Cirurgia" and "S" were not carried over.
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT NOME || '|' || CODIGOAMB || '|' || ATIVO || '|' || COALESCE(GRUPO, '-') || '|' || COALESCE(ORAL, '-') "
                           "FROM PACOTE1 WHERE PACOTE = " + c)
                  .toString(),
              "KIT ORIGEM|40101010|S|-|-");
    // Each row reads as code, quantity, charge flag and batch. Item 7 had flag N and batch L1 in
    // the source, so "7x2:--" shows that the quantity was copied and those two were not.
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT LIST(CODIGO || 'x' || QUANTIDADE || ':' || COALESCE(COBRAR, '-') || COALESCE(LOTE, '-'), ' ') "
                           "FROM (SELECT * FROM PACOTE2 WHERE PACOTE = " + c + " ORDER BY CODIGO)")
                  .toString(),
              "7x2:-- 9x1:--");
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT LIST(CODIGOAMB || 'x' || QUANTIDADE) FROM PACOTE3 WHERE PACOTE = " + c).toString(), "60000775x2");
    for (const char *tabela : {"PACOTE6", "PACOTEEXTRA", "PACOTE_DILUENTE", "PACOTEBARRA"})
        EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PACOTE = %2").arg(QLatin1String(tabela), c)), 0) << tabela;
}

TEST_F(TCad_PacoteOperacoesTest, AMoveCarriesEveryRowOfTheKitAndNeverLowersTheGenerator)
{
    const qint64 kit = kitCompleto();
    // The reference total for the moves below; a refused move must leave it under the old code and
    // a successful one must bring it to the new code.
    const int linhas = linhasDoKit(kit);
    TCad_Pacote &t = abre();
    ASSERT_TRUE(t.MostraPacote(kit));

    // Onto an existing code: refused, nothing changes.
    a.prompter.answers = {Prompter::mrYes};
    a.prompter.inputs = {QStringLiteral("2")};
    // The confirmation was Yes, so it is the taken code 2 that stops the move.
    EXPECT_THROW(t.MudarCodigoClick(), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), "Não posso modificar Codigo de Pacote\rJá existe outro pacote com o mesmo codigo");
    a.prompter.answers = {Prompter::mrYes};
    // Input that is not a plain number is refused as well, and the count after it shows that no
    // row was moved.
    a.prompter.inputs = {QStringLiteral("1 or 1=1")};
    EXPECT_THROW(t.MudarCodigoClick(), SilentAbort);
    EXPECT_EQ(linhasDoKit(kit), linhas);

    // To a free code far above: every row follows; the generator follows the highest code.
    a.prompter.answers = {Prompter::mrYes};
    a.prompter.inputs = {QStringLiteral("700")};
    t.MudarCodigoClick();
    EXPECT_EQ(t.PacoteAtual(), 700);
    // The header must leave the old code too; linhasDoKit does not count it.
    EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM PACOTE1 WHERE PACOTE = %1").arg(kit)), 0);
    EXPECT_EQ(linhasDoKit(kit), 0);
    EXPECT_EQ(linhasDoKit(700), linhas);
    EXPECT_EQ(gerador(), 700);

    // Back to a lower free code: the generator stays, so code 700 is never handed out again.
    a.prompter.answers = {Prompter::mrYes};
    a.prompter.inputs = {QStringLiteral("600")};
    t.MudarCodigoClick();
    EXPECT_EQ(linhasDoKit(600), linhas);
    EXPECT_EQ(gerador(), 700);
    // The next kit continues from the generator at 700, not from the highest code in use, which is
    // now 600.
    EXPECT_EQ(criaPacote("NOVO"), 701);
}

TEST_F(TCad_PacoteOperacoesTest, AMoveThatFailsMidwayOrOfAKitInUseLeavesTheKitAsItWas)
{
    const qint64 kit = kitCompleto();
    const int linhas = linhasDoKit(kit);
    // The trigger below raises this exception on any update of a diluent row, so the move breaks
    // after it has begun.
    executa(a.dbs.fatura(), "CREATE EXCEPTION TESTE_FALHA 'falha no meio'");
    executa(a.dbs.fatura(), "CREATE TRIGGER TESTE_DILUENTE FOR PACOTE_DILUENTE BEFORE UPDATE AS BEGIN EXCEPTION TESTE_FALHA; END");
    TCad_Pacote &t = abre();
    ASSERT_TRUE(t.MostraPacote(kit));
    a.prompter.answers = {Prompter::mrYes};
    a.prompter.inputs = {QStringLiteral("800")};
    // A database failure comes out as DbError, unlike the refusals, which end in SilentAbort.
    EXPECT_THROW(t.MudarCodigoClick(), DbError);
    // The form must stay on the old code too, or it would point to a kit that was never created.
    EXPECT_EQ(t.PacoteAtual(), kit);
    EXPECT_EQ(linhasDoKit(kit), linhas);
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE1 WHERE PACOTE = 800"), 0);
    // Removed so that the second attempt can be stopped only by the stock exit.
    executa(a.dbs.fatura(), "DROP TRIGGER TESTE_DILUENTE");

    // A kit a stock exit uses keeps its code.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA3 (CODSAIDA, KIT, QUANTIDADE) SELECT FIRST 1 CODSAIDA, %1, 1 FROM SAIDA1").arg(kit));
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrYes};
    a.prompter.inputs = {QStringLiteral("800")};
    EXPECT_THROW(t.MudarCodigoClick(), SilentAbort);
    // The text carries the number of exit rows that use the kit, which is the single one inserted
    // above.
    EXPECT_EQ(a.prompter.texts().last(), "Não posso modificar Codigo de Pacote\rItem encontra-se lançado em 1 item de saída do estoque");
    EXPECT_EQ(linhasDoKit(kit), linhas);
}

TEST_F(TCad_PacoteOperacoesTest, TheCheckAsksAboutEachUnknownRowEvenAfterADeletionAndReportsInOrder)
{
    const qint64 kit = criaPacote("KIT VERIFICADO");
    const QString k = QString::number(kit);
    // Two unknown codes in a row: deleting the first moves the second into its place, where a walk
    // that steps on regardless would pass over it.
    for (const char *codigo : {"31000001", "31000002"})
        executa(a.dbs.fatura(), "INSERT INTO PACOTE3 (PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) VALUES (" + k + ", 1, '"
                              + QLatin1String(codigo) + "', 1, 1)");
    // This procedure has no relation row in TABHONREL yet, which is what the first question is
    // about.
    executa(a.dbs.fatura(), "INSERT INTO PACOTE5 (PACOTE, A_CODAMB, CODIGOAMB, QUANTIDADE) VALUES (" + k + ", '40202020', 1, 1)");
    const qint64 semPreco = criaItem("ITEM SEM PRECO");
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (PACOTE, CODIGO, QUANTIDADE) VALUES (%1, %2, 1)").arg(kit).arg(semPreco));
    TCad_Pacote &t = abre();
    ASSERT_TRUE(t.MostraPacote(kit));
    // In the order of the questions: do not add 40202020 to the relation, delete 31000001, keep
    // 31000002.
    a.prompter.answers = {Prompter::mrNo, Prompter::mrYes, Prompter::mrNo};
    t.VerificarClick();
    const QStringList textos = a.prompter.texts();
    // ASSERT, because the lines below index the four texts.
    ASSERT_EQ(textos.size(), 4);
    EXPECT_EQ(textos[0], QStringLiteral("40202020-Procedimento não Cadastrado em Ref. de Tabelas \rDeseja incluir na referencia de Tabelas ?"));
    EXPECT_EQ(textos[1], QStringLiteral("31000001-Procedimento/Taxa não Cadastrado!-1\rDeseja Excluir do Pacote?"));
    EXPECT_EQ(textos[2], QStringLiteral("31000002-Procedimento/Taxa não Cadastrado!-1\rDeseja Excluir do Pacote?"))
        << "the row after the deleted one is still asked about";
    // The report lists procedures first, then insurer rows, then items without a price. A row is
    // reported whichever way its question was answered, with wording that tells a deleted row from
    // a kept one.
    EXPECT_EQ(textos[3], QStringLiteral("Erros Ocorreram!\r40202020 Proc. não s/ ref. de Tabelas! \r31000001 Proc./Taxa Excluido! 1\r"
                                        "31000002 Proc./Taxa não Encontrado! 1\r%1-ITEM SEM PRECO\r")
                             .arg(semPreco));
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT LIST(CODIGOAMB) FROM PACOTE3 WHERE PACOTE = " + k).toString(), "31000002");

    // The fee-code relation row added on Yes is committed at once.
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrYes};
    // Clears the insurer rows and, next, the materials, so the procedure is the one thing left to
    // check.
    executa(a.dbs.fatura(), "DELETE FROM PACOTE3 WHERE PACOTE = " + k);
    executa(a.dbs.fatura(), "DELETE FROM PACOTE2 WHERE PACOTE = " + k);
    t.VerificarClick();
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM TABHONREL WHERE CBHPM04 = '40202020'"), 1);
    // Adding the relation still brings up the error heading, but with no line beneath it.
    EXPECT_EQ(a.prompter.texts().last(), "Erros Ocorreram!\r");
    a.prompter.shown.clear();
    // No answer is queued this time: the relation now exists, so the check has nothing to ask.
    t.VerificarClick();
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Avaliação Concluida com Exito")});
}

TEST_F(TCad_PacoteOperacoesTest, TheCheckTellsADeactivatedServiceAndTakesTheTwoExemptCodesAsPriced)
{
    const qint64 kit = criaPacote("KIT SERVICOS");
    const QString k = QString::number(kit);
    // The service exists and has a value, with CH at 10, so its inactive flag is the only reason
    // for it to be reported.
    executa(a.dbs.fatura(), "INSERT INTO SERVICOS (CODIGOSERV, A_TIPO, TABELA, A_CODAMB, A_NOME, CH, CO, A_FILME, ATIVO) "
                      "VALUES (0, 'H', 1, '31000003', 'DESATIVADO', 10, 0, 0, 'N')");
    // No value in the fee table: a code that is not exempt is looked for in the tax table.
    executa(a.dbs.fatura(), "INSERT INTO SERVICOS (CODIGOSERV, A_TIPO, TABELA, A_CODAMB, A_NOME, CH, CO, A_FILME, ATIVO) "
                      "VALUES (0, 'H', 1, '00010103', 'ISENTO', 0, 0, 0, 'S')");
    // Same zero values as the exempt code, so the code itself is what makes the difference. This
    // one is not in the tax table either and ends up as not found.
    executa(a.dbs.fatura(), "INSERT INTO SERVICOS (CODIGOSERV, A_TIPO, TABELA, A_CODAMB, A_NOME, CH, CO, A_FILME, ATIVO) "
                      "VALUES (0, 'H', 1, '31000004', 'SEM VALOR', 0, 0, 0, 'S')");
    for (const char *codigo : {"31000003", "00010103", "31000004"})
        executa(a.dbs.fatura(), "INSERT INTO PACOTE3 (PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) VALUES (" + k + ", 1, '"
                              + QLatin1String(codigo) + "', 1, 1)");
    TCad_Pacote &t = abre();
    ASSERT_TRUE(t.MostraPacote(kit));
    // Two answers for three rows, since the exempt code raises no question. Cancel keeps the row
    // just as No does.
    a.prompter.answers = {Prompter::mrNo, Prompter::mrCancel};
    t.VerificarClick();
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{QStringLiteral("31000003-Procedimento/Taxa desativado para o convênio!-1\rDeseja Excluir do Pacote?"),
                           QStringLiteral("31000004-Procedimento/Taxa não Cadastrado!-1\rDeseja Excluir do Pacote?"),
                           QStringLiteral("Erros Ocorreram!\r31000003 Proc./Taxa não esta Ativado p/ cobrança! conv. 1\r"
                                          "31000004 Proc./Taxa não Encontrado! 1\r")}));
    // Neither reply deleted anything, so the three rows remain.
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE3 WHERE PACOTE = " + k), 3);
}

TEST_F(TCad_PacoteOperacoesTest, AnInsurerRowIsSpreadToEveryInsurerLackingItOrToOne)
{
    const qint64 kit = criaPacote("KIT CONVENIOS");
    const QString k = QString::number(kit);
    executa(a.dbs.fatura(), "INSERT INTO PACOTE3 (PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE) "
                      "SELECT " + k + ", 1, A_CODAMB, CODIGOSERV, 3 FROM SERVICOS WHERE A_CODAMB = '60000775'");
    // Insurers with LIBERADO at 'N' are the ones expected to hold the row once it is spread to
    // all.
    const int abertos = conta(a.dbs.fatura(), "SELECT COUNT(*) FROM CONVENIO WHERE LIBERADO = 'N'");
    TCad_Pacote &t = abre();
    ASSERT_TRUE(t.MostraPacote(kit));

    a.prompter.inputs = {QStringLiteral("3")};
    t.DuplicarConveniosClick();
    // The inner query fixes the order before LIST joins the rows. "3x3" is insurer 3 with the
    // quantity 3 taken from the original row.
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT LIST(CONVENIO || 'x' || QUANTIDADE) FROM (SELECT * FROM PACOTE3 WHERE PACOTE = " + k + " ORDER BY CONVENIO)")
                  .toString(),
              "1x3,3x3");
    a.prompter.inputs = {QStringLiteral("todos")};
    // The row to be spread is the current one, so the list is put back on insurer 1 first.
    ASSERT_TRUE(t.Convenios.ds.locate("CONVENIO", 1));
    t.DuplicarConveniosClick();
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE3 WHERE PACOTE = " + k), abertos);
    // With the row total equal as well, this shows one row per insurer: insurers 1 and 3, which
    // already had it, were not given a second.
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(DISTINCT CONVENIO) FROM PACOTE3 WHERE PACOTE = " + k), abertos);

    // Copying all of them to one insurer adds them again, even where it has them.
    a.prompter.inputs = {QStringLiteral("3")};
    a.prompter.answers = {Prompter::mrYes};
    t.CopiarParaConvenioClick();
    // One row from the spreading and one added by this copy, which does not look at what the
    // insurer already has.
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE3 WHERE PACOTE = " + k + " AND CONVENIO = 3"), 2);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Desejar copiar os procedimentos: \rPara o Convênio de Código: 3"));
}

TEST_F(TCad_PacoteOperacoesTest, ANewInsurerReceivesItsRowsInEveryKitAndAnUnknownOneIsRefused)
{
    // Gives insurer 1 two rows with quantity 2 and COBRAR 'P', values that can be recognised later
    // in the new insurer's rows.
    executa(a.dbs.fatura(), "INSERT INTO PACOTE3 (PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE, COBRAR) "
                      "SELECT 1, 1, A_CODAMB, CODIGOSERV, 2, 'P' FROM SERVICOS WHERE A_CODAMB IN ('60000775', '10101039')");
    // Fee table 1 and tax table 2 are where the two codes are found, so both rows can be accepted
    // for the new insurer.
    executa(a.dbs.fatura(), "INSERT INTO CONVENIO (A_NOME, LIBERADO, FROMCONVENIO, TABHON, TABCBHPM, TABTAXA) VALUES ('NOVO PLANO', 'N', 0, 1, 0, 2)");
    // The insert names no key, so the new insurer is taken to be the highest code.
    const QString novo = le(a.dbs.fatura(), "SELECT MAX(CONVENIO) FROM CONVENIO").toString();
    // No kit is chosen on the form, because this command works across kits and not on the current
    // one.
    TCad_Pacote &t = abre();
    a.prompter.inputs = {QStringLiteral("9999")};
    // An unknown insurer stops the command with one message, before any row is added.
    EXPECT_THROW(t.InserirConvenioClick(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Convênio não Cadastrado")});

    a.prompter.inputs = {novo};
    t.InserirConvenioClick();
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Convênio inserido com sucesso"));
    // The order comes from the inner query, so the text is stable: 10101039 before 60000775, both
    // with the quantity and charge flag of insurer 1's rows.
    EXPECT_EQ(le(a.dbs.fatura(), "SELECT LIST(CODIGOAMB || 'x' || QUANTIDADE || COBRAR, ' ') FROM (SELECT * FROM PACOTE3 WHERE PACOTE = 1 AND "
                           "CONVENIO = " + novo + " ORDER BY CODIGOAMB)")
                  .toString(),
              "10101039x2P 60000775x2P");
    // Running the command again for the same insurer must skip the rows it already has, so the
    // count stays at two.
    a.prompter.inputs = {novo};
    t.InserirConvenioClick();
    EXPECT_EQ(conta(a.dbs.fatura(), "SELECT COUNT(*) FROM PACOTE3 WHERE PACOTE = 1 AND CONVENIO = " + novo), 2) << "nothing twice";
}

} // namespace
