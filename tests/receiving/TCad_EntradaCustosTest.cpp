// Money tools of the entry screen against real ledgers: average cost of transfer and
// non-purchase entries, bulk re-pricing, discount spread, integrity check and line audit.

#include "EntradaAmbiente.h"

#include "base/SilentAbort.h"

namespace {

// Drives the entry screen's cost, discount, integrity and audit commands against rows written
// straight into the database, then compares the stored lines and the messages shown. A test first
// builds its ledger with cabecalho and item, which commit their own transactions, so the data must
// be in place before telaEm brings the entry up on the screen. After the command runs,
// colunaDasLinhas and texto read the results back from the database as text, not from the screen's
// datasets. Expected prices are therefore strings with the scale of the cast column, such as
// "5.3000".
class CustosEntrada : public EntradaAmbiente {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the statements below already use its databases. The
        // unit is inserted before the products are pointed at it.
        EntradaAmbiente::SetUp();
        executa(a.dbs.zelva(), "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')");
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET COD_EMBALAGEM = 1, ATIVO = 'S'");
    }
    // A header of this stock, type and date; its number.
    qint64 cabecalho(const QString &estoque, const QString &tipo, const QDate &data, const QString &empenho = {})
    {
        // The base helper creates the header and gives its number; type and link are then set by
        // an update. An empty empenho is stored as NULL, not as an empty string.
        const qint64 n = entrada(estoque, data);
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("UPDATE ENTRA1 SET TIPOENTRADA = :T, EMPENHO = :E WHERE NUMERO = :N");
        q.setParam("T", tipo);
        q.setParam("E", empenho.isEmpty() ? QVariant() : QVariant(empenho));
        q.setParam("N", n);
        q.exec();
        tr.commit();
        return n;
    }
    // A line written as another workstation would, in the header's stock.
    void item(qint64 entrada, const QString &estoque, double quantidade, double unitario, double precoCompra = -1)
    {
        // The row goes in by plain SQL and is committed here, so none of the screen's cell entry
        // takes part. That lets a test store a line in a stock other than its header's.
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, PRECOCOMPRA, MOVSTOK, "
                 "DESCONTO, IPI) VALUES (0, :E, :P, :Q, 1, :U, :PC, :S, 0, 0)");
        q.setParam("E", entrada);
        q.setParam("P", produto);
        q.setParam("Q", quantidade);
        q.setParam("U", unitario);
        // A negative precoCompra, the default, means "same as unitario". Zero is a real price and
        // is stored as zero, which the recalculation tests rely on.
        q.setParam("PC", precoCompra < 0 ? unitario : precoCompra);
        q.setParam("S", estoque);
        q.exec();
        tr.commit();
    }
    // Opens the screen in the given stock and goes to the entry by its number, as typed into the
    // code search. Call it again after changing rows by SQL, so that the commands work on the new
    // values.
    TCad_Entrada &telaEm(qint64 numero, const QString &estoque = QStringLiteral("1"))
    {
        TCad_Entrada &t = abre(estoque);
        t.BotaoCodigoClick(QString::number(numero));
        EXPECT_EQ(t.NumeroAtual(), numero);
        if (!t.Entra2.active())
            t.Entra2.open();
        return t;
    }
    // Wraps a scalar query in a cast over Firebird's one-row RDB$DATABASE. The query must yield
    // one column and at most one row; no row gives an empty string.
    QString texto(const QString &sql) { return le(a.dbs.zelva(), "SELECT CAST((" + sql + ") AS VARCHAR(40)) FROM RDB$DATABASE").toString(); }
    // The column name is pasted into the SQL because a parameter cannot stand for an identifier.
    // Ordering by SEQUENCIA lets the tests compare the lines by position.
    QStringList colunaDasLinhas(const char *coluna, qint64 entrada)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QString("SELECT CAST(%1 AS VARCHAR(40)) FROM ENTRA2 WHERE ENTRADA = :E ORDER BY SEQUENCIA")
                     .arg(QString::fromLatin1(coluna)));
        q.setParam("E", entrada);
        QStringList r;
        for (q.open(); !q.eof(); q.next())
            r << q.value(0).toString().trimmed();
        return r;
    }
};

TEST_F(CustosEntrada, AverageCostAgainstAHandComputedLedgerOfStockOne)
{
    const QDate hoje = QDate::currentDate();
    // Stock 1: 10 at 2.00, 10 at 5.00 (3.50), 5 out, 10 at 8.00: (80 + 15 x 3.50) / 25 = 5.30.
    item(cabecalho("1", "1", hoje.addDays(-4)), "1", 10, 2);
    item(cabecalho("1", "1", hoje.addDays(-3)), "1", 10, 5);
    saida(hoje.addDays(-2), 5, QString(), QDate());
    item(cabecalho("1", "1", hoje.addDays(-1)), "1", 10, 8);

    // A donation received by stock 2 is priced at stock 1's cost.
    const qint64 doacao = cabecalho("2", "6", hoje);
    item(doacao, "2", 1, 0, 0);
    item(doacao, "2", 1, 9, 9);
    TCad_Entrada &t = telaEm(doacao, "2");
    // One answer is enough: the line at zero is priced without asking, so the No belongs to the
    // line at 9.
    a.prompter.answers = {Prompter::mrNo};
    t.CalcularCustoEntradaClick();
    EXPECT_EQ(colunaDasLinhas("UNITARIO", doacao), (QStringList{"5.3000", "9.0000"}))
        << "a zero price is recalculated without a question, a priced line answered No stays";
    EXPECT_EQ(mensagens(), (QStringList{"O produto já tem valor deseja recalcular o custo?", "Cálculo executado com sucesso"}));

    a.prompter.shown.clear();
    // Both lines now carry a price, 5.30 and 9.00, so the second run asks twice and needs two
    // answers.
    a.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
    t.CalcularCustoEntradaClick();
    EXPECT_EQ(colunaDasLinhas("UNITARIO", doacao), (QStringList{"5.3000", "5.3000"}));

    // Type 1, a purchase, is refused with a message, and even its zero price stays as it was.
    const qint64 compra = cabecalho("1", "1", hoje);
    item(compra, "1", 1, 0, 0);
    TCad_Entrada &c = telaEm(compra);
    a.prompter.shown.clear();
    c.CalcularCustoEntradaClick();
    EXPECT_EQ(mensagens(), QStringList{"Não pode ser realizado o cálculo para o tipo de entrada selecionado."});
    EXPECT_EQ(colunaDasLinhas("UNITARIO", compra), QStringList{"0.0000"});
}

TEST_F(CustosEntrada, TransferIsPricedAtTheSendingStocksCost)
{
    const QDate hoje = QDate::currentDate();
    // Stock 2 averages (10 x 2 + 10 x 4) / 20 = 3.00. Had the receiving stock been used, the lines
    // would come out at 50.
    item(cabecalho("2", "1", hoje.addDays(-2)), "2", 10, 2);
    item(cabecalho("2", "1", hoje.addDays(-1)), "2", 10, 4);
    item(cabecalho("1", "1", hoje.addDays(-1)), "1", 10, 50); // stock 1's own cost is not used
    Transaction tr(a.dbs.zelva());
    Query h(tr);
    // RETURNING gives the number the exit was stored under; "TR" plus that number in the entry's
    // EMPENHO is what ties the transfer to it. The exit's STOK, 2, names the sending stock.
    h.setSql("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
             "VALUES (0, 7, :D, :D, 1, 1, '2', '3') RETURNING CODSAIDA");
    h.setParam("D", hoje);
    const qint64 codsaida = h.singleValue().toLongLong();
    tr.commit();

    const qint64 transf = cabecalho("1", "3", hoje, "TR" + QString::number(codsaida));
    item(transf, "1", 2, 1);
    item(transf, "1", 3, 1);
    TCad_Entrada &t = telaEm(transf);
    t.CalcCMUClick();
    EXPECT_EQ(colunaDasLinhas("UNITARIO", transf), (QStringList{"3.0000", "3.0000"}));

    // A link value that names no exit of this database leaves the lines.
    const qint64 externa = cabecalho("1", "3", hoje, "TRE99");
    item(externa, "1", 1, 1);
    TCad_Entrada &e = telaEm(externa);
    e.CalcCMUClick();
    EXPECT_EQ(colunaDasLinhas("UNITARIO", externa), QStringList{"1.0000"});
}

// The cost is taken as of the day before each entry. For the donation that leaves just the 10
// units at 2.00; counting its own lines as well would give (20 + 7 + 2) / 12, about 2.42.
TEST_F(CustosEntrada, BulkRepricingSkipsPurchasesAndUsesTheDayBefore)
{
    const QDate hoje = QDate::currentDate();
    item(cabecalho("1", "1", hoje.addDays(-3)), "1", 10, 2);
    const qint64 doacao = cabecalho("1", "6", hoje.addDays(-1));
    item(doacao, "1", 1, 7, 7);
    item(doacao, "1", 1, 2, 2); // already at the cost
    const qint64 compra = cabecalho("1", "1", hoje);
    item(compra, "1", 1, 9, 9);
    // A transfer whose link has the right form but names an exit that was not inserted: its price
    // stays at 4 and the run logs it, then carries on to its closing message.
    const qint64 perdida = cabecalho("1", "3", hoje, "TR999999");
    item(perdida, "1", 1, 4, 4);
    executa(a.dbs.zelva(), "UPDATE ENTRA1 SET TRAVA = 'S'");

    TCad_Entrada &t = abre();
    t.BitBtn11Click();
    EXPECT_EQ(colunaDasLinhas("UNITARIO", doacao), (QStringList{"2.0000", "2.0000"})) << "locked entries are re-priced";
    EXPECT_EQ(colunaDasLinhas("PRECOCOMPRA", doacao), (QStringList{"2.000000", "2.000000"}));
    EXPECT_EQ(colunaDasLinhas("UNITARIO", compra), QStringList{"9.0000"});
    EXPECT_EQ(colunaDasLinhas("UNITARIO", perdida), QStringList{"4.0000"});
    // The whole list is compared, so the skipped purchase must leave no log line.
    EXPECT_EQ(t.LogRecalculo, QStringList{"Náo foi possivel achar o estoque resposavel pela transferencia Entrada "
                                          + QString::number(perdida) + " vindo da saida nº 999999"});
    EXPECT_EQ(mensagens().back(), "Fim do Processo de recalculo");
    // The run rewrites locked entries, yet this flag must read false once it is over.
    EXPECT_FALSE(t.DeixaPassarAlteracao);
}

TEST_F(CustosEntrada, DiscountSpreadOverTheLines)
{
    const qint64 n = cabecalho("1", "1", QDate::currentDate());
    item(n, "1", 10, 50);
    item(n, "1", 5, 100);
    // 50 off a total of 1000 is 5 per cent, and each line gets that percentage, not an amount: 500
    // at 5 per cent is 25 per line, 50 in all. The header's discount then drops to zero, so it is
    // not counted twice.
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TOTAL = 1000, DESCONTO = 50 WHERE NUMERO = %1").arg(n));
    TCad_Entrada &t = telaEm(n);
    t.MenuItem1Click();
    EXPECT_EQ(colunaDasLinhas("DESCONTO", n), (QStringList{"5.0000", "5.0000"}));
    EXPECT_EQ(texto(QString("SELECT CAST(DESCONTO AS NUMERIC(18,2)) FROM ENTRA1 WHERE NUMERO = %1").arg(n)), "0.00");

    // Nothing to spread, or nothing to spread it over.
    executa(a.dbs.zelva(), QString("UPDATE ENTRA2 SET DESCONTO = 0 WHERE ENTRADA = %1").arg(n));
    // The header's discount is already zero from the first spread, so this call ends without a
    // message.
    TCad_Entrada &z = telaEm(n);
    a.prompter.shown.clear();
    z.MenuItem1Click();
    EXPECT_TRUE(mensagens().isEmpty());
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TOTAL = 0, DESCONTO = 50 WHERE NUMERO = %1").arg(n));
    TCad_Entrada &v = telaEm(n);
    // The message is shown before the abort is thrown, and the lines keep their zero discount.
    EXPECT_THROW(v.MenuItem1Click(), SilentAbort);
    EXPECT_EQ(mensagens().back(), "Não é possível distribuir o desconto: o total da entrada é zero.");
    EXPECT_EQ(colunaDasLinhas("DESCONTO", n), (QStringList{"0.0000", "0.0000"}));
}

TEST_F(CustosEntrada, TotalDoubleClickRebuildsTheStockRow)
{
    const qint64 n = cabecalho("1", "1", QDate::currentDate());
    item(n, "1", 10, 2);
    // Spoils the stored total on purpose; the rebuild must bring it back to 10, the quantity of
    // the one line.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET ENTRADA = 999 WHERE STOK = 1");
    TCad_Entrada &t = telaEm(n);
    t.DBEdit6DblClick();
    EXPECT_EQ(texto("SELECT CAST(ENTRADA AS INTEGER) FROM PRODSTOK WHERE STOK = 1"), "10");
    EXPECT_EQ(mensagens().back(), "Final de Calculo");
}

TEST_F(CustosEntrada, IntegrityCheckRepairsLinesOfAnotherStock)
{
    const qint64 n = cabecalho("1", "1", QDate::currentDate());
    item(n, "1", 4, 1);
    TCad_Entrada &t = telaEm(n);
    t.VerificaIntegridadeClick();
    EXPECT_EQ(mensagens().back(), "Verificação concluida sem erros");

    const qint64 m = cabecalho("1", "1", QDate::currentDate());
    // The line moves stock 2 while its header belongs to stock 1. The repair carries its 6 units
    // over: stock 1 goes from 4 to 10 and stock 2 from 6 to 0. The lock set below does not prevent
    // it.
    item(m, "2", 6, 1);
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = %1").arg(m));
    TCad_Entrada &r = telaEm(m);
    r.VerificaIntegridadeClick();
    EXPECT_EQ(mensagens().back(), "Verificação concluida com erros");
    EXPECT_EQ(colunaDasLinhas("MOVSTOK", m), QStringList{"1"});
    EXPECT_EQ(texto("SELECT CAST(SALDO AS INTEGER) FROM PRODSTOK WHERE STOK = 1"), "10");
    EXPECT_EQ(texto("SELECT CAST(SALDO AS INTEGER) FROM PRODSTOK WHERE STOK = 2"), "0");
}

TEST_F(CustosEntrada, LineAuditTexts)
{
    const qint64 n = cabecalho("1", "1", QDate::currentDate());
    item(n, "1", 1, 1);
    // A creating user of 0 counts as no author, so the text is the "nothing available" one.
    executa(a.dbs.zelva(), "UPDATE ENTRA2 SET USER1 = 0");
    TCad_Entrada &t = telaEm(n);
    EXPECT_EQ(t.TextoAuditoriaItem(), "Nenhuma Informação Disponível sobre autoria da informação");

    executa(a.dbs.zelva(), "UPDATE ENTRA2 SET USER1 = 1, IP = '10.0.0.5', VERSAO = '2.1', DATA1 = '2026-03-04 10:00:00'");
    const QString seq = texto("SELECT SEQUENCIA FROM ENTRA2");
    TCad_Entrada &c = telaEm(n);
    const QString criado = c.TextoAuditoriaItem();
    // The check stops after the user's number and dash, leaving the name that follows open.
    EXPECT_TRUE(criado.startsWith("Responsável pela inclusão: 1 - ")) << criado.toStdString();
    EXPECT_TRUE(criado.contains("Ip da máquina da inclusao:10.0.0.5\rVersão na inclusao:2.1\r\rRastreabilidade: R" + seq))
        << criado.toStdString();

    // With a changing user set, the text gains a block about the last change and words the
    // creation address slightly differently ("de inclusao" for "da inclusao"). The traceability
    // code, R plus the line's SEQUENCIA, still closes it.
    executa(a.dbs.zelva(), "UPDATE ENTRA2 SET USER2 = 1, IP1 = '10.0.0.6', DATA2 = '2026-03-05 11:00:00'");
    TCad_Entrada &m = telaEm(n);
    const QString mudado = m.TextoAuditoriaItem();
    EXPECT_TRUE(mudado.contains("Ip da máquina de inclusao:10.0.0.5\r")) << mudado.toStdString();
    EXPECT_TRUE(mudado.contains("\rResponsável pela ultima alteração: 1 - ")) << mudado.toStdString();
    EXPECT_TRUE(mudado.endsWith("Ip da máquina da alteração:10.0.0.6\r\r\rRastreabilidade: R" + seq))
        << mudado.toStdString();
}

} // namespace
