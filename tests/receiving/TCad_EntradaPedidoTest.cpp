// A new entry filled from a purchase order against real databases: the approval signatures,
// earlier receipts of the order, programmed deliveries, what each line, instalment, service
// and apportionment row becomes, and the two order lists.

#include "EntradaAmbiente.h"

#include "base/SilentAbort.h"
#include "data/ContagemDeComandos.h"
#include "data/DbError.h"

namespace {

// Fixture for the order tests. pedido() and linhas() write an order and commit it, recebe() types
// its number in a new entry and leaves the box, and entradaDo() and colunas() read the result back
// from the database, so the checks rest on what was saved and not on what the screen holds.
class PedidoEntrada : public EntradaAmbiente {
protected:
    void SetUp() override
    {
        EntradaAmbiente::SetUp();
        executa(a.dbs.zelva(), "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')");
        // Changes only the products present at this point. The ones a test adds later with
        // produtoNovo() are not touched by it.
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET COD_EMBALAGEM = 1, ATIVO = 'S'");
        // The cost centres the stocks name (the generator numbered them on insert).
        executa(a.dbs.zelva(), "UPDATE CCUSTO SET CCUSTO = 7 WHERE A_NOME = 'ALMOXARIFADO CENTRAL'");
        // Cost centre 8 is the alternative to the default 7 of Pedido, so a test can tell a value
        // that was copied or chosen from the usual one.
        executa(a.dbs.zelva(), "UPDATE CCUSTO SET CCUSTO = 8 WHERE A_NOME = 'FARMÁCIA CENTRAL'");
    }

    // The defaults describe an order with two signatures and no third, a net value of 100 and
    // today's date. A QVariant left without a value is bound as SQL null, which is how a missing
    // signature, EMPENHO or cost centre is written.
    struct Pedido {
        double total = 100, desconto = 0, imposto = 0;
        QVariant a1 = 1, a2 = 1, a3;
        QVariant ccusto = 7;
        QVariant empenho;
        QDate data = QDate::currentDate();
    };
    // Gives the order number 0 and takes the real one from RETURNING. The order goes to the
    // fixture's supplier; a test that needs another one updates CLIFOR afterwards. The commit
    // comes before the return because the rows must be there when the screen looks for the order.
    qint64 pedido(const Pedido &p)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, CCUSTO, TOTAL, DESCONTO, IMPOSTO, ASSINATURA1, ASSINATURA2, "
                 "ASSINATURA3, TRANSPORTE, EMPENHO, TIPOFRETE, VALORFRETE, PAG) VALUES (0, 'P-Pedido', :F, :D, :CC, :T, "
                 ":DESC, :I, :A1, :A2, :A3, 'TRANSLOG', :E, 'FOB', 15, '30 DIAS') RETURNING NUMERO");
        q.setParam("F", fornecedor);
        q.setParam("D", p.data);
        q.setParam("CC", p.ccusto);
        q.setParam("T", p.total);
        q.setParam("DESC", p.desconto);
        q.setParam("I", p.imposto);
        q.setParam("A1", p.a1);
        q.setParam("A2", p.a2);
        q.setParam("A3", p.a3);
        q.setParam("E", p.empenho);
        // No separate exec() is needed: singleValue() runs the insert and hands back the returned
        // NUMERO.
        const qint64 n = q.singleValue().toLongLong();
        tr.commit();
        return n;
    }
    // The discount is an amount of money for the whole line, not a percentage, and the price is
    // for one package of `fator` units. A default date is invalid and stands for a line with no
    // programmed delivery.
    struct Linha {
        int produto;
        double quantidade, unitario;
        QVariant fator = 1;
        double desconto = 0;
        QDate entrega = {};
        QString marca = {};
    };
    void linhas(qint64 numero, const QList<Linha> &ls)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // PC2 keeps the order in PEDIDOPC and the product in NUMERO, so parameter P takes the
        // order number and N the product. Swapping them would still bind without complaint, as
        // both are integers.
        q.setSql("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, UNITARIO, FATOR, DESCONTO, IPI, ENTREGA, MARCA) "
                 "VALUES (0, :P, :N, :Q, :U, :F, :D, 0, :E, :M)");
        // One query serves all the lines, so each pass sets every parameter again; one left out
        // would keep the value of the line before. Lines go in list order, which the tests count
        // on when they name the line that comes first.
        for (const Linha &l : ls) {
            q.setParam("P", numero);
            q.setParam("N", l.produto);
            q.setParam("Q", l.quantidade);
            q.setParam("U", l.unitario);
            q.setParam("F", l.fator);
            q.setParam("D", l.desconto);
            // An invalid date and an empty brand are written as null, so that the screen meets a
            // line without a date or brand and not one with an odd value.
            q.setParam("E", l.entrega.isValid() ? QVariant(l.entrega) : QVariant());
            q.setParam("M", l.marca.isEmpty() ? QVariant() : QVariant(l.marca));
            q.exec();
        }
        tr.commit();
    }
    // A new entry of stock 1 whose order box is left with this order; the entry that took it,
    // or 0.
    qint64 recebe(qint64 numero)
    {
        // The calls follow the user's path: open the screen, start a new entry, fill PEDIDO, leave
        // the box. The order number has to be in the field before w_PedidoExit() runs.
        TCad_Entrada &t = abre();
        t.ActIncluirExecute();
        t.Entra1.fieldByName("PEDIDO").setValue(numero);
        // Only SilentAbort is swallowed, since a refusal is a normal result here and the test
        // reads it from the messages. Other exceptions go through to the caller, which the refused
        // apportionment test needs in order to see its DbError.
        try {
            t.w_PedidoExit();
        } catch (const SilentAbort &) {
        }
        return entradaDo(numero);
    }
    // Returns the newest entry that carries the order. With no entry MAX gives null, which
    // converts to 0. After a refused second receipt the result is therefore the number of the
    // earlier entry, and tests compare against that.
    qint64 entradaDo(qint64 numero)
    {
        return le(a.dbs.zelva(), QString("SELECT MAX(NUMERO) FROM ENTRA1 WHERE PEDIDO = %1").arg(numero)).toLongLong();
    }
    // Gives one string per entry line, in SEQUENCIA order, with the fields trimmed and joined by a
    // bar, as in "6|0". `expr` is pasted into the SELECT, so callers can cast each column to fix
    // its number of decimals. A null field comes out as an empty piece.
    QStringList colunas(qint64 entrada, const QString &expr)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("SELECT " + expr + " FROM ENTRA2 WHERE ENTRADA = :E ORDER BY SEQUENCIA");
        q.setParam("E", entrada);
        QStringList r;
        for (q.open(); !q.eof(); q.next()) {
            QStringList c;
            for (int i = 0; i < q.fieldCount(); ++i)
                c << q.value(i).toString().trimmed();
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_F(PedidoEntrada, SignaturesAtTheLimitAboveItAndWithTheThird)
{
    parametroEmpresa("EXIGIRASSINATURA", "S");
    const QString tres = "impossível dar entrada, notas com valor maior que R$ 5.000,00.\rnecessário 3 assinaturas";
    const QString duas = "impossível dar entrada na nota\rnecessário no mínimo 2 assinaturas";
    // Two signatures are enough up to 4999.00 and no longer at 4999.01, although the message
    // speaks of 5.000,00. The third signature is enough alone, at 9000.00 as at 100.00. A
    // signature of 0 counts as none, so 1 and 0 is refused like 1 and null.
    struct Caso {
        // Goes in as the order's TOTAL. Discount and tax stay at 0, so the net value is this same
        // number.
        double liquido;
        QVariant a1, a2, a3;
        QString recusa; // empty: accepted
    } casos[] = {
        {4999.00, 1, 2, {}, {}},     {4999.01, 1, 2, {}, tres}, {4999.01, 1, 2, 3, {}},
        {9000.00, {}, {}, 3, {}},    {100.00, 1, {}, {}, duas}, {100.00, {}, {}, 3, {}},
        {100.00, 1, 0, {}, duas},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 %2/%3/%4").arg(c.liquido).arg(c.a1.toString(), c.a2.toString(), c.a3.toString()).toStdString());
        Pedido p;
        p.total = c.liquido;
        p.a1 = c.a1;
        p.a2 = c.a2;
        p.a3 = c.a3;
        const qint64 n = pedido(p);
        linhas(n, {{produto, 1, 10}});
        // Messages pile up in the prompter, so they are cleared for each case; the comparison
        // below expects the refusal to be the only one.
        a.prompter.shown.clear();
        const qint64 entrada = recebe(n);
        if (c.recusa.isEmpty()) {
            EXPECT_NE(entrada, 0);
        } else {
            EXPECT_EQ(entrada, 0);
            EXPECT_EQ(mensagens(), QStringList{c.recusa});
            EXPECT_FALSE(tela->Entra1.isEditing()) << "a refusal cancels the new header";
        }
    }
}

TEST_F(PedidoEntrada, FillsHeaderLinesInstalmentsServicesAndApportionment)
{
    const int semFator = produtoNovo(a.dbs.zelva(), "SERINGA 5 ML");
    const int caixa = produtoNovo(a.dbs.zelva(), "LUVA M");
    Pedido p;
    // Differs from the default 7, so that the 8 found in the entry's header can only have come
    // from the order.
    p.ccusto = 8;
    p.empenho = "EMP-77";
    p.imposto = 4;
    const qint64 n = pedido(p);
    // None of these lines has a delivery date, so the order is received without a date question
    // and no answer is queued. The product `caixa` appears twice, with factors 3 and 1, to show
    // that equal products stay separate lines.
    linhas(n, {{produto, 5, 20.0, 1, 10.0, {}, "MEDLEY"},
               {semFator, 3, 7.5, 0},
               {caixa, 2, 10.0, 3},
               {caixa, 1, 3.3333, 1}});
    // The due date and the forecast differ by two days, so exchanging the two columns in the copy
    // would show.
    executa(a.dbs.zelva(), QString("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES (0, %1, '2030-01-10', "
                    "'2030-01-12', 60)").arg(n));
    executa(a.dbs.zelva(), QString("INSERT INTO PC_SERVICOS (SEQUENCIA, PEDIDOPC, DESCRICAO, QUANTIDADE, UNITARIO, DESCONTO) "
                    "VALUES (0, %1, 'INSTALAÇÃO', 2, 12.5, 1)").arg(n));
    executa(a.dbs.zelva(), QString("INSERT INTO PC4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) VALUES (0, %1, 11, 22, 40)").arg(n));

    const qint64 e = recebe(n);
    ASSERT_NE(e, 0) << mensagens().join("; ").toStdString();
    // The screen must also be standing on the entry it has just written, not only have saved it.
    EXPECT_EQ(tela->NumeroAtual(), e);
    // The fields are joined into one string, and in SQL joining a null gives null. A single field
    // left unfilled therefore empties the whole result and fails the comparison.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CLIFOR || '|' || CCUSTO || '|' || TRIM(TRANSPORTE) || '|' || TRIM(EMPENHO) || '|' || "
                         "TRIM(TIPOFRETE) || '|' || CAST(VALORFRETE AS NUMERIC(18,2)) || '|' || TRIM(PAG) || '|' || "
                         "CAST(IMPOSTO AS NUMERIC(18,2)) || '|' || CODIGO || '|' || IIF(CAST(DATA AS DATE) = CURRENT_DATE, 'hoje', 'outro') "
                         "FROM ENTRA1 WHERE NUMERO = %1").arg(e))
                  .toString()
                  .trimmed(),
              QString("%1|8|TRANSLOG|EMP-77|FOB|15.00|30 DIAS|4.00|1|hoje").arg(fornecedor));
    // Discount 10.00 on 5 x 20.00 is 10 %; a factor of 0 is one unit per package and the
    // package price is the unit price; 10.00 / 3 to four places; 3.3333 by factor 1.
    EXPECT_EQ(colunas(e, "NUMERO, CAST(CAST(QUANTPEDIDO AS NUMERIC(18,2)) AS VARCHAR(20)), "
                         "CAST(CAST(QUANTIDADE AS NUMERIC(18,2)) AS VARCHAR(20)), FATOR, CAST(PRECOCOMPRA AS VARCHAR(20)), "
                         "CAST(DESCONTO AS VARCHAR(20)), CAST(UNITARIO AS VARCHAR(20)), COALESCE(MARCA, '')"),
              (QStringList{QString("%1|5.00|5.00|1|20.000000|10.0000|20.0000|MEDLEY").arg(produto),
                           QString("%1|3.00|3.00|1|7.500000|0.0000|7.5000|").arg(semFator),
                           QString("%1|2.00|2.00|3|10.000000|0.0000|3.3333|").arg(caixa),
                           QString("%1|1.00|1.00|1|3.333300|0.0000|3.3333|").arg(caixa)}));
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(VENCIMENTO AS DATE) || '|' || CAST(PREVISAO AS DATE) || '|' || VALOR FROM ENTRA3 "
                         "WHERE NUMERO = %1").arg(e)).toString(),
              "2030-01-10|2030-01-12|60.00");
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT DESCRICAO || '|' || QUANTIDADE || '|' || UNITARIO || '|' || DESCONTO FROM ENTRA_SERVICOS "
                         "WHERE ENTRADA = %1").arg(e)).toString(),
              QStringLiteral("INSTALAÇÃO|2.0000|12.5000|1.0000"));
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CUSTOS || '|' || DEPTO || '|' || VALOR FROM ENTRA4 WHERE NUMEROCPR = %1").arg(e)).toString(),
              "11|22|40.00");
    // Copying the apportionment also closes it on the order: the PC4 rows get today's DATABAIXA.
    // The refused apportionment test checks the opposite case, where it stays null.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT IIF(CAST(DATABAIXA AS DATE) = CURRENT_DATE, 'baixado', 'aberto') FROM PC4 "
                         "WHERE NUMEROCPR = %1").arg(n)).toString(),
              "baixado");
    // Lines (90 + 22.50 + 20 + 3.33) and the service (24) make the header's total.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(CAST(TOTAL AS NUMERIC(18,2)) AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toString(), "159.83");
    // Stock moves in units, not packages: 2 packages of 3 plus 1 package of 1 make 7.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(SALDO AS DOUBLE PRECISION) FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 1").arg(caixa)).toDouble(), 7.0);
}

TEST_F(PedidoEntrada, AnOrderReceivedBeforeIsRefusedOrTakenUnderANewInvoice)
{
    const qint64 n = pedido({});
    linhas(n, {{produto, 1, 10}});
    // The earlier receipt has invoice 123, the number that is typed again further down. It is tied
    // to the order by a direct update, without going through the order box.
    const qint64 primeira = entrada("1", QDate::currentDate(), "123");
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET PEDIDO = %1 WHERE NUMERO = %2").arg(n).arg(primeira));

    parametroEmpresa("SoComPedido", "N");
    // recebe() returns the newest entry of the order, so getting the first one back proves that no
    // second entry was written.
    EXPECT_EQ(recebe(n), primeira);
    EXPECT_EQ(mensagens().last(), QString("Pedido já registrado para esse fornecedor.\rEntrada nº: %1").arg(primeira));

    parametroEmpresa("SoComPedido", "S");
    // Two answers are queued because the question comes twice: 123 already belongs to the first
    // entry and is refused with a message, then 456 is accepted and becomes the new entry's
    // invoice.
    a.prompter.inputs = {QString("123"), QString("456")};
    const qint64 segunda = recebe(n);
    ASSERT_NE(segunda, primeira);
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT TRIM(NUMERONF) FROM ENTRA1 WHERE NUMERO = %1").arg(segunda)).toString(), "456");
    EXPECT_TRUE(mensagens().contains(
        QString("Pedido já registrado para esse fornecedor com esse número de nota fiscal.\rEntrada nº: %1").arg(primeira)));
    EXPECT_EQ(a.prompter.asked.back().prompt, "Informe o número da nota fiscal.");

    // An empty optional stands for closing the question with no answer, which differs from
    // answering with an empty text.
    a.prompter.inputs = {std::nullopt};
    EXPECT_EQ(recebe(n), segunda) << "cancelling the invoice question writes nothing";
    EXPECT_FALSE(tela->Entra1.isEditing());
}

TEST_F(PedidoEntrada, ProgrammedDateCopiesItsLinesAndAnEmptyAnswerAll)
{
    const int outro = produtoNovo(a.dbs.zelva(), "GAZE");
    const QDate d1(2030, 3, 1), d2(2030, 4, 1);
    // The order in each case has one line for 01/03/2030 and one for 01/04/2030. Typing the first
    // date takes one line, an empty answer takes both, and 05/05/2030 matches neither and gives
    // the warning.
    struct Caso {
        std::optional<QString> resposta;
        QStringList produtos;
        QString aviso;
    } casos[] = {
        {QString("01/03/2030"), {QString::number(produto)}, {}},
        {QString(""), {QString::number(produto), QString::number(outro)}, {}},
        {QString("05/05/2030"), {}, "Não Existe Nenhum Produto com data de programação de entrega\rpara 05/05/2030"},
    };
    qint64 comData = 0;
    for (const Caso &c : casos) {
        // Each case needs its own order, since one that already has an entry would be handled as
        // received before and not as new.
        const qint64 n = pedido({});
        linhas(n, {{produto, 2, 4.0, 2, 0, d1, "MARCA"}, {outro, 1, 5.0, 1, 0, d2}});
        a.prompter.shown.clear();
        a.prompter.inputs = {c.resposta};
        const qint64 e = recebe(n);
        EXPECT_EQ(a.prompter.asked.back().prompt, "Informe da Data da Programação de Recebimento (dd/mm/yyyy)");
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(e, 0);
            EXPECT_EQ(mensagens(), QStringList{c.aviso});
            EXPECT_TRUE(tela->Entra1.isEditing()) << "the header stays in insert";
            continue;
        }
        EXPECT_EQ(colunas(e, "NUMERO"), c.produtos);
        // Keeps the entry of the first case, the one with a date, for the check after the loop.
        // Its line costs 4.00 for a package of 2, hence a unit price of 2.0000, and its order line
        // has a brand that must not appear.
        if (!comData)
            comData = e;
    }
    // With a date the brand is not copied; the unit price is the package price by the factor.
    EXPECT_EQ(colunas(comData, "COALESCE(MARCA, '') || CAST(UNITARIO AS VARCHAR(20))"), QStringList{"2.0000"});
}

TEST_F(PedidoEntrada, ConferenceModeLeavesTheQuantityToBeCounted)
{
    // With this parameter on, the ordered 6 goes to QUANTPEDIDO only and QUANTIDADE starts at 0.
    // In the other tests both columns receive the order's quantity.
    parametroEmpresa("conferencia", "S");
    const qint64 n = pedido({});
    linhas(n, {{produto, 6, 10}});
    const qint64 e = recebe(n);
    EXPECT_EQ(colunas(e, "CAST(QUANTPEDIDO AS INTEGER), CAST(QUANTIDADE AS INTEGER)"), QStringList{"6|0"});
}

TEST_F(PedidoEntrada, ADeactivatedProductStopsTheFillingAndKeepsWhatCameBefore)
{
    const int inativo = produtoNovo(a.dbs.zelva(), "PRODUTO ANTIGO", "N");
    const int depois = produtoNovo(a.dbs.zelva(), "DEPOIS");
    const qint64 n = pedido({});
    // The inactive product stands in the middle so that both sides can be seen: the line before it
    // is kept, and the active one after it is not reached.
    linhas(n, {{produto, 2, 10}, {inativo, 1, 10}, {depois, 1, 10}});
    executa(a.dbs.zelva(), QString("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES (0, %1, '2030-01-10', "
                    "'2030-01-10', 30)").arg(n));
    const qint64 e = recebe(n);
    ASSERT_NE(e, 0);
    EXPECT_EQ(colunas(e, "NUMERO"), QStringList{QString::number(produto)});
    EXPECT_TRUE(mensagens().last().startsWith(QString("Produto: %1 - PRODUTO ANTIGO encontra-se desativado.").arg(inativo)));
    // The instalments are not copied once a product has stopped the filling, so the entry keeps
    // its one line and no ENTRA3 row.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA3 WHERE NUMERO = %1").arg(e)).toInt(), 0);
    // The kept line has already moved the stock: its 2 units are in the balance even though the
    // filling did not finish.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(SALDO AS DOUBLE PRECISION) FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 1").arg(produto)).toDouble(), 2.0);
    // The line kept counts in the header's total.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(CAST(TOTAL AS NUMERIC(18,2)) AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toString(), "20.00");
}

// A long order costs the same per line as a short one: the header's totals are summed and the
// lines read again once for the whole batch, not after each line.
TEST_F(PedidoEntrada, ALongOrderSumsItsTotalsOnce)
{
    const int outro = produtoNovo(a.dbs.zelva(), "LUVA M");
    // Pieces of SQL text that pick out the statements to be counted. They must match the text that
    // is really run; a piece that no longer matches counts 0 for both sizes and would let the
    // comparison pass.
    const QStringList comandos = {"FROM ENTRA2 WHERE ENTRADA = :E ORDER BY SEQUENCIA", "update entra1 set TOTAL",
                                  "WHERE E2.ENTRADA = :NUMERO", "UPDATE PRODUTOS SET DATAULTCOMPRA"};
    QList<QList<int>> vezes;
    // The same order is received with 3 and with 30 lines. Two products alternate in both, so work
    // done once per product is equal and only work done once per line could differ.
    for (const int quantas : {3, 30}) {
        const qint64 n = pedido({});
        QList<Linha> ls;
        for (int i = 0; i < quantas; ++i)
            ls << Linha{i % 2 ? outro : produto, double(1 + i % 4), 2.5};
        linhas(n, ls);
        // Created after the order is written, just before recebe(), so that the count covers the
        // receiving and not the preparation.
        ContagemDeComandos contagem;
        const qint64 e = recebe(n);
        ASSERT_NE(e, 0) << mensagens().join("; ").toStdString();
        SCOPED_TRACE(quantas);
        // colunas() runs a statement that fits the first counted piece. It does so once for either
        // size, so the comparison is not disturbed.
        EXPECT_EQ(colunas(e, "NUMERO").size(), quantas);
        vezes << QList<int>{};
        for (const QString &c : comandos)
            vezes.last() << contagem.vezes(c);
        // The database compares the total with the sum of the lines, so no rounding happens in the
        // test. The condition above 0 rules out two zeros passing as equal, and on a mismatch the
        // query returns the total itself, which then shows in the failure.
        EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT IIF(E.TOTAL = (SELECT SUM(LIQUIDO) FROM ENTRA2 WHERE ENTRADA = E.NUMERO) "
                                            "AND E.TOTAL > 0, 'somado', E.TOTAL) FROM ENTRA1 E WHERE NUMERO = %1").arg(e))
                      .toString(),
                  "somado");
    }
    // Ten times the lines, the same number of sums, readings and last purchases (one per product).
    EXPECT_EQ(vezes.at(1), vezes.at(0)) << comandos.join(" / ").toStdString();
    // Equal counts alone would allow a high number in both runs. Six is a ceiling well under the
    // 30 that one statement per line would give.
    for (const int v : vezes.at(1))
        EXPECT_LE(v, 6);
}

// The order's instalments, services and apportionment go in together: a cost split the
// database refuses leaves none of them, and the order's split open, under the saved lines.
TEST_F(PedidoEntrada, ARefusedApportionmentLeavesNoneOfTheOrdersDetails)
{
    const qint64 n = pedido({});
    linhas(n, {{produto, 2, 10}});
    executa(a.dbs.zelva(), QString("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES (0, %1, '2030-01-10', "
                    "'2030-01-10', 20)").arg(n));
    executa(a.dbs.zelva(), QString("INSERT INTO PC_SERVICOS (SEQUENCIA, PEDIDOPC, DESCRICAO, QUANTIDADE, UNITARIO, DESCONTO) "
                    "VALUES (0, %1, 'FRETE', 1, 5, 0)").arg(n));
    executa(a.dbs.zelva(), QString("INSERT INTO PC4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) VALUES (0, %1, 11, 22, 20)").arg(n));
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_RATEIO 'rateio recusado'"));
    // The trigger raises on every insert into ENTRA4, so the order's one PC4 row is enough to make
    // the copy of the details fail.
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER TESTE_RATEIO FOR ENTRA4 BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_RATEIO; END"));

    EXPECT_THROW(recebe(n), DbError);
    // recebe() threw and returned no number, so the entry is looked up here. It exists because its
    // header and line had been saved before the details were tried.
    const qint64 e = entradaDo(n);
    ASSERT_NE(e, 0);
    EXPECT_EQ(colunas(e, "NUMERO"), QStringList{QString::number(produto)});
    // The entry's number sits in a different column in each table: NUMERO for instalments, ENTRADA
    // for services and NUMEROCPR for the apportionment.
    for (const char *sql : {"SELECT COUNT(*) FROM ENTRA3 WHERE NUMERO = %1", "SELECT COUNT(*) FROM ENTRA_SERVICOS WHERE ENTRADA = %1",
                            "SELECT COUNT(*) FROM ENTRA4 WHERE NUMEROCPR = %1"})
        EXPECT_EQ(le(a.dbs.zelva(), QString::fromLatin1(sql).arg(e)).toInt(), 0) << sql;
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM PC4 WHERE NUMEROCPR = %1 AND DATABAIXA IS NULL").arg(n)).toInt(), 1);
}

TEST_F(PedidoEntrada, UnknownOrderOrNoCostCentreChosenWritesNothing)
{
    // Told as missing, not as unsigned, when signatures are required.
    parametroEmpresa("EXIGIRASSINATURA", "S");
    EXPECT_EQ(recebe(987654), 0);
    EXPECT_EQ(mensagens(), QStringList{"Pedido não encontrado"});
    // A number that no order has leaves the header open for correction, unlike a missing
    // signature, which cancels the new entry.
    EXPECT_TRUE(tela->Entra1.isEditing());

    Pedido p;
    // With no cost centre on the order, the screen has to ask for one. recebe() sets no chooser,
    // so the first attempt ends without a choice and without an entry.
    p.ccusto = QVariant();
    const qint64 n = pedido(p);
    linhas(n, {{produto, 1, 10}});
    EXPECT_EQ(recebe(n), 0) << "no cost centre chosen";

    TCad_Entrada &t = abre();
    // Stands in for the lookup window: it answers 8 when a CCUSTO is asked for and gives no choice
    // for other kinds. It must be set before the box is left, as the question comes from there.
    t.escolhe = [](const QString &tipo) -> std::optional<QVariant> {
        return tipo == u"CCUSTO" ? std::optional<QVariant>(8) : std::nullopt;
    };
    t.ActIncluirExecute();
    t.Entra1.fieldByName("PEDIDO").setValue(n);
    t.w_PedidoExit();
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CCUSTO FROM ENTRA1 WHERE PEDIDO = %1").arg(n)).toInt(), 8);
}

TEST_F(PedidoEntrada, OrderListsShowOrdersWithoutEntry)
{
    executa(a.dbs.zelva(), "INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, 'OUTRO', 'S', 1, 1)");
    const int outroFornecedor = le(a.dbs.zelva(), "SELECT MAX(FORNECEDOR) FROM CADASTRO").toInt();
    const qint64 recebido = pedido({});
    linhas(recebido, {{produto, 1, 10}});
    // This order must really have been received, since having an entry is what keeps it out of the
    // lists.
    ASSERT_NE(recebe(recebido), 0);
    Pedido comEmpenho;
    comEmpenho.empenho = "E1";
    const qint64 empenhado = pedido(comEmpenho);
    linhas(empenhado, {{produto, 3, 2.5}});
    const qint64 simples = pedido({});
    Pedido antigo;
    // An order from 200 days ago has no entry either, yet it is expected in neither list, so age
    // also leaves an order out.
    antigo.data = QDate::currentDate().addDays(-200);
    pedido(antigo);
    const qint64 doOutro = pedido({});
    executa(a.dbs.zelva(), QString("UPDATE PC1 SET CLIFOR = %1 WHERE NUMERO = %2").arg(outroFornecedor).arg(doOutro));

    TCad_Entrada &t = abre();
    // Walks the whole dataset and sorts the numbers, so the comparison does not depend on the
    // order of the list. It leaves the cursor at the end.
    auto numeros = [](Dataset &ds) {
        QList<qint64> r;
        for (ds.first(); !ds.eof(); ds.next())
            r << ds.fieldByName("NUMERO").asLargeInt();
        std::sort(r.begin(), r.end());
        return r;
    };
    t.PageControl1Change("Lista Pedidos");
    EXPECT_EQ(numeros(t.Pedidos.ListaPC), (QList<qint64>{empenhado, simples, doOutro}));
    t.Pedidos.ListaPedidosFornecedor = outroFornecedor;
    // A changed filter is followed by entering the page again, which reads the list with the new
    // value.
    t.PageControl1Change("Lista Pedidos");
    EXPECT_EQ(numeros(t.Pedidos.ListaPC), QList<qint64>{doOutro});
    // The supplier filter is removed first, so that the next result is due to the EMPENHO filter
    // alone.
    t.Pedidos.ListaPedidosFornecedor.reset();
    t.Pedidos.ListaPedidosSomenteEmpenho = true;
    t.PageControl1Change("Lista Pedidos");
    ASSERT_EQ(numeros(t.Pedidos.ListaPC), QList<qint64>{empenhado});
    // numeros() left the cursor past the last row; going back to the first gives the item list an
    // order to show.
    t.Pedidos.ListaPC.first();
    ASSERT_TRUE(t.Pedidos.ListaPCItens.active());
    EXPECT_EQ(t.Pedidos.ListaPCItens.fieldByName("NUMERO").asLargeInt(), produto);
    EXPECT_EQ(t.Pedidos.ListaPCItens.fieldByName("QUANTIDADE").asDecimal(), Decimal(3));

    t.PageControl1Change("Pedidos Pendêntes");
    // The EMPENHO filter is still on here and all three orders appear, so the pending list does
    // not follow the filters of the other page. Changing to it also closes the first list.
    EXPECT_EQ(numeros(t.Pedidos.PedidosPendentes), (QList<qint64>{empenhado, simples, doOutro}));
    EXPECT_FALSE(t.Pedidos.ListaPC.active());
}

// ---------------------------------------------------------------- second order and searches

class SegundoPedido : public PedidoEntrada {
protected:
    // The saved entry `entrada` put in edit, "Pedido Compra 2" left with `texto`.
    TCad_Entrada &segundo(qint64 entrada, const QString &texto)
    {
        TCad_Entrada &t = abre();
        // An ASSERT cannot be used here, as it returns nothing and this function must return a
        // reference. A failed opening is recorded and the steps go on.
        EXPECT_TRUE(t.AbreEntrada(entrada));
        t.ActEditarExecute();
        a.prompter.shown.clear();
        try {
            t.w_Pedido1Exit(texto);
        } catch (const SilentAbort &) {
        }
        return t;
    }
    int linhasDa(qint64 entrada) { return le(a.dbs.zelva(), QString("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = %1").arg(entrada)).toInt(); }
};

TEST_F(SegundoPedido, SignatureThresholdsOfTheSecondOrder)
{
    parametroEmpresa("EXIGIRASSINATURA", "S");
    const QString tres = "impossível imprimir nota maior que R$ 5.000,00.\rnecessário 3 assinaturas";
    const QString duas = "impossível imprimir nota\rnecessário no mínimo 2 assinaturas";
    // The limit is again 4999.00: with two signatures 4999.00 passes and 4999.50 does not. The
    // refusal texts differ from those of the first box, and a refused order adds no line to the
    // entry.
    const struct {
        double liquido;
        QVariant a1, a2, a3;
        QString recusa;
    } casos[] = {
        {4999.50, 1, 2, {}, tres}, {4999.00, 1, 2, {}, {}}, {9000.00, {}, {}, 3, {}}, {100.00, 1, {}, {}, duas},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.liquido);
        Pedido p;
        p.total = c.liquido;
        p.a1 = c.a1;
        p.a2 = c.a2;
        p.a3 = c.a3;
        const qint64 n = pedido(p);
        linhas(n, {{produto, 1, 10}});
        const qint64 e = entrada("1");
        segundo(e, QString::number(n));
        EXPECT_EQ(mensagens().join('|'), c.recusa);
        EXPECT_EQ(linhasDa(e), c.recusa.isEmpty() ? 1 : 0);
    }
}

TEST_F(SegundoPedido, ItemsBecomeLinesOnlyWhileTheSavedEntryIsEdited)
{
    const qint64 n = pedido({});
    // 2 packages of 3 units at 30.00 the package, and 3 packages of 1 at 10.00.
    linhas(n, {{produto, 2, 30, 3}, {produto, 3, 10, 1}});

    // While a new entry is typed the box does nothing.
    TCad_Entrada &nova = abre();
    nova.ActIncluirExecute();
    // Called directly and not through segundo(), which would open a saved entry and lose the
    // insert state that is being tested.
    nova.w_Pedido1Exit(QString::number(n));
    EXPECT_TRUE(mensagens().isEmpty());
    nova.ActCancelarExecute();
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2").toInt(), 0);

    const qint64 e = entrada("1");
    segundo(e, QString::number(n));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
    // The second order's number is kept in PEDIDO1, apart from the PEDIDO that the first box
    // fills.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT PEDIDO1 FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toLongLong(), n);
    // The line total is the order's, whatever the package size.
    EXPECT_EQ(colunas(e, "CAST(QUANTIDADE AS VARCHAR(20)), FATOR, CAST(PRECOCOMPRA AS VARCHAR(20)), "
                         "CAST(UNITARIO AS VARCHAR(20)), CAST(LIQUIDO AS VARCHAR(20))"),
              (QStringList{"2.0000|3|30.000000|10.0000|60.0000", "3.0000|1|10.000000|10.0000|30.0000"}));
    // The order's own sum agrees with the two entry lines above: 2 x 30.00 is 60, 3 x 10.00 is 30,
    // together 90.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CAST(CAST(SUM(LIQUIDO) AS NUMERIC(18,4)) AS VARCHAR(20)) FROM PC2 WHERE PEDIDOPC = %1").arg(n)).toString(),
              "90.0000");

    // The same order again for this supplier is refused; other boxes write nothing either.
    const qint64 outra = entrada("1");
    // Only the first text has a place for the order's number; Qt leaves the other two as written
    // and just warns. They cover a box with zero and one whose content is not a plain number.
    for (const char *texto : {"%1", "0", "1'; DELETE FROM ENTRA2 --"}) {
        segundo(outra, QString::fromLatin1(texto).arg(n));
        EXPECT_EQ(linhasDa(outra), 0) << texto;
    }
    EXPECT_EQ(linhasDa(e), 2);
}

TEST_F(SegundoPedido, SearchesByOrderSecondOrderAndTransferExit)
{
    const qint64 primeiro = entrada("1"), segundoPedido = entrada("1"), transferencia = entrada("1"), ultima = entrada("1");
    const qint64 deOutroEstoque = entrada("2");
    // The entry of stock 2 gets the same order number and is newer, so the search from stock 1
    // must keep to its own stock to show `primeiro`.
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET PEDIDO = 41 WHERE NUMERO IN (%1, %2)").arg(primeiro).arg(deOutroEstoque));
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET PEDIDO1 = 42 WHERE NUMERO = %1").arg(segundoPedido));
    // An entry made from a transfer is known by EMPENHO, the letters TR followed by the exit's
    // code. The user types only 43.
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET EMPENHO = 'TR43' WHERE NUMERO = %1").arg(transferencia));
    TCad_Entrada &t = abre();
    // Blanks around the number are accepted. A number that sits only in the other order column is
    // not found, and text that is no whole number is refused. When nothing is found the screen
    // goes to the last entry of the stock, with a message except for the negative code.
    const struct {
        void (TCad_Entrada::*busca)();
        QString resposta;
        qint64 mostrada;
        QString mensagem;
    } casos[] = {
        {&TCad_Entrada::BuscaPedidoClick, "41", primeiro, {}},
        {&TCad_Entrada::BuscaPedido1Click, " 42 ", segundoPedido, {}},
        {&TCad_Entrada::BuscaTransferenciaClick, "43", transferencia, {}},
        {&TCad_Entrada::BuscaPedido1Click, "41", ultima, "Registro não Encontrado!"},
        {&TCad_Entrada::BuscaPedidoClick, "41' OR '1'='1", ultima, "'41' OR '1'='1' não é um valor inteiro válido"},
        {&TCad_Entrada::BuscaTransferenciaClick, "-43", ultima, {}},
    };
    t.AbreEntrada(primeiro);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.resposta.toStdString());
        a.prompter.shown.clear();
        a.prompter.inputs = {c.resposta};
        try {
            (t.*c.busca)();
        } catch (const SilentAbort &) {
        }
        EXPECT_EQ(t.NumeroAtual(), c.mostrada);
        EXPECT_EQ(mensagens().join('|'), c.mensagem);
    }
}

TEST_F(SegundoPedido, SearchInAStockWithoutEntriesShowsNone)
{
    // Stock 2 has no entries here, so there is no last one to go to after the failed search and
    // the current number is 0.
    TCad_Entrada &t = abre("2");
    a.prompter.inputs = {QStringLiteral("7")};
    t.BuscaPedidoClick();
    EXPECT_EQ(mensagens(), QStringList{"Registro não Encontrado!"});
    EXPECT_EQ(t.NumeroAtual(), 0);
}

TEST_F(SegundoPedido, PendingOrdersTitleFlipsDirectionAndDoubleClickStartsAnEntry)
{
    executa(a.dbs.zelva(), "INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, 'OUTRO', 'S', 1, 1)");
    const int outro = le(a.dbs.zelva(), "SELECT MAX(FORNECEDOR) FROM CADASTRO").toInt();
    const qint64 p1 = pedido({}), p2 = pedido({});
    // Gives the two orders different suppliers, so that sorting by CLIFOR has a visible effect.
    executa(a.dbs.zelva(), QString("UPDATE PC1 SET CLIFOR = %1 WHERE NUMERO = %2").arg(outro).arg(p1));
    TCad_Entrada &t = abre();
    t.Pedidos.PedidosPendentesTituloClick("CLIFOR");
    EXPECT_FALSE(t.Pedidos.PedidosPendentes.active()) << "a closed list keeps its order";
    t.PageControl1Change("Pedidos Pendêntes");
    // Reads the rows as the list has them, without sorting, because their order is what is being
    // tested.
    auto ordem = [&t] {
        QList<qint64> r;
        for (t.Pedidos.PedidosPendentes.first(); !t.Pedidos.PedidosPendentes.eof(); t.Pedidos.PedidosPendentes.next())
            r << t.Pedidos.PedidosPendentes.fieldByName("NUMERO").asLargeInt();
        return r;
    };
    // The database numbers the suppliers, so the expected order is worked out from the values. If
    // the new supplier has the higher number, rising order is p2, p1. The first click on the open
    // list must give rising order, which shows that the click on the closed list did not count.
    const bool outroDepois = outro > fornecedor;
    t.Pedidos.PedidosPendentesTituloClick("CLIFOR");
    EXPECT_EQ(ordem(), outroDepois ? (QList<qint64>{p2, p1}) : (QList<qint64>{p1, p2}));
    t.Pedidos.PedidosPendentesTituloClick("CLIFOR");
    EXPECT_EQ(ordem(), outroDepois ? (QList<qint64>{p1, p2}) : (QList<qint64>{p2, p1}));

    t.Pedidos.PedidosPendentes.first();
    const qint64 escolhido = t.Pedidos.PedidosPendentes.fieldByName("NUMERO").asLargeInt();
    // The double click only starts the entry and fills in the order number. The state is still
    // Insert, so nothing has been received until the order box is left.
    t.PedidosPendentesDblClick();
    ASSERT_EQ(t.Entra1.state(), Dataset::State::Insert);
    EXPECT_EQ(t.Entra1.fieldByName("PEDIDO").asLargeInt(), escolhido);
}

} // namespace
