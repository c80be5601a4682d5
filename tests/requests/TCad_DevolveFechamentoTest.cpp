// Closing a return note: printing, the returned units taken off the inpatient (INTER32) or
// outpatient (CPS3) bill, each line once whatever happens between closings, and the marking.

#include "AmbienteDevolucao.h"

#include "base/SilentAbort.h"
#include "support/OutraEstacaoNoBanco.h"

#include <optional>

#include <vector>

// Notes here are closed without any exit written by saida(), so SetUp turns off the two exit
// parameters that the base fixture sets to "S". It also sets IMPORTAFAR to "S", without which a
// closing leaves the bill alone.
class TCad_DevolveFechamentoTest : public AmbienteDevolucao {
protected:
    void SetUp() override
    {
        AmbienteDevolucao::SetUp();
        a.parametroEmpresa(QStringLiteral("checasaida"), QStringLiteral("N"));
        a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
        a.parametroEmpresa(QStringLiteral("contadatadevolve"), QString());
        importaFar(QStringLiteral("S"));
    }

    // The update has no WHERE, so it applies to every company row and stays in force until the
    // next call.
    void importaFar(const QString &valor)
    {
        executa(a.dbs.fatura(), QStringLiteral("UPDATE EMPRESAS SET IMPORTAFAR = :V"), {{QStringLiteral("V"), valor}});
    }

    // An inpatient bill row of `q` units of `p`, posted `diasAtras` days ago.
    qint64 internado(qint64 atend, int trat, qint64 p, int q, int diasAtras)
    {
        // The posting day is what tells newer rows from older ones, as the hour is the same for
        // all of them. The returned key lets a test change this very row.
        return le(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, TRATAMENTO, A_DATA, A_HORA, CODIGOMM, QUANTIDADE, "
                                 "VALOR) VALUES (0, :A, :T, :D, :H, :P, :Q, 10) RETURNING INTER3NO"),
                  {{QStringLiteral("A"), atend}, {QStringLiteral("T"), trat},
                   {QStringLiteral("D"), QDate::currentDate().addDays(-diasAtras)},
                   {QStringLiteral("H"), QDateTime(QDate(1899, 12, 30), QTime(10, 0))}, {QStringLiteral("P"), p},
                   {QStringLiteral("Q"), q}})
            .toLongLong();
    }

    // All rows get today's date, so only the growing INDICE shows which is newer. TOTAL starts as
    // quantity times 2.5, for example 10 for four units.
    qint64 ambulatorial(qint64 atend, qint64 p, int q)
    {
        return le(a.dbs.fatura(), QStringLiteral("INSERT INTO CPS3 (INDICE, CODIGOCPS, CODIGOMM, DATA, QUANTIDADE, UNITARIO, TOTAL) "
                                 "VALUES (0, :A, :P, CURRENT_DATE, :Q, 2.5, :Q * 2.5) RETURNING INDICE"),
                  {{QStringLiteral("A"), atend}, {QStringLiteral("P"), p}, {QStringLiteral("Q"), q}})
            .toLongLong();
    }

    // Table and column names cannot be SQL parameters, so they are put into the text with arg(),
    // while the values stay bound. When no rows are left the sum is 0 and not null, so a bill that
    // was emptied can be compared like any other.
    double billSum(const QString &tabela, const QString &atendCol, qint64 atend, qint64 p)
    {
        return le(a.dbs.fatura(), QStringLiteral("SELECT CAST(COALESCE(SUM(QUANTIDADE), 0) AS DOUBLE PRECISION) FROM %1 WHERE %2 = :A AND "
                                 "CODIGOMM = :P")
                      .arg(tabela, atendCol),
                  {{QStringLiteral("A"), atend}, {QStringLiteral("P"), p}})
            .toDouble();
    }
    double internadoSoma(qint64 atend, qint64 p) { return billSum(QStringLiteral("INTER32"), QStringLiteral("CODIGOINT"), atend, p); }

    // A note of the attendance with one line per (product, quantity).
    qint64 nota(qint64 atend, int trat, const std::vector<std::pair<qint64, double>> &linhas)
    {
        // The header is stored without lines first, because criaNota() can add lines of `produto`
        // alone and these notes may mix products. Insertion order matters to the tests that stop a
        // closing at its first or second line.
        NovaNota n;
        n.atendimento = atend;
        n.tratamento = trat;
        const qint64 numero = criaNota(n);
        for (const auto &[p, q] : linhas)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR, USER1) "
                                   "VALUES (0, :N, :P, :Q, '1', 1, 1)"),
                    {{QStringLiteral("N"), numero}, {QStringLiteral("P"), p}, {QStringLiteral("Q"), q}});
        return numero;
    }

    // Uses the open object if there is one, so callbacks that a test has set on it stay in place,
    // and opens a new one otherwise. MostraNota() reads the note again each time, so a change made
    // directly in the database is seen. A failed ASSERT here leaves just this helper, and the
    // calling test goes on.
    void fecha(qint64 numero)
    {
        TCad_Devolve &n = d ? *d : abre();
        ASSERT_TRUE(n.MostraNota(numero));
        n.Fechar();
    }

    // A null mark comes back as an empty string, so comparing with "S" also works for a note never
    // marked. trimmed() drops any padding the column adds.
    QString impresso(qint64 numero)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT IMPRESSO FROM DEV1 WHERE NUMERO = :N"),
                  {{QStringLiteral("N"), numero}})
            .toString()
            .trimmed();
    }

    // Counts by the start of the text because the rest of the message changes with the product.
    // The result covers all that was shown since the list was last cleared.
    int avisos(const QString &inicio)
    {
        int n = 0;
        for (const auto &b : a.prompter.shown)
            n += b.text.startsWith(inicio) ? 1 : 0;
        return n;
    }
};

// The note returns 5 units each time. Against rows of 4 and then 2, the newer 2 goes whole and the
// missing 3 come off the 4, leaving 1. Against a single 3 the row goes and 2 units find no place,
// which is what raises the warning.
TEST_F(TCad_DevolveFechamentoTest, InpatientWalkTakesTheNewestRowsFirst)
{
    struct Caso {
        const char *nome;
        std::vector<int> linhas; // oldest first
        std::vector<int> ficam;  // what is left, oldest first
        bool aviso;
    };
    const Caso casos[] = {
        {"2 newest and 4", {4, 2}, {1}, false},
        {"3 and 2", {3, 2}, {}, false},
        {"a single 3", {3}, {}, true},
        {"a single 9", {9}, {4}, false},
    };
    for (const Caso &c : casos) {
        const qint64 atend = novoAtendimento(3);
        // Counts down while the rows go in, so the first is the oldest: with two rows they are
        // posted two days ago and yesterday.
        int dias = int(c.linhas.size());
        for (int q : c.linhas)
            internado(atend, 7, produto, q, dias--);
        // Cleared for each case, otherwise a warning from the case before would be counted again.
        a.prompter.shown.clear();
        fecha(nota(atend, 7, {{produto, 5}}));
        std::vector<int> ficam;
        // Reads through a transaction of its own, opened after the closing, so it shows what was
        // committed to the bill.
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT QUANTIDADE FROM INTER32 WHERE CODIGOINT = :A ORDER BY A_DATA"));
        q.setParam(QStringLiteral("A"), atend);
        for (q.open(); !q.eof(); q.next())
            ficam.push_back(q.value(0).toInt());
        EXPECT_EQ(ficam, c.ficam) << c.nome;
        EXPECT_EQ(avisos(QStringLiteral("Atenção item: ")) == 1, c.aviso) << c.nome;
        if (c.aviso) {
            EXPECT_EQ(a.prompter.shown.back().text,
                      QStringLiteral("Atenção item: ") + QString::number(produto) + QStringLiteral(" não pode ser do paciente"));
        }
    }
}

// A stock that counts tenths returns tenths, and a bill that keeps them must lose exactly what
// was returned: 0,3 against rows of 0,1 and 0,2 takes both rows off, leaving no sliver behind,
// and a part of a row leaves exactly the rest.
TEST_F(TCad_DevolveFechamentoTest, DecimalReturnsTakeExactlyTheirQuantityOffTheBill)
{
    // Both sides must hold fractions: the stock through its CASADECIMAL setting, and the two bill
    // tables through columns altered to four decimal places.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET CASADECIMAL = '4' WHERE ESTOQUE = 1"), {});
    for (const char *tabela : {"INTER32", "CPS3"})
        executa(a.dbs.fatura(), QStringLiteral("ALTER TABLE %1 ALTER QUANTIDADE TYPE NUMERIC(18,4)").arg(QLatin1String(tabela)), {});
    struct Caso {
        const char *nome;
        int plano; // 3 inpatient (INTER32), 1 outpatient (CPS3)
        std::vector<const char *> linhas; // oldest first
        double devolvida;
        std::vector<QString> ficam; // oldest first
    };
    // Binary doubles would fail the first case: 0.3 - 0.2 gives 0.09999999999999998, so a tiny
    // rest of the 0.1 row would stay. In the third case the newer 0.2 goes whole and the 0.1 still
    // owed turns 0.7 into 0.6.
    const Caso casos[] = {
        {"inpatient 0,1 and 0,2 less 0,3", 3, {"0.1", "0.2"}, 0.3, {}},
        {"outpatient 0,1 and 0,2 less 0,3", 1, {"0.1", "0.2"}, 0.3, {}},
        {"inpatient 0,7 and 0,2 less 0,3", 3, {"0.7", "0.2"}, 0.3, {QStringLiteral("0.6")}},
        {"inpatient 0,1, 0,1 and 0,1 less 0,3", 3, {"0.1", "0.1", "0.1"}, 0.3, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 atend = novoAtendimento(c.plano);
        const bool internadoNaConta = c.plano == 3;
        int dias = int(c.linhas.size());
        for (const char *q : c.linhas) {
            // The quantity goes from text to Decimal without passing through a double, so the
            // stored row is exactly 0.1 and a rest can only come from the closing itself.
            const QVariant quantidade = QVariant::fromValue(*Decimal::parse(QString::fromLatin1(q)));
            if (internadoNaConta)
                executa(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, TRATAMENTO, A_DATA, A_HORA, CODIGOMM, "
                                       "QUANTIDADE, VALOR) VALUES (0, :A, 7, :D, :H, :P, :Q, 10)"),
                        {{QStringLiteral("A"), atend}, {QStringLiteral("D"), QDate::currentDate().addDays(-dias--)},
                         {QStringLiteral("H"), QDateTime(QDate(1899, 12, 30), QTime(10, 0))},
                         {QStringLiteral("P"), produto}, {QStringLiteral("Q"), quantidade}});
            else
                executa(a.dbs.fatura(), QStringLiteral("INSERT INTO CPS3 (INDICE, CODIGOCPS, CODIGOMM, DATA, QUANTIDADE, UNITARIO, TOTAL) "
                                       "VALUES (0, :A, :P, CURRENT_DATE, :Q, 2.5, 0)"),
                        {{QStringLiteral("A"), atend}, {QStringLiteral("P"), produto}, {QStringLiteral("Q"), quantidade}});
        }
        a.prompter.shown.clear();
        fecha(nota(atend, internadoNaConta ? 7 : 0, {{produto, c.devolvida}}));
        std::vector<QString> ficam;
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        // Inpatient rows are listed by posting day, but the outpatient rows share one date, so
        // their order has to come from INDICE.
        q.setSql(internadoNaConta
                     ? QStringLiteral("SELECT QUANTIDADE FROM INTER32 WHERE CODIGOINT = :A ORDER BY A_DATA")
                     : QStringLiteral("SELECT QUANTIDADE FROM CPS3 WHERE CODIGOCPS = :A ORDER BY INDICE"));
        q.setParam(QStringLiteral("A"), atend);
        // Compared as decimal text and not as doubles, since a comparison with a tolerance could
        // hide the sliver this test looks for.
        for (q.open(); !q.eof(); q.next())
            ficam.push_back(Convert::toDecimal(q.value(0)).toString());
        EXPECT_EQ(ficam, c.ficam);
        // The rows cover the returned quantity in full in each case, so a warning would mean that
        // a rounding rest was taken for units not found.
        EXPECT_EQ(avisos(QStringLiteral("Atenção item: ")), 0);
    }
}

// Returning 3 against rows of 4 and 2 removes the newer row and takes 1 off the older one.
TEST_F(TCad_DevolveFechamentoTest, OutpatientRowsAreReducedWithTheirTotal)
{
    const qint64 atend = novoAtendimento(1);
    const qint64 velha = ambulatorial(atend, produto, 4);
    const qint64 nova = ambulatorial(atend, produto, 2);
    const qint64 numero = nota(atend, 0, {{produto, 3}});
    fecha(numero);
    // The used-up row must be gone from the table, not left there with a quantity of 0.
    EXPECT_TRUE(le(a.dbs.fatura(), QStringLiteral("SELECT INDICE FROM CPS3 WHERE INDICE = :I"),
                   {{QStringLiteral("I"), nova}})
                    .isNull());
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT QUANTIDADE FROM CPS3 WHERE INDICE = :I"),
                 {{QStringLiteral("I"), velha}})
                  .toInt(),
              3);
    // The total has to follow the quantity: 3 units at 2.5 make 7.5, where the row started at 10.
    EXPECT_DOUBLE_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT CAST(TOTAL AS DOUBLE PRECISION) FROM CPS3 WHERE INDICE = :I"),
                        {{QStringLiteral("I"), velha}})
                         .toDouble(),
                     7.5);
    EXPECT_EQ(impresso(numero), u"S");
}

TEST_F(TCad_DevolveFechamentoTest, UnlockAndCloseAgainReducesTheBillOnce)
{
    const qint64 atend = novoAtendimento(3);
    internado(atend, 7, produto, 10, 1);
    const qint64 numero = nota(atend, 7, {{produto, 3}});
    fecha(numero);
    EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 7);
    // Removing the printed mark makes the note look open again. Without a lasting record of the
    // lines already taken off, these two rounds would bring the bill from 7 to 4 and then to 1.
    for (int vez = 0; vez < 2; ++vez) {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE DEV1 SET IMPRESSO = 'N' WHERE NUMERO = :N"),
                {{QStringLiteral("N"), numero}});
        fecha(numero);
    }
    EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 7);
    EXPECT_EQ(impresso(numero), u"S");
}

// The first line succeeds and the second hits a trigger that raises an error, so the note is left
// half done. Running it again must skip the first line and finish the second.
TEST_F(TCad_DevolveFechamentoTest, AClosingThatFailsMidwayReversesEachLineOnceWhenRunAgain)
{
    const qint64 atend = novoAtendimento(3);
    internado(atend, 7, produto, 10, 1);
    internado(atend, 7, outroProduto, 10, 1);
    const qint64 numero = nota(atend, 7, {{produto, 2}, {outroProduto, 4}});
    executa(a.dbs.fatura(), QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha'"), {});
    // Covers both update and delete because taking units off can shrink a row or remove it. The
    // product test limits the failure to the second line.
    executa(a.dbs.fatura(), QStringLiteral("CREATE TRIGGER T_FALHA_TESTE FOR INTER32 BEFORE UPDATE OR DELETE AS BEGIN "
                           "IF (OLD.CODIGOMM = %1) THEN EXCEPTION E_FALHA_TESTE; END")
                .arg(outroProduto), {});
    EXPECT_ANY_THROW(fecha(numero));
    // The first line's reduction, 10 - 2 = 8, stays in place although the closing as a whole
    // failed, which is why the second run needs to know about it.
    EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 8);
    EXPECT_DOUBLE_EQ(internadoSoma(atend, outroProduto), 10);
    EXPECT_NE(impresso(numero), u"S");

    executa(a.dbs.fatura(), QStringLiteral("DROP TRIGGER T_FALHA_TESTE"), {});
    // Drops the object so that fecha() builds a new one: what was already done has to be found in
    // the databases, not in memory.
    d.reset();
    fecha(numero);
    // Still 8: taking the first line off again would give 6. The second line is now applied, 10 -
    // 4 = 6.
    EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 8);
    EXPECT_DOUBLE_EQ(internadoSoma(atend, outroProduto), 6);
    EXPECT_EQ(impresso(numero), u"S");
}

// The program stops between the main database's commit of a line and the stock database's
// record of it, as when the workstation is killed there: what the stock transaction had not
// committed is lost. Closing again (after the restart) must not take the line off twice, and
// the line already off the bill can no longer be deleted.
TEST_F(TCad_DevolveFechamentoTest, AClosingCutBetweenTheTwoDatabasesTakesEachLineOffOnce)
{
    struct Caso {
        const char *nome;
        int cortaNaLinha; // 1 = first, 2 = second
        bool reabreAntes; // the screen opened again before the note is closed again
    };
    const Caso casos[] = {
        {"cut after the first line, closed again", 1, false},
        {"cut after the last line, closed again", 2, false},
        {"cut after the first line, screen opened again", 1, true},
    };
    // A type of its own lets EXPECT_THROW tell the planned cut from a real failure in the closing.
    struct Corte {};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 atend = novoAtendimento(3);
        internado(atend, 7, produto, 10, 1);
        internado(atend, 7, outroProduto, 10, 1);
        const qint64 numero = nota(atend, 7, {{produto, 2}, {outroProduto, 4}});
        int linhas = 0;
        // The hook counts the lines as they pass and throws at the chosen one. It has to be set
        // before fecha(), which then uses this same object.
        abre().EntreBancos = [&](qint64) {
            if (++linhas == c.cortaNaLinha)
                throw Corte{};
        };
        EXPECT_THROW(fecha(numero), Corte);
        // The rollbacks stand for the work that dies with the program; without them the open
        // transactions could carry the uncommitted record into the next step.
        a.dados->sgbd().TransZelva().rollback();
        a.dados->sgbd().TransFatura().rollback();
        d.reset();
        EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 8);
        // Cut at the second line, both reductions are already committed (8 and 6). Cut at the
        // first, the second product still has its full 10.
        EXPECT_DOUBLE_EQ(internadoSoma(atend, outroProduto), c.cortaNaLinha == 2 ? 6 : 10);
        EXPECT_NE(impresso(numero), u"S");

        // The new object has no hook, so this closing can run to its end.
        abre();
        if (c.reabreAntes) {
            // The cut line is known as off the bill before anything else is done with it.
            const qint64 primeira = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(SEQUENCIA) FROM DEV2 WHERE CODDEV = :N"),
                                       {{QStringLiteral("N"), numero}})
                                        .toLongLong();
            EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEVESTORNO WHERE SEQUENCIA = :S"),
                         {{QStringLiteral("S"), primeira}})
                          .toInt(),
                      1);
        }
        fecha(numero);
        EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 8);
        EXPECT_DOUBLE_EQ(internadoSoma(atend, outroProduto), 6);
        EXPECT_EQ(impresso(numero), u"S");
        // One record for each of the two lines, so the line that was cut is not recorded a second
        // time.
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEVESTORNO WHERE CODDEV = :N"),
                     {{QStringLiteral("N"), numero}})
                      .toInt(),
                  2);
    }
}

// Three reasons for not touching the bill, and in each of them the note is still printed once and
// ends up marked "S".
TEST_F(TCad_DevolveFechamentoTest, ClosingsThatLeaveTheBillAlone)
{
    struct Caso {
        const char *nome;
        int plano;
        int tratamento;
        QString importa;
        QString jaImpresso;
    };
    const Caso casos[] = {
        {"inpatient without treatment", 3, 0, QStringLiteral("S"), QString()},
        {"company does not post to bills", 3, 7, QStringLiteral("N"), QString()},
        {"note already closed", 3, 7, QStringLiteral("S"), QStringLiteral("S")},
    };
    for (const Caso &c : casos) {
        // Set again in each round because the databases are shared by all the cases and the "N" of
        // one would reach the next.
        importaFar(c.importa);
        const qint64 atend = novoAtendimento(c.plano);
        // The bill row carries the same treatment as the note, so the untouched 10 cannot be
        // explained by a row that did not match.
        internado(atend, c.tratamento, produto, 10, 1);
        const qint64 numero = nota(atend, c.tratamento, {{produto, 3}});
        if (!c.jaImpresso.isEmpty())
            executa(a.dbs.zelva(), QStringLiteral("UPDATE DEV1 SET IMPRESSO = 'S' WHERE NUMERO = :N"),
                    {{QStringLiteral("N"), numero}});
        int impressoes = 0;
        // Counts calls for this note alone, so a print of any other note would leave the count
        // short of 1.
        abre().ImprimeNota = [&](qint64 n, bool) { impressoes += n == numero ? 1 : 0; };
        fecha(numero);
        EXPECT_EQ(impressoes, 1) << c.nome;
        EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 10) << c.nome;
        EXPECT_EQ(impresso(numero), u"S") << c.nome;
    }
}

TEST_F(TCad_DevolveFechamentoTest, ANoteWithoutLinesIsNeitherPrintedNorMarked)
{
    const qint64 numero = nota(novoAtendimento(3), 7, {});
    int impressoes = 0;
    // Replaces the printing with a counter, so the test can tell that no print was asked for and
    // not just that none came out.
    abre().ImprimeNota = [&](qint64, bool) { ++impressoes; };
    fecha(numero);
    EXPECT_EQ(impressoes, 0);
    ASSERT_FALSE(a.prompter.shown.empty());
    EXPECT_EQ(a.prompter.shown.back().text,
              QStringLiteral("Nota de Devolução sem nenhum Item de Material e/ou Medicamento.\rimpossível Imprimir"));
    // The mark must stay off, otherwise an empty note would count as closed.
    EXPECT_NE(impresso(numero), u"S");
}

TEST_F(TCad_DevolveFechamentoTest, ANoteWhoseLinesLeftTheBillCannotBeDeleted)
{
    const qint64 atend = novoAtendimento(3);
    internado(atend, 7, produto, 10, 1);
    const qint64 numero = nota(atend, 7, {{produto, 3}});
    fecha(numero);
    // Takes the printed mark off, so that the refusal below has to come from the line having left
    // the bill and not from the note being closed.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE DEV1 SET IMPRESSO = 'N' WHERE NUMERO = :N"),
            {{QStringLiteral("N"), numero}});
    // Loads the note again after the direct update, so the object works with the mark as it is now
    // stored.
    ASSERT_TRUE(d->MostraNota(numero));
    // The confirmation is queued in advance, so if the user is asked, the answer is yes and the
    // deletion does not stop for want of consent.
    a.prompter.answers.push_back(Prompter::mrOk);
    EXPECT_THROW(d->Excluir(), SilentAbort);
    EXPECT_EQ(a.prompter.shown.back().text, TCad_Devolve::NotaJaEstornada);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :N"),
                 {{QStringLiteral("N"), numero}})
                  .toInt(),
              1);
    // The refused deletion must not give the units back either: the bill stays at 10 - 3 = 7.
    EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 7);
}

// Two workstations closing the same note: the other one has marked the line and taken it off
// the bill, and not committed yet, when this one comes to the line. This one is told the note
// was closed elsewhere and neither takes anything off the bill nor marks the note closed: a
// note closed while the other closing may still fail would keep the bill unreduced for good.
TEST_F(TCad_DevolveFechamentoTest, AClosingThatLosesTheRaceIsToldTheNoteWasClosedAndWritesNothing)
{
    const qint64 atend = novoAtendimento(3);
    const qint64 linhaConta = internado(atend, 7, produto, 10, 1);
    const qint64 numero = nota(atend, 7, {{produto, 3}});
    const qint64 seq = le(a.dbs.zelva(), QStringLiteral("SELECT SEQUENCIA FROM DEV2 WHERE CODDEV = :N"),
                          {{QStringLiteral("N"), numero}})
                           .toLongLong();
    // Stays open during the whole closing below, so the mark and the reduction written through it
    // cannot be read by other transactions until the commit at the end.
    Transaction outra(a.dbs.fatura());
    {
        Query m(outra);
        // The mark carries the SEQUENCIA of the note's line, the same line this closing is about
        // to handle.
        m.setSql(QStringLiteral("INSERT INTO ESTORNODEV (SEQUENCIA, CODDEV, QUANTIDADE, USUARIO) VALUES (:S, :N, 3, 2)"));
        m.setParam(QStringLiteral("S"), seq);
        m.setParam(QStringLiteral("N"), numero);
        m.exec();
        Query c(outra);
        c.setSql(QStringLiteral("UPDATE INTER32 SET QUANTIDADE = 7 WHERE INTER3NO = :K"));
        c.setParam(QStringLiteral("K"), linhaConta);
        c.exec();
    }

    // Emptied so that the comparison of the whole list below proves that this one message was
    // shown and no other.
    a.prompter.shown.clear();
    EXPECT_THROW(fecha(numero), SilentAbort);
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("Devolução nº %1 já foi fechada em outra estação: seus itens já saíram da conta "
                                         "do paciente e não foram estornados de novo.")
                              .arg(numero)});
    EXPECT_NE(impresso(numero), u"S");
    // Still 10, since the other station's 7 is not committed and this closing took nothing off.
    EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 10);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM DEVESTORNO WHERE CODDEV = :N"),
                 {{QStringLiteral("N"), numero}})
                  .toInt(),
              0);

    // The other closing now ends well. The bill shows 7, where a second reduction by the refused
    // closing would have given 4.
    outra.commit();
    EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 7);
}

// The screen read the note before another workstation closed it: as stored it is closed, so
// this closing only prints it again. Judged on the screen's copy it would take the units off
// the bill a second time wherever the other closing left no mark of its own (a note closed
// before the marks were kept).
TEST_F(TCad_DevolveFechamentoTest, ANoteClosedElsewhereSinceTheScreenReadItIsOnlyPrintedAgain)
{
    const qint64 atend = novoAtendimento(3);
    internado(atend, 7, produto, 10, 1);
    const qint64 numero = nota(atend, 7, {{produto, 3}});
    TCad_Devolve &n = abre();
    int impressoes = 0;
    n.ImprimeNota = [&](qint64, bool) { ++impressoes; };
    ASSERT_TRUE(n.MostraNota(numero));
    // Changes the stored note behind the object's back. Fechar() is then called directly, because
    // fecha() would call MostraNota() and read the new mark.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE DEV1 SET IMPRESSO = 'S' WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}});

    n.Fechar();
    EXPECT_EQ(impressoes, 1);
    // The flag tells whether this action closed the note, so it stays false for a reprint even
    // though the stored note is closed.
    EXPECT_FALSE(n.FechadaNestaAcao);
    EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 10);

    // Its own closing is the one that closes it.
    const qint64 outra = nota(atend, 7, {{produto, 2}});
    ASSERT_TRUE(n.MostraNota(outra));
    n.Fechar();
    // The same object goes from false to true with the next note, and the bill loses just that
    // note's 2 units, 10 - 2 = 8.
    EXPECT_TRUE(n.FechadaNestaAcao);
    EXPECT_EQ(impresso(outra), u"S");
    EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 8);
}

// The screen shows a note another workstation is deleting (its delete not committed yet) or
// has deleted: the closing is refused in the note's words and no unit leaves the bill, where
// it used to take the lines off the bill and then fail on the lines gone.
TEST_F(TCad_DevolveFechamentoTest, ANoteBeingDeletedOrDeletedElsewhereIsNotClosedAndTheBillStays)
{
    // `confirma` chooses between a deletion already committed and one still pending, and each has
    // its own message: the pending one asks the user to try again, the finished one says that the
    // note is gone.
    struct Caso {
        const char *nome;
        bool confirma; // B's delete committed before A closes
        QString texto; // "%1": the note
    };
    const Caso casos[] = {
        {"sendo excluída", false, QStringLiteral("Devolução em uso em outra estação.\rTente novamente em instantes.")},
        {"excluída", true, QStringLiteral("Devolução nº %1 foi excluída em outra estação.\rImpossível modificar.")},
    };
    for (const Caso &c : casos) {
        const qint64 atend = novoAtendimento(3);
        internado(atend, 7, produto, 10, 1);
        const qint64 numero = nota(atend, 7, {{produto, 3}});
        TCad_Devolve &n = abre();
        ASSERT_TRUE(n.MostraNota(numero)) << c.nome;
        OutraEstacaoNoBanco b(a.dbs);
        const QStringList exclui{QStringLiteral("DELETE FROM DEV2 WHERE CODDEV = %1").arg(numero),
                                 QStringLiteral("DELETE FROM DEV1 WHERE NUMERO = %1").arg(numero)};
        // Holds the pending deletion open while Fechar() runs and is filled only for that case.
        // Declared after `b`, it is destroyed before the connection it works on.
        std::optional<Transaction> excluindo;
        if (c.confirma) {
            b.executa(QStringLiteral("zelva"), exclui);
        } else {
            excluindo.emplace(b.conexao(QStringLiteral("zelva")));
            for (const QString &sql : exclui) {
                Query q(*excluindo);
                q.setSql(sql);
                q.exec();
            }
        }
        // Built before the closing is tried, it covers the note, its lines, the marks in both
        // databases and the bill, so that a refusal can be held against all of them.
        const Retrato retrato = Retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM DEV1 WHERE NUMERO = %1").arg(numero)},
                                        {&a.dbs.zelva(), QStringLiteral("SELECT * FROM DEV2 WHERE CODDEV = %1").arg(numero)},
                                        {&a.dbs.zelva(), QStringLiteral("SELECT * FROM DEVESTORNO ORDER BY 1")},
                                        {&a.dbs.fatura(), QStringLiteral("SELECT * FROM ESTORNODEV ORDER BY 1")}}
                                    .conta(a.dbs.fatura());
        // arg() is applied only to the text that has a "%1", as Qt prints a warning when there is
        // no place to fill.
        EXPECT_TRUE(Recusada(a.prompter, [&] { n.Fechar(); }, c.texto.contains(u"%1") ? c.texto.arg(numero) : c.texto, retrato))
            << c.nome;
        EXPECT_DOUBLE_EQ(internadoSoma(atend, produto), 10) << c.nome;
        // Ends the pending deletion once the checks are done, so its locks do not reach the next
        // case.
        if (excluindo)
            excluindo->commit();
    }
}
