// Instalments, apportionment, closing, locking and unlocking of a stock entry against real
// stock, main and finance databases; the printed entry read back from its PDF.

#include "EntradaFinanceiroAmbiente.h"
#include "report/ReportTestHelpers.h"
#include "receiving/TRelEntrada.h"
#include "report/PdfRenderer.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "data/Query.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace {

// Drives the entry screen through its closing steps and checks the outcome in the database and in
// the messages shown. The helpers insert rows by SQL and commit them, a test then opens the entry
// with abre and calls the screen's methods, with the prompter's inputs and answers queued
// beforehand. A refused step is expected to raise SilentAbort, usually after a message. Printing
// is replaced by a callback on each opened screen, so a test can count prints or make them fail.
// The last test builds the real report instead.
class TCad_EntradaFechamentoTest : public EntradaFinanceiroAmbiente {
protected:
    // Two classes, a medicine of class 1 and a paper of class 2, each with its barcode kind.
    void cadastros() override
    {
        // TIPO ties each product to its class. CONTAS 31 and 45 come back later as the CUSTOS of
        // the copied distribution, and the differing CODIGOBARRA values give the two label forms.
        Database &z = a.dbs.zelva();
        ASSERT_DB(z.executeImmediate("INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (1, 'MEDICAMENTOS', '7214 0011')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (2, 'EXPEDIENTE', '30000001')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, CONTAS, CODIGOBARRA) "
                                     "VALUES (0, 'DIPIRONA 500 MG', 1, '31', '2')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, CONTAS, CODIGOBARRA) "
                                     "VALUES (0, 'PAPEL A4', 2, '45', '1')"));
    }
    void parametroUsuario(const QString &nome, const QString &valor)
    {
        ASSERT_DB(a.dbs.fatura().executeImmediate(
            QStringLiteral("INSERT INTO USUARIOCONFIG (USUARIO, SISTEMA, PARAMETRO, VALOR) VALUES (1, 'ESTOQUE', '%1', '%2')")
                .arg(nome, valor)));
    }
    // Tax, discount and freight are zero, so the net total equals the given total until a test
    // changes them. Amounts travel as text, which keeps four decimals exact instead of passing
    // through a double.
    qint64 entrada(const QString &tipo = QStringLiteral("1"), const QString &total = QStringLiteral("0"),
                   const QDate &data = QDate::currentDate(), const QDate &dataNF = QDate::currentDate(),
                   const QString &nf = QStringLiteral("0"))
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, DATAENTR, HORA, STOK, CCUSTO, TIPOENTRADA, TIPO2, "
                 "TOTAL, IMPOSTO, DESCONTO, VALORFRETE, CODIGO, A_CODIGO1) VALUES (0, :NF, :F, :D, :DNF, "
                 "CURRENT_TIMESTAMP, '1', 7, :T, '2', :TOTAL, 0, 0, 0, 1, 1) RETURNING NUMERO");
        q.setParam("NF", nf);
        q.setParam("F", fornecedor);
        // An invalid QDate is stored as NULL. Passing QDate() is how a test makes an entry without
        // an invoice date.
        q.setParam("D", data.isValid() ? QVariant(data) : QVariant());
        q.setParam("DNF", dataNF.isValid() ? QVariant(dataNF) : QVariant());
        q.setParam("T", tipo);
        q.setParam("TOTAL", total);
        const qint64 n = q.singleValue().toLongLong();
        tr.commit();
        return n;
    }
    // LIQUIDO is given on its own and is not worked out from quantity and unit price, so a line's
    // value can be chosen freely. An empty lot or an invalid expiry date becomes NULL.
    void linha(qint64 entrada, int produto, const QString &liquido, const QString &lote = QStringLiteral("L1"),
               const QDate &validade = QDate(2030, 1, 31), int quantidade = 1, int fator = 1)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, LIQUIDO, LOTE, VALIDADE, "
                 "MOVSTOK) VALUES (0, :E, :P, :Q, :FT, 1, :LQ, :L, :V, '1')");
        q.setParam("E", entrada);
        q.setParam("P", produto);
        q.setParam("Q", quantidade);
        q.setParam("FT", fator);
        q.setParam("LQ", liquido);
        q.setParam("L", lote.isEmpty() ? QVariant() : QVariant(lote));
        q.setParam("V", validade.isValid() ? QVariant(validade) : QVariant());
        q.exec();
        tr.commit();
    }
    void parcela(qint64 entrada, const QString &valor, const QDate &vencimento = QDate::currentDate().addDays(30))
    {
        // PREVISAO is left NULL. The date and the value go into one arg call, which fills the two
        // remaining markers in a single pass.
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, %1, '%2', %3)")
                    .arg(entrada)
                    .arg(vencimento.toString("yyyy-MM-dd"), valor));
    }
    void rateio(qint64 entrada, const QString &valor, int custos = 31, int depto = 7)
    {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) VALUES (0, %1, %2, %3, %4)")
                    .arg(entrada)
                    .arg(custos)
                    .arg(depto)
                    .arg(valor));
    }
    // Three states can be told apart: a NULL lock reads as an empty text, S is locked and N is
    // unlocked again. The trim removes any padding of the column.
    QString trava(qint64 entrada) { return le(a.dbs.zelva(), QStringLiteral("SELECT TRAVA FROM ENTRA1 WHERE NUMERO = %1").arg(entrada)).toString().trimmed(); }
};

TEST_F(TCad_EntradaFechamentoTest, FirstInstalmentTakesTheNetTotalAndLaterOnesTheUncoveredDifference)
{
    const qint64 e = entrada("1", "1234.5678", QDate(2026, 3, 5), QDate(2026, 3, 5));
    TCad_Entrada &t = abre(e);
    // With no instalment yet, the whole net total is proposed with all four decimals, not rounded
    // to cents.
    ASSERT_TRUE(t.ValorNovaParcela().has_value());
    EXPECT_EQ(*t.ValorNovaParcela(), Decimal::parse(u"1234.5678").value());
    parcela(e, "1000.00");
    // Once an instalment exists, no value is proposed up front; it comes with the due date. Here
    // 1234.5678 less 1000.00 leaves 234.5678, which rounds to 234.57, and the forecast takes the
    // due date.
    EXPECT_FALSE(t.ValorNovaParcela().has_value());
    const auto nova = t.ParcelaPeloVencimento(QDate(2026, 4, 5));
    EXPECT_EQ(nova.previsao, QDate(2026, 4, 5));
    EXPECT_EQ(nova.valor.rounded(2, Decimal::Rounding::HalfEven), Decimal::parse(u"234.57").value());

    // The entry is dated 5 March. A due date of 1 March and a forecast of 4 March each give a
    // message without raising an abort, while the day of the entry itself is accepted, so exactly
    // two messages remain.
    t.Entra3VENCIMENTOValidate(QDate(2026, 3, 1));
    t.Entra3PREVISAOValidate(QDate(2026, 3, 4));
    t.Entra3VENCIMENTOValidate(QDate(2026, 3, 5));
    EXPECT_EQ(mensagens(), (QStringList{"Data de Vencimento < que data de Entrada", "Data de Previsão < que data de Entrada"}));
}

TEST_F(TCad_EntradaFechamentoTest, InstalmentGridFillsNewRowsAndShowsTheNewTotals)
{
    const qint64 e = entrada("1", "1000", QDate(2026, 3, 5), QDate(2026, 3, 5));
    TCad_Entrada &t = abre(e);
    Dataset &p = t.Entra3;
    if (!p.active())
        p.open();
    // The first row gets its value on append, and the due date set afterwards must not alter it.
    // The value typed over it, 600, must survive the post.
    p.append();
    EXPECT_EQ(p.fieldByName("VALOR").asDecimal(), Decimal(1000));
    p.fieldByName("VENCIMENTO").setValue(QDate(2026, 4, 5));
    EXPECT_EQ(p.fieldByName("VALOR").asDecimal(), Decimal(1000));
    p.fieldByName("VALOR").setValue(600);
    p.post();
    // Posting has to refresh the header's totals, 600 covered and 400 open, while the grid stays
    // on the row just posted.
    EXPECT_EQ(t.Entra1.fieldByName("PARCELA").asDecimal(), Decimal(600));
    EXPECT_EQ(t.Entra1.fieldByName("DIFERENCA").asDecimal(), Decimal(400));
    EXPECT_EQ(p.fieldByName("VALOR").asDecimal(), Decimal(600));

    p.append();
    // A later row starts without a value. Setting the due date fills both the forecast and the
    // uncovered 400.
    EXPECT_TRUE(p.fieldByName("VALOR").isNull());
    p.fieldByName("VENCIMENTO").setValue(QDate(2026, 5, 5));
    EXPECT_EQ(p.fieldByName("PREVISAO").asDate(), QDate(2026, 5, 5));
    EXPECT_EQ(p.fieldByName("VALOR").asDecimal(), Decimal(400));
    p.post();
    // Read from the table rather than from the screen, to prove that the sum 600 + 400 was also
    // saved in the header.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(PARCELA AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toString(),
              "1000.0000");

    // A forecast typed first is kept.
    p.append();
    p.fieldByName("PREVISAO").setValue(QDate(2026, 7, 1));
    p.fieldByName("VENCIMENTO").setValue(QDate(2026, 6, 5));
    EXPECT_EQ(p.fieldByName("PREVISAO").asDate(), QDate(2026, 7, 1));
    p.cancel();

    // Apportionment rows: defaults, and unknown finance codes refused.
    Dataset &r = t.Entra4;
    if (!r.active())
        r.open();
    r.append();
    // No apportionment exists yet, so the row proposes the full 1000, along with nature 31 and the
    // header's cost centre 7.
    EXPECT_EQ(r.fieldByName("VALOR").asDecimal(), Decimal(1000));
    EXPECT_EQ(r.fieldByName("CUSTOS").asInteger(), 31);
    EXPECT_EQ(r.fieldByName("DEPTO").asInteger(), 7);
    // The lookup runs when the field is set, not at post. A refused code must leave the former
    // value in place, which is why 31 is checked again before posting.
    EXPECT_THROW(r.fieldByName("CUSTOS").setValue(99), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Natureza de Operação não Cadastrada");
    EXPECT_THROW(r.fieldByName("DEPTO").setValue(99), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Departamento não Cadastrada");
    EXPECT_EQ(r.fieldByName("CUSTOS").asInteger(), 31);
    r.post();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA4 WHERE NUMEROCPR = %1").arg(e)).toInt(), 1);

    // A locked entry takes no new instalment or apportionment row.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = %1").arg(e));
    // The lock was written by SQL behind the screen's back, so the entry is opened again to load
    // it. This may leave the grids closed, hence the checks before each append.
    t.AbreEntrada(e);
    if (!p.active())
        p.open();
    EXPECT_THROW(p.append(), SilentAbort);
    if (!r.active())
        r.open();
    EXPECT_THROW(r.append(), SilentAbort);
    // On the apportionment grid the lock covers changes to an existing row as well as new ones.
    EXPECT_THROW(r.edit(), SilentAbort);
}

TEST_F(TCad_EntradaFechamentoTest, NewApportionmentRowProposesWhatIsStillUnsplit)
{
    struct Caso {
        QStringList existentes;
        const char *proposto;
    };
    // The proposal is the total less the sum of the rows: 1000 - (600 + 150) = 250, and 1000 -
    // (600 + 400) = 0. When the rows exceed the total, the negative rest of -200 is proposed as it
    // is, not cut to zero.
    for (const Caso &c : {Caso{{}, "1000"}, Caso{{"600", "150"}, "250"}, Caso{{"600", "400"}, "0"},
                          Caso{{"1200"}, "-200"}}) {
        SCOPED_TRACE(c.existentes.join('+').toStdString());
        const qint64 e = entrada("1", "1000");
        for (const QString &v : c.existentes)
            rateio(e, v);
        const TCad_Entrada::Rateio r = abre(e).NovoRateio();
        EXPECT_EQ(r.valor, Decimal::parse(QString::fromLatin1(c.proposto)).value());
        EXPECT_EQ(r.depto, std::optional<qint64>(7));
        EXPECT_EQ(r.custos, std::optional<qint64>(31));
    }
    // A stock with its own finance cost centre never takes the header's.
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET CENTROCUSTOFIN = 12 WHERE ESTOQUE = 1");
    EXPECT_FALSE(abre(entrada("1", "10")).NovoRateio().depto.has_value());
    // The stock's own centre is cleared first, so the empty department that follows can only come
    // from the user's parameter.
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET CENTROCUSTOFIN = NULL WHERE ESTOQUE = 1");
    parametroUsuario("NaoAddCCustoNatOper", "S");
    EXPECT_FALSE(abre(entrada("1", "10")).NovoRateio().depto.has_value());

    // The screen opened last is still held by the fixture. An unknown department gives an empty
    // name here, without a message or an abort, unlike the check made when the grid field is set.
    TCad_Entrada &t = *tela;
    EXPECT_EQ(t.NomeCustos(31), "MEDICAMENTOS");
    EXPECT_EQ(t.NomeDepto(7), "ALMOXARIFADO");
    EXPECT_EQ(t.NomeDepto(99), "");
}

TEST_F(TCad_EntradaFechamentoTest, CopyOfTheInstalmentsIsRefusedOverAnApportionmentAndWritesAllOrNothing)
{
    const qint64 e = entrada("1", "500");
    parcela(e, "200", QDate(2030, 1, 10));
    parcela(e, "300", QDate(2030, 2, 10));
    TCad_Entrada &t = abre(e);
    // The inputs are used in the order of the questions: the nature of operation first, then the
    // department. Both apply to every copied instalment.
    a.prompter.inputs = {QStringLiteral("31"), QStringLiteral("7")};
    t.CopiarParaCCustosClick();
    EXPECT_EQ(a.prompter.asked.at(0).caption, "Código Nat. Operação");
    // LIST joins the rows into one text, value/nature/department, and the inner ORDER BY fixes
    // their sequence. One comparison therefore checks the content, the count and the order.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT LIST(VALOR || '/' || CUSTOS || '/' || DEPTO, ' ') FROM "
                                "(SELECT * FROM ENTRA4 WHERE NUMEROCPR = %1 ORDER BY SEQUENCIA)").arg(e))
                  .toString(),
              "200.00/31/7 300.00/31/7");
    EXPECT_EQ(mensagens().last(), "Cópia realizada com sucesso");

    // The first copy left two rows, and these alone are enough for a second copy to be refused.
    EXPECT_THROW(t.CopiarParaCCustosClick(), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Já existe uma definicção de Centro de custos. Impossível copiar");

    // A failure on the second row leaves no first row behind, so a second press starts clean.
    const qint64 f = entrada("1", "500");
    parcela(f, "200");
    parcela(f, "300");
    executa(a.dbs.zelva(), "CREATE EXCEPTION E_TESTE 'falha no rateio'");
    // The trigger refuses only the value 300, so the row of 200 is inserted before the failure. A
    // count of zero then shows that the two inserts are undone together.
    executa(a.dbs.zelva(), "CREATE TRIGGER ENTRA4_FALHA FOR ENTRA4 BEFORE INSERT AS BEGIN IF (NEW.VALOR = 300) THEN EXCEPTION E_TESTE; END");
    TCad_Entrada &u = abre(f);
    a.prompter.inputs = {QStringLiteral("31"), QStringLiteral("7")};
    EXPECT_ANY_THROW(u.CopiarParaCCustosClick());
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA4 WHERE NUMEROCPR = %1").arg(f)).toInt(), 0);

    // A typed code that is not a number copies nothing.
    executa(a.dbs.zelva(), "DROP TRIGGER ENTRA4_FALHA");
    // The trigger is gone by now, so only the unreadable code can explain why no rows are written.
    a.prompter.inputs = {QStringLiteral("abc"), QStringLiteral("7")};
    EXPECT_THROW(u.CopiarParaCCustosClick(), SilentAbort);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA4 WHERE NUMEROCPR = %1").arg(f)).toInt(), 0);
}

TEST_F(TCad_EntradaFechamentoTest, CopyOfTheDistributionAppendsOneRowPerNatureOfOperation)
{
    // With this parameter the copy takes the entry's lines instead of its instalments. No inputs
    // are queued, since neither code is asked for: the nature comes from the product and the
    // department from the stock's finance centre, 12.
    parametroEmpresa("RateioEntradaNatOp", "S");
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET CENTROCUSTOFIN = 12 WHERE ESTOQUE = 1");
    const qint64 e = entrada("1", "60");
    linha(e, remedio, "10");
    linha(e, remedio, "20");
    linha(e, papel, "30");
    // Unlike the copy of the instalments, this one is not refused over an existing row. The 5.00
    // stays first and the new rows follow it.
    rateio(e, "5");
    abre(e).CopiarParaCCustosClick();
    // The two medicine lines share nature 31 and are summed, 10 + 20 = 30, while the paper's 30
    // goes under 45. The expected text also fixes the order of the new rows, 45 before 31.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT LIST(VALOR || '/' || CUSTOS || '/' || DEPTO, ' ') FROM "
                                "(SELECT * FROM ENTRA4 WHERE NUMEROCPR = %1 ORDER BY SEQUENCIA)").arg(e))
                  .toString(),
              "5.00/31/7 30.00/45/12 30.00/31/12");
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(TCad_EntradaFechamentoTest, PurchaseIsNotClosedUntilItIsCompleteWhileOtherTypesAre)
{
    // The two parameters make instalments and apportionment compulsory for a purchase. They stay
    // set for the donation further down, so only the entry's type explains the different outcome.
    parametroEmpresa("ParcelasEntrada", "S");
    parametroEmpresa("NatOperacaoEntrada", "S");
    int impressos = 0;
    auto prepara = [&](TCad_Entrada &t) {
        t.imprimeEntrada = [&](const QString &, qint64, bool) { ++impressos; };
    };
    // Purchase: each missing piece stops the closing, in order, with its own message.
    const qint64 e = entrada("1", "100", QDate::currentDate(), QDate());
    linha(e, remedio, "100");
    TCad_Entrada &t = abre(e);
    prepara(t);
    // Collects the pages the screen asks to show. The first two refusals send the user to the page
    // to be filled in; the missing invoice date gives only a message, so two names are expected.
    QStringList paginas;
    QObject::connect(&t, &TCad_Entrada::mostraPagina, [&](const QString &p) { paginas << p; });
    EXPECT_THROW(t.ImprimirClick(false), SilentAbort);
    EXPECT_EQ(a.prompter.shown.back().caption, "Vencimento não preenchido");
    parcela(e, "100");
    EXPECT_THROW(t.ImprimirClick(false), SilentAbort);
    EXPECT_EQ(a.prompter.shown.back().caption, "Centro de custo/Natureza de Operação não está preenchido");
    rateio(e, "100");
    EXPECT_THROW(t.ImprimirClick(false), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Favor colocar a data da nota fiscal no campo Data da N.F.");
    EXPECT_EQ(paginas, (QStringList{"Parcelas", "C. Custos/Nat. de Operação"}));
    EXPECT_EQ(impressos, 0);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET DATAENTR = CURRENT_DATE WHERE NUMERO = %1").arg(e));
    // The date was set by SQL, so the entry is loaded again before closing is retried.
    t.AbreEntrada(e);
    // After printing, the screen offers to lock the entry. The queued No declines this, so the
    // test is only about reaching the print.
    a.prompter.answers = {Prompter::mrNo};
    t.ImprimirClick(false);
    EXPECT_EQ(impressos, 1);

    // A donation is printed without instalments, apportionment or invoice date.
    const qint64 d = entrada("6", "100", QDate::currentDate(), QDate());
    linha(d, remedio, "100");
    TCad_Entrada &u = abre(d);
    prepara(u);
    a.prompter.answers = {Prompter::mrNo};
    u.ImprimirClick(false);
    EXPECT_EQ(impressos, 2);
}

TEST_F(TCad_EntradaFechamentoTest, ClosingChecksLotsTotalsAndTheTypedCheckValue)
{
    int impressos = 0;
    // A class that needs lot and expiry: a line without lot stops the print; the same line of
    // another class prints.
    const qint64 e = entrada("6", "50");
    linha(e, remedio, "50", QString());
    TCad_Entrada &t = abre(e);
    t.imprimeEntrada = [&](const QString &, qint64, bool) { ++impressos; };
    EXPECT_THROW(t.ImprimirClick(false), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Produto DIPIRONA 500 MG não possui lote");
    // The line is changed under the open screen and the entry is not loaded again, so the lot
    // check must see the table's present rows.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA2 SET NUMERO = %1 WHERE ENTRADA = %2").arg(papel).arg(e));
    a.prompter.answers = {Prompter::mrNo};
    t.ImprimirClick(false);
    EXPECT_EQ(impressos, 1);

    // The header's total follows its lines before printing.
    const qint64 f = entrada("6", "150");
    linha(f, papel, "100");
    linha(f, papel, "50.01");
    TCad_Entrada &u = abre(f);
    u.imprimeEntrada = [&](const QString &, qint64, bool) { ++impressos; };
    a.prompter.answers = {Prompter::mrNo};
    u.ImprimirClick(false);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(TOTAL AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = %1").arg(f)).toString(), "150.0100");
    // ... counted as the totals count them: a line's discount stays out of the total.
    const qint64 d = entrada("6", "18");
    linha(d, papel, "20");
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA2 SET DESCONTO = 10 WHERE ENTRADA = %1").arg(d));
    TCad_Entrada &v = abre(d);
    v.imprimeEntrada = [&](const QString &, qint64, bool) {};
    a.prompter.answers = {Prompter::mrNo};
    v.ImprimirClick(false);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(TOTAL AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = %1").arg(d)).toString(), "18.0000");

    // The check value is compared with the net total to four places.
    parametroEmpresa("ChecarValorTotalEntrada", "S");
    const qint64 g = entrada("6", "1000.004");
    // This entry has no lines, so a total that follows the lines is 0. The amount is therefore
    // carried by the tax, which counts in the net total and is left alone by that update.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET IMPOSTO = 1000.004, TOTAL = 0 WHERE NUMERO = %1").arg(g));
    TCad_Entrada &w = abre(g);
    w.imprimeEntrada = [&](const QString &, qint64, bool) { ++impressos; };
    // The empty argument stands for no check value typed, which has a message of its own, apart
    // from that of a wrong value.
    EXPECT_THROW(w.ImprimirClick(false, {}), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Atenção. Necessário informar o valor total da nota para checagem.");
    // Typed values use the decimal comma. 1000,00 would match 1000.004 if both were rounded to
    // cents, so this refusal shows that the further decimals count.
    EXPECT_THROW(w.ImprimirClick(false, QStringLiteral("1000,00")), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Valor total da nota diferente do valor de checagem.");
    a.prompter.answers = {Prompter::mrNo};
    EXPECT_NO_THROW(w.ImprimirClick(false, QStringLiteral("1000,004"))) << mensagens().join(" | ").toStdString();
    // One print each for the first, second and fourth entry. The discount entry has an empty
    // callback and the refused attempts must not reach the printer.
    EXPECT_EQ(impressos, 3);

    // Instalments that do not add up to the net total, in a stock that watches it.
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET ALERTADIFERENCA = 'S' WHERE ESTOQUE = 1");
    const qint64 h = entrada("1", "100");
    linha(h, papel, "100");
    // 60 + 39.99 = 99.99, one cent short of the net 100, and that is enough to stop the closing.
    // The check value is still compulsory from the step before, so 100 is passed to get past it.
    parcela(h, "60");
    parcela(h, "39.99");
    TCad_Entrada &x = abre(h);
    x.imprimeEntrada = [&](const QString &, qint64, bool) { ++impressos; };
    EXPECT_THROW(x.ImprimirClick(false, QStringLiteral("100")), SilentAbort);
    EXPECT_EQ(mensagens().last(),
              "Valor das Parcelas não bate com o Total Liquido da N.F.\rFavor ajustar, definido no cadastro de Estoque");
    // The missing cent is added without loading the entry again, so the sum has to be taken from
    // the table at closing time.
    parcela(h, "0.01");
    a.prompter.answers = {Prompter::mrNo};
    EXPECT_NO_THROW(x.ImprimirClick(false, QStringLiteral("100"))) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(impressos, 4);
}

TEST_F(TCad_EntradaFechamentoTest, ClosedEntryIsLockedAndOnlyAnEntitledUserUnlocksIt)
{
    // With this parameter the entry is locked straight after printing, without a question, so no
    // answer is queued.
    parametroEmpresa("TravaEntradaImpressao", "S");
    const qint64 e = entrada("6", "10");
    linha(e, papel, "10");
    TCad_Entrada &t = abre(e);
    bool direto = false;
    t.imprimeEntrada = [&](const QString &estoque, qint64 numero, bool d) {
        EXPECT_EQ(estoque, "1");
        EXPECT_EQ(numero, e);
        direto = d;
    };
    // The argument must reach the print callback unchanged as its last parameter.
    t.ImprimirClick(true);
    EXPECT_TRUE(direto);
    EXPECT_EQ(trava(e), "S");
    EXPECT_EQ(mensagens().last(), "Entrada Travada com sucesso! Apenas uma pessoa autorizada, poderá alterar a nota!");
    // The open screen must know of the lock at once, without a reload: both the plain check and
    // the insertion of a line are refused.
    EXPECT_THROW(t.ChecaTravaEntrada(), SilentAbort);
    EXPECT_THROW(t.Entra2BeforeInsert(), SilentAbort);

    // Without the per-user right nothing is asked and the entry stays locked.
    const int caixas = int(a.prompter.shown.size());
    t.DestravarClick();
    EXPECT_EQ(int(a.prompter.shown.size()), caixas);
    EXPECT_EQ(trava(e), "S");

    parametroUsuario("DesbEntradaImp", "S");
    // Even with the user's right, the entry stays locked while this company parameter is S. Once
    // it is N the question is asked, and only a Yes unlocks.
    parametroEmpresa("conferencia", "S");
    t.DestravarClick();
    EXPECT_EQ(trava(e), "S");
    parametroEmpresa("conferencia", "N");
    a.prompter.answers = {Prompter::mrNo};
    t.DestravarClick();
    EXPECT_EQ(trava(e), "S");
    a.prompter.answers = {Prompter::mrYes};
    t.DestravarClick();
    EXPECT_EQ(mensagens().last(), QStringLiteral("Deseja destravar Entrada\rCódigo: %1").arg(e));
    // Unlocking writes N and does not restore the NULL of an entry that was never locked.
    EXPECT_EQ(trava(e), "N");
    EXPECT_NO_THROW(t.ChecaTravaEntrada());
}

TEST_F(TCad_EntradaFechamentoTest, LockIsOfferedOnlyForRecentEntriesWithAValue)
{
    struct Caso {
        int diasAtras;
        const char *total;
        bool oferece;
    };
    // The limit lies between 59 and 60 days: 59 is offered, 60 is not. The case -59 is an entry
    // dated 59 days ahead, which is still offered, and a recent entry with a zero total is not.
    for (const Caso c : {Caso{59, "10", true}, Caso{60, "10", false}, Caso{-59, "10", true}, Caso{10, "0", false}}) {
        SCOPED_TRACE(c.diasAtras);
        const QDate data = QDate::currentDate().addDays(-c.diasAtras);
        const qint64 e = entrada("6", c.total, data, data);
        // A zero entry gets no line, because closing takes the total from the lines and would give
        // it a value.
        if (QString::fromLatin1(c.total) != u"0")
            linha(e, papel, QString::fromLatin1(c.total));
        TCad_Entrada &t = abre(e);
        t.imprimeEntrada = [](const QString &, qint64, bool) {};
        // The prompter is shared by all the cases, so the boxes of the former case are removed;
        // otherwise its question would still be found.
        a.prompter.shown.clear();
        // Yes is queued in every case, so an entry that stays unlocked was not asked rather than
        // declined.
        a.prompter.answers = {Prompter::mrYes};
        t.ImprimirClick(false);
        EXPECT_EQ(mensagens().contains("Deseja travar essa entrada agora?"), c.oferece);
        EXPECT_EQ(trava(e), c.oferece ? "S" : "");
    }
}

TEST_F(TCad_EntradaFechamentoTest, FailureWhilePrintingOrLockingLeavesTheEntryOpen)
{
    parametroEmpresa("TravaEntradaImpressao", "S");
    const qint64 e = entrada("6", "10");
    linha(e, papel, "10");
    TCad_Entrada &t = abre(e);
    // Printing comes before locking. If it fails, the error must reach the caller unchanged, with
    // the lock still NULL and the screen on the same entry, not left in edit state.
    t.imprimeEntrada = [](const QString &, qint64, bool) { throw std::runtime_error("impressora"); };
    EXPECT_THROW(t.ImprimirClick(true), std::runtime_error);
    EXPECT_EQ(trava(e), "");
    EXPECT_EQ(t.NumeroAtual(), e);
    EXPECT_FALSE(t.Entra1.isEditing());

    // The lock statement itself failing: nothing half-written, the entry still open.
    t.imprimeEntrada = [](const QString &, qint64, bool) {};
    executa(a.dbs.zelva(), "CREATE EXCEPTION E_TRAVA 'trava recusada'");
    // The trigger rejects only an update that sets the lock to S. Other updates of the header
    // during closing still pass, so the failure falls on the lock statement.
    executa(a.dbs.zelva(), "CREATE TRIGGER ENTRA1_FALHA FOR ENTRA1 BEFORE UPDATE AS BEGIN "
            "IF (NEW.TRAVA = 'S') THEN EXCEPTION E_TRAVA; END");
    EXPECT_ANY_THROW(t.ImprimirClick(false));
    EXPECT_EQ(trava(e), "");
    // The screen must not believe in a lock that the database refused, so its own check still has
    // to let changes through.
    EXPECT_NO_THROW(t.ChecaTravaEntrada());
}

TEST_F(TCad_EntradaFechamentoTest, ActivityCodeIsLookedUpInTheFinanceList)
{
    TCad_Entrada &t = abre(entrada());
    // A known code returns its description for display; an unknown one shows the message and
    // aborts.
    EXPECT_EQ(t.ServicosATIVIDADEFEDERALValidate("1401"), "Lubrificação, limpeza e revisão de máquinas");
    EXPECT_THROW(t.ServicosATIVIDADEFEDERALValidate("1402"), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Atividade não encontrada");
}

TEST_F(TCad_EntradaFechamentoTest, LabelRowsFollowTheBarcodeKindAndTheStocksTraceability)
{
    const qint64 e = entrada();
    // A quantity of 3 with a factor of 12 makes 36 units, the figure expected on the label.
    linha(e, remedio, "10", "AB1", QDate(2027, 5, 31), 3, 12);
    linha(e, papel, "10", "X", QDate(2019, 12, 31));
    // The medicine was inserted first, so the lowest sequence is its line.
    const QString seq = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(SEQUENCIA) FROM ENTRA2 WHERE ENTRADA = %1").arg(e)).toString();
    TCad_Entrada &t = abre(e);
    QList<QStringList> l = t.LinhasEtiqueta();
    // One heading row and one row for each of the two lines.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].mid(1, 3), (QStringList{"Codigo", "Descrição", "Lote"}));
    EXPECT_EQ(l[1], (QStringList{"1", QString::number(remedio), "DIPIRONA 500 MG", "AB1", "31/05/27", "36", "2", seq}));
    // The paper's code is its product number behind a 1, while the medicine above shows the plain
    // number. The paper's expiry date in 2019 is expected to come out blank.
    EXPECT_EQ(l[2][1], "1" + QString::number(papel));
    EXPECT_EQ(l[2][4], "");
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET RASTREABILIDADE = 'S' WHERE ESTOQUE = 1");
    // Opened again so that the stock's changed setting is in force. The code then becomes 2
    // followed by the line's sequence, so the label points to this line of this entry and no
    // longer just to the product.
    TCad_Entrada &u = abre(e);
    QString titulo;
    QList<QStringList> entregues;
    u.abreEtiquetas = [&](const QString &t, const QList<QStringList> &linhas) {
        titulo = t;
        entregues = linhas;
    };
    u.BitBtn1Click();
    EXPECT_EQ(titulo, "Impressão de Etiqueta");
    ASSERT_EQ(entregues.size(), 3);
    EXPECT_EQ(entregues[1][1], "2" + seq);
}

TEST_F(TCad_EntradaFechamentoTest, InvoiceSearchLooksBackFirstThenForward)
{
    // Entries are numbered in rising order, so the two with invoice 3377 lie on either side of the
    // one opened. From the middle the lower one is found first; from there nothing lower matches,
    // and the search goes up to the higher one.
    const qint64 baixa = entrada("1", "0", QDate::currentDate(), QDate::currentDate(), "3377");
    const qint64 meio = entrada();
    const qint64 alta = entrada("1", "0", QDate::currentDate(), QDate::currentDate(), "3377");
    TCad_Entrada &t = abre(meio);
    a.prompter.inputs = {QStringLiteral("3377")};
    t.BuscaPorNotaFiscalClick();
    EXPECT_EQ(t.NumeroAtual(), baixa);
    a.prompter.inputs = {QStringLiteral("3377")};
    t.BuscaPorNotaFiscalClick();
    EXPECT_EQ(t.NumeroAtual(), alta);
    // Input that is not an invoice number aborts the search and leaves the current entry where it
    // was.
    a.prompter.inputs = {QStringLiteral("9' OR '1'='1")};
    EXPECT_THROW(t.BuscaPorNotaFiscalClick(), SilentAbort);
    EXPECT_EQ(t.NumeroAtual(), alta);
    // A number that matches nothing gives a message but no abort, and the screen stays on its
    // entry.
    a.prompter.inputs = {QStringLiteral("555")};
    t.BuscaPorNotaFiscalClick();
    EXPECT_EQ(mensagens().last(), "Registro não Encontrado!");
    EXPECT_EQ(t.NumeroAtual(), alta);
}

} // namespace

namespace {

// The printed entry rendered to PDF and read back as text.
TEST_F(TCad_EntradaFechamentoTest, PrintedEntryShowsHeaderLinesAndTotals)
{
    ASSERT_DB(a.dbs.fatura().executeImmediate("UPDATE EMPRESAS SET RAZAOSOCIAL = 'HOSPITAL SANTA LUZIA'"));
    // The company is selected after its name was changed, because the report has to print the new
    // name.
    ASSERT_DB(a.dados->MudaEmpresa(1));
    const qint64 e = entrada("1", "150.01", QDate(2026, 3, 5), QDate(2026, 3, 4), "3377");
    // The net total is 150.01 + 10 - 5.50 = 154.51, and the instalment below matches it. Gross and
    // net thus differ and can be told apart in the printed text.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET IMPOSTO = 10, DESCONTO = 5.5 WHERE NUMERO = %1").arg(e));
    linha(e, remedio, "100", "AB123", QDate(2027, 5, 31), 10);
    linha(e, papel, "50.01", "CX9", QDate(2028, 1, 15), 3);
    parcela(e, "154.51", QDate(2026, 4, 5));

    TRelEntrada rel(a.sgbd->TransZelva(), a.dados.get());
    rel.NumEstoque = QStringLiteral("1");
    rel.NumeroEntrada = e;
    ReportDocument doc;
    ASSERT_DB(doc = rel.prepare());
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("entrada.pdf"));
    ASSERT_TRUE(PdfRenderer::render(doc, arquivo).ok);
    // The layout option keeps columns side by side as printed, so a label and its value stay on
    // one line. The final dash sends the text to standard output.
    const QString texto = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // These texts also fix the formats: decimal commas, the entry date with a four-digit year and
    // the invoice date with two digits.
    for (const QString &esperado :
         {QStringLiteral("HOSPITAL SANTA LUZIA"), QStringLiteral("Espelho de Entrada"), QStringLiteral("3377"),
          QString::number(fornecedor) + QStringLiteral(" - DISTRIBUIDORA SUL"), QStringLiteral("05/03/2026"),
          QStringLiteral("04/03/26"), QStringLiteral("Unid. Estoque:1 - ALMOXARIFADO"),
          QStringLiteral("DIPIRONA 500 MG"), QStringLiteral("PAPEL A4"), QStringLiteral("150,01"),
          QStringLiteral("154,51"), QStringLiteral("5,50"), QStringLiteral("05/04/2026"), QStringLiteral("RelEntrada")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // Another entry of the same report object prints only its own lines.
    rel.NumeroEntrada = entrada("6", "0");
    ASSERT_DB(doc = rel.prepare());
    ASSERT_TRUE(PdfRenderer::render(doc, arquivo).ok);
    EXPECT_FALSE(runTool(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")}).contains(QStringLiteral("DIPIRONA")));
}

} // namespace
