// The reorder filter: which products its lists show, the consumption suggestion against a
// hand-computed fixture, the marks and quantities kept in the stock's rows, and the request
// lines it generates through the request's line rules.

#include "AmbientePedido.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "requests/TGeraPedido1.h"

#include <QCoreApplication>

// Drives the reorder filter over products, balances, exits and purchases inserted straight into
// the database. SetUp creates two classes of its own and filtro() opens the filter on the first,
// which keeps unrelated products out of the class lists. From there the tests follow the work
// itself: list products, suggest or type what to buy, mark rows and generate request lines. Marks
// and quantities are kept in PRODSTOK, and prodstok() reads them back apart from the filter's
// datasets. Rows planted after a list was read show up only when that list is read again.
class TGeraPedido1Test : public AmbientePedido {
protected:
    void SetUp() override
    {
        AmbientePedido::SetUp();
        // Must agree with the stock 1 that produto() and prodstok() use.
        a.ctx.EstoqueAtual = QStringLiteral("1");
        classe = le(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'AAA REPOSICAO', 'S') "
                             "RETURNING CLASSE")
                     .toInt();
        outraClasse = le(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'ZZZ OUTRA', 'S') "
                                  "RETURNING CLASSE")
                          .toInt();
    }

    // A product of `cls` with its stock-1 row.
    qint64 produto(const QString &nome, double saldo, const QVariant &resuprimento, int cls = 0,
                   const QString &ativo = QStringLiteral("S"), const QVariant &grupo = {})
    {
        // cls 0 stands for the fixture's own class. The unit is simply the lowest one that exists,
        // since these tests do not depend on it.
        const qint64 p = le(a.dbs.zelva(), "INSERT INTO PRODUTOS (NUMERO, A_NOME, ATIVO, COD_EMBALAGEM, TIPO, GRUPO, PODESOLICITAR) "
                            "VALUES (0, :NOME, :ATIVO, (SELECT MIN(UNIDADE) FROM MEDIDAS), :TIPO, :GRUPO, 'S') "
                            "RETURNING NUMERO",
                            {{"NOME", nome}, {"ATIVO", ativo}, {"TIPO", cls ? cls : classe}, {"GRUPO", grupo}})
                             .toLongLong();
        // A null RESUPRIMENTO is stored as null, which is different from a point of 0.
        // QUANTOCOMPRAR and MARCAPED are not given, and the tests count on them starting null.
        executa(a.dbs.zelva(), "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, RESUPRIMENTO) "
                "VALUES (0, :P, 1, 'S', :S, :R)",
                {{"P", p}, {"S", saldo}, {"R", resuprimento}});
        return p;
    }

    // Walks the whole list in its own order and then returns to the first row, so a position set
    // earlier with locate is lost.
    QList<qint64> produtos(Dataset &d, const char *campo = "PRODUTO")
    {
        QList<qint64> r;
        for (d.first(); !d.eof(); d.next())
            r << d.fieldByName(QLatin1String(campo)).asLargeInt();
        d.first();
        return r;
    }

    QVariant prodstok(qint64 p, const char *coluna)
    {
        // The column name is put into the text because a parameter can carry only a value; the
        // product still goes as a parameter. A null column gives a null QVariant.
        return le(a.dbs.zelva(), QStringLiteral("SELECT %1 FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1").arg(QLatin1String(coluna)),
                  {{"P", p}});
    }

    // The filter over the request shown, positioned on this fixture's class.
    TGeraPedido1 &filtro()
    {
        // A test that has already opened a request keeps it. The generating test relies on this to
        // have its lines go to the request it chose.
        if (!pv)
            abre();
        // Replacing g destroys the filter of an earlier call, and references to that one end with
        // it.
        g = std::make_unique<TGeraPedido1>(*a.dados, *pv);
        g->Abre();
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method
        // has to return a reference.
        EXPECT_TRUE(g->Classes.locate("CLASSE", classe));
        g->MudaClasse();
        return *g;
    }

    // An exit of stock 1 of type `tipo` on `dia`, one line of `quantidade` of `p`.
    void saida(qint64 p, double quantidade, const QDate &dia, const char *tipo = "1")
    {
        // The exit is stamped at 10:00 and not at midnight, so an exit on the last day of a period
        // counts only if that day is taken whole.
        const qint64 n = le(a.dbs.zelva(), "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                            "VALUES (0, 8, :D, :D, 1, 1, '1', :T) RETURNING CODSAIDA",
                            {{"D", QDateTime(dia, QTime(10, 0))}, {"T", QString::fromLatin1(tipo)}})
                             .toLongLong();
        // Inserting the line also lowers the product's SALDO in stock 1, whatever the type or the
        // date of the exit.
        executa(a.dbs.zelva(), "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) "
                         "VALUES (0, :N, :P, :Q, '1')",
                {{"N", n}, {"P", p}, {"Q", quantidade}});
    }

    // A purchase order of `quantidade` x `fator` of `p`, received by an entry or not.
    void compra(qint64 p, double quantidade, int fator, bool recebida)
    {
        const qint64 pc = le(a.dbs.zelva(), "INSERT INTO PC1 (NUMERO, DATA) VALUES (0, CURRENT_TIMESTAMP) RETURNING NUMERO")
                              .toLongLong();
        executa(a.dbs.zelva(), "INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, FATOR) VALUES (0, :PC, :P, :Q, :F)",
                {{"PC", pc}, {"P", p}, {"Q", quantidade}, {"F", fator}});
        // An entry that names the order in PEDIDO is enough to make it received. The entry has no
        // lines of its own, so the balance does not move.
        if (recebida)
            executa(a.dbs.zelva(), "INSERT INTO ENTRA1 (NUMERO, CCUSTO, PEDIDO, DATA) VALUES (0, 8, :PC, CURRENT_TIMESTAMP)",
                    {{"PC", pc}});
    }

    int classe = 0, outraClasse = 0;
    // Held by pointer so that a test can drop the filter with reset() and open another over the
    // same request.
    std::unique_ptr<TGeraPedido1> g;
};

TEST_F(TGeraPedido1Test, ReorderPointListsShowActiveProductsAtOrBelowTheirPoint)
{
    const int grupo = le(a.dbs.zelva(), "SELECT MIN(A_GRUPO) FROM GRUPO1").toInt();
    const qint64 igual = produto("IGUAL", 5, 5, 0, "S", grupo);
    const qint64 abaixo = produto("ABAIXO", 2, 5);
    // Each of these four misses one condition: a balance of 9 above a point of 5, a point of 0, a
    // null point, and an inactive product. Their numbers are not kept, because the exact
    // comparison below already leaves them out.
    produto("ACIMA", 9, 5);
    produto("SEM PONTO", 0, 0);
    produto("PONTO VAZIO", 0, QVariant());
    produto("INATIVO", 0, 5, 0, "N");
    const qint64 outra = produto("OUTRA CLASSE", 1, 5, outraClasse);

    TGeraPedido1 &f = filtro();
    // The comparison fixes the order as well: IGUAL comes before ABAIXO, as they were created and
    // not by name.
    EXPECT_EQ(produtos(f.PontoPedido), (QList<qint64>{igual, abaixo}));
    f.MostraAba(TGeraPedido1::Aba::TodasClasses);
    const QList<qint64> todas = produtos(f.TodasClasses);
    EXPECT_TRUE(todas.contains(igual) && todas.contains(abaixo) && todas.contains(outra));
    // This list also shows products from outside the fixture, so it is not compared whole. With
    // all three present, a total of 3 means none is repeated.
    EXPECT_EQ(todas.count(igual) + todas.count(abaixo) + todas.count(outra), 3);

    // The group stays chosen across class changes until cleared.
    ASSERT_TRUE(f.Grupos.locate("A_GRUPO", grupo));
    f.EscolheGrupo();
    EXPECT_EQ(produtos(f.PontoPedido), QList<qint64>{igual});
    ASSERT_TRUE(f.Classes.locate("CLASSE", outraClasse));
    f.MudaClasse();
    // OUTRA CLASSE is below its point, 1 against 5, but belongs to no group, so the group still
    // chosen empties the list.
    EXPECT_TRUE(produtos(f.PontoPedido).isEmpty());
    ASSERT_TRUE(f.Classes.locate("CLASSE", classe));
    f.MudaClasse();
    EXPECT_EQ(produtos(f.PontoPedido), QList<qint64>{igual});
    f.LimpaGrupo();
    EXPECT_EQ(produtos(f.PontoPedido), (QList<qint64>{igual, abaixo}));
}

TEST_F(TGeraPedido1Test, ConsumptionTabMatchesAHandComputedFixture)
{
    // Both products have a reorder point of 0, so nothing here can come from the reorder lists;
    // the tab works from consumption alone.
    const qint64 p = produto("SORO", 200, 0);
    const qint64 parado = produto("PARADO", 50, 0);
    const QDate inicio(2026, 9, 1), fim(2026, 9, 30); // 30 days
    // The two exits that count fall on the first and the last day, so both ends of the period must
    // be included: 40 + 50 = 90.
    saida(p, 40, QDate(2026, 9, 1));
    saida(p, 50, QDate(2026, 9, 30));
    saida(p, 1000, QDate(2026, 10, 1));       // after the period
    saida(p, 1000, QDate(2026, 9, 15), "3");  // another kind of exit
    compra(p, 5, 2, false);                    // 10 pending
    compra(p, 70, 1, true);                    // received
    // An old suggestion, planted to see it replaced.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET QUANTOCOMPRAR = 5 WHERE PRODUTO = :P", {{"P", p}});
    // The exits above took 2090 out of 200; an opening balance of 2110 leaves 20.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET SALDOANTERIOR = 2110 WHERE PRODUTO = :P", {{"P", p}});
    // SALDO follows from the opening balance and the movements, 2110 - 2090 = 20. The figures
    // below depend on it, so the test stops here if it differs.
    ASSERT_DOUBLE_EQ(Convert::toDouble(prodstok(p, "SALDO")), 20);

    TGeraPedido1 &f = filtro();
    f.Inicio = inicio.toString("dd/MM/yyyy");
    f.Final = fim.toString("dd/MM/yyyy");
    f.Margem = QStringLiteral("30");
    // Filtrar acts on the tab held in AbaAtual, so the tab is set before filtering.
    f.AbaAtual = TGeraPedido1::Aba::Consumo;
    ASSERT_DB(f.Filtrar());
    EXPECT_EQ(produtos(f.Consumo, "CODIGOMM"), QList<qint64>{p}) << "a product that did not move is not proposed";
    Dataset &c = f.Consumo;
    EXPECT_DOUBLE_EQ(c.fieldByName("CONSUMO").asFloat(), 90);
    // 90 over 30 days, with both end days counted.
    EXPECT_DOUBLE_EQ(c.fieldByName("CONSUMODIA").asFloat(), 3);
    EXPECT_DOUBLE_EQ(c.fieldByName("COMPRAPENDENTE").asFloat(), 10);
    EXPECT_DOUBLE_EQ(c.fieldByName("SALDO").asFloat(), 20);
    // 90 x 1.3 - 20 - 10 = 87
    EXPECT_DOUBLE_EQ(c.fieldByName("COMPRAR").asFloat(), 87);
    EXPECT_DOUBLE_EQ(c.fieldByName("QUANTOCOMPRAR").asFloat(), 87) << "the suggestion replaces the old 5";
    // 6.67 days become 7: the figure is rounded, not cut.
    EXPECT_EQ(c.fieldByName("ESTOQUEDIA").asInteger(), 7); // 20 / 3
    // Filtering alone has written the suggestion into the stock row; nothing was posted or marked.
    EXPECT_DOUBLE_EQ(Convert::toDouble(prodstok(p, "QUANTOCOMPRAR")), 87);
    EXPECT_TRUE(prodstok(parado, "QUANTOCOMPRAR").isNull());

    // A fractional suggestion is rounded: 90 x 1.105 - 20 - 10 = 69.45.
    f.Margem = QStringLiteral("10,5");
    // The comma is the decimal sign. The second run starts again from consumption, balance and
    // pending purchases, so the 87 already written does not enter into it.
    ASSERT_DB(f.Filtrar());
    EXPECT_DOUBLE_EQ(Convert::toDouble(prodstok(p, "QUANTOCOMPRAR")), 69);
}

TEST_F(TGeraPedido1Test, BadNumbersAndDatesAreRefusedAndNothingIsWritten)
{
    const qint64 p = produto("LUVA", 1, 5);
    // A known value, so that any write by the refused calls below would show.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET QUANTOCOMPRAR = 4 WHERE PRODUTO = :P", {{"P", p}});
    TGeraPedido1 &f = filtro();
    ASSERT_TRUE(f.PontoPedido.locate("PRODUTO", p));
    EXPECT_THROW(f.PoeComprar(f.PontoPedido, "dez"), SilentAbort);
    f.Margem = "trinta";
    EXPECT_THROW(f.Filtrar(), SilentAbort);
    // The margin is made valid again so that the next refusal can come only from the date, which
    // has the right shape but names a day that does not exist.
    f.Margem = "30";
    f.Inicio = "31/02/2026";
    EXPECT_THROW(f.Filtrar(), SilentAbort);
    // The whole list is compared, so each refusal gives one message and repeats the text exactly
    // as typed.
    EXPECT_EQ(a.prompter.texts(), (QStringList{"'dez' não é um número válido", "'trinta' não é um número válido",
                                               "'31/02/2026' não é uma data válida"}));
    EXPECT_DOUBLE_EQ(Convert::toDouble(prodstok(p, "QUANTOCOMPRAR")), 4);
}

TEST_F(TGeraPedido1Test, MarksAndQuantitiesLiveInTheStockRowsForEveryone)
{
    const qint64 p = produto("GAZE", 1, 5);
    TGeraPedido1 &f = filtro();
    ASSERT_TRUE(f.PontoPedido.locate("PRODUTO", p));
    // Typed with a decimal comma and stored as 12.5; it goes to the current row of the list, hence
    // the locate above.
    ASSERT_DB(f.PoeComprar(f.PontoPedido, "12,5"));
    ASSERT_DB(f.PoeMarca(f.PontoPedido, true));
    EXPECT_EQ(f.PontoPedido.fieldByName("PRODUTO").asLargeInt(), p) << "the list stays on the row";
    // Another connection sees them at once, and so does the filter opened again.
    EXPECT_DOUBLE_EQ(Convert::toDouble(prodstok(p, "QUANTOCOMPRAR")), 12.5);
    EXPECT_EQ(prodstok(p, "MARCAPED").toString(), "S");
    // Drops the first filter, so the values checked next can come only from the database. The
    // reference f must not be used after this.
    g.reset();
    TGeraPedido1 &outra = filtro();
    ASSERT_TRUE(outra.PontoPedido.locate("PRODUTO", p));
    EXPECT_EQ(outra.PontoPedido.fieldByName("MARCAPED").asString(), "S");
    EXPECT_DOUBLE_EQ(outra.PontoPedido.fieldByName("QUANTOCOMPRAR").asFloat(), 12.5);
}

TEST_F(TGeraPedido1Test, MarkAllAndUnmarkAllTouchTheRowsEachTabNames)
{
    // Consumption tab: marked by quantity.
    const qint64 comprar = produto("COMPRAR", 1, 0);
    const qint64 zero = produto("ZERO", 1, 0);
    // One month back is always inside the default period of the three whole months before this
    // one: on 15 June it is 15 May, in a period from 1 March to 31 May.
    for (qint64 p : {comprar, zero})
        saida(p, 1, QDate::currentDate().addMonths(-1));
    TGeraPedido1 &f = filtro();
    f.AbaAtual = TGeraPedido1::Aba::Consumo;
    ASSERT_DB(f.Filtrar());
    // Both marks are planted the wrong way round, N with a quantity of 3 and S with 0, so
    // MarcarTodos has to change each of them.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET QUANTOCOMPRAR = 3, MARCAPED = 'N' WHERE PRODUTO = :P", {{"P", comprar}});
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET QUANTOCOMPRAR = 0, MARCAPED = 'S' WHERE PRODUTO = :P", {{"P", zero}});
    // The list still holds what Filtrar read; reopening it brings in the values just written
    // behind its back.
    f.Consumo.close();
    f.Consumo.open();
    ASSERT_DB(f.MarcarTodos());
    EXPECT_EQ(prodstok(comprar, "MARCAPED").toString(), "S");
    EXPECT_EQ(prodstok(zero, "MARCAPED").toString(), "N") << "a row with nothing to ask is unmarked";
    ASSERT_DB(f.DesmarcarTodos());
    EXPECT_EQ(prodstok(comprar, "MARCAPED").toString(), "N");

    // All-classes tab: marking takes the current class only, unmarking takes both lists.
    const qint64 daClasse = produto("DA CLASSE", 1, 5);
    const qint64 deOutra = produto("DE OUTRA", 1, 5, outraClasse);
    // The two products were created after the filter opened, so the class list is read again
    // before the all-classes tab is shown.
    f.MostraAba(TGeraPedido1::Aba::PontoPedido);
    f.MudaClasse();
    f.MostraAba(TGeraPedido1::Aba::TodasClasses);
    ASSERT_DB(f.MarcarTodos());
    EXPECT_EQ(prodstok(daClasse, "MARCAPED").toString(), "S");
    EXPECT_TRUE(prodstok(deOutra, "MARCAPED").isNull());
    ASSERT_TRUE(f.TodasClasses.locate("PRODUTO", daClasse));
    EXPECT_EQ(f.TodasClasses.fieldByName("MARCAPED").asString(), "S");
    // Marked by hand because marking all left this row alone; without a mark here the unmarking
    // would have nothing to prove.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET MARCAPED = 'S' WHERE PRODUTO = :P", {{"P", deOutra}});
    f.MostraAba(TGeraPedido1::Aba::TodasClasses);
    ASSERT_DB(f.DesmarcarTodos());
    EXPECT_EQ(prodstok(daClasse, "MARCAPED").toString(), "N");
    EXPECT_EQ(prodstok(deOutra, "MARCAPED").toString(), "N");
}

TEST_F(TGeraPedido1Test, GenerateAddsTheMarkedRowsAndSkipsWhatTheLineRulesRefuse)
{
    const qint64 a1 = produto("PRIMEIRO", 1, 5);
    const qint64 bloqueado = produto("BLOQUEADO", 1, 5);
    const qint64 a3 = produto("TERCEIRO", 1, 5);
    produto("NAO MARCADO", 1, 5);
    // produto() always allows requests, so the block is put on afterwards.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET PODESOLICITAR = 'N' WHERE NUMERO = :P", {{"P", bloqueado}});
    for (qint64 p : {a1, bloqueado, a3})
        executa(a.dbs.zelva(), "UPDATE PRODSTOK SET MARCAPED = 'S', QUANTOCOMPRAR = 4 WHERE PRODUTO = :P", {{"P", p}});
    TCad_PV &p = abre();
    const qint64 numero = criaPedido({});
    // The lines go to the request being shown, so this one has to be on screen before the filter
    // is built over it.
    ASSERT_TRUE(p.MostraPedido(numero));
    TGeraPedido1 &f = filtro();
    a.prompter.shown.clear();
    // The blocked product is second of the three. Its refusal is told, and the run goes on to the
    // third instead of stopping.
    ASSERT_DB(f.GerarPedido());
    EXPECT_EQ(a.prompter.texts(), QStringList{"Produto Bloqueado para ser Solicitado.\rDúvidas, entre em contato com "
                                              "o setor\rdo Estoque"});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N AND QUANTIDADE = 4", {{"N", numero}}), 2);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N AND CODIGO = :P", {{"N", numero}, {"P", bloqueado}}),
              0);
    // One line was there from the start and two were added: 1 + 2 = 3.
    EXPECT_EQ(p.PV2.recordCount(), 3) << "the item list is read again";
    EXPECT_EQ(prodstok(a1, "MARCAPED").toString(), "S") << "generating keeps the marks";

    // A confirmed request takes nothing.
    executa(a.dbs.zelva(), "UPDATE PV1 SET IMPRESSO = 'S' WHERE NUMERO = :N", {{"N", numero}});
    // Shown again so that the request in memory carries the IMPRESSO just written.
    ASSERT_TRUE(p.MostraPedido(numero));
    a.prompter.shown.clear();
    // The marks are still set, so there are rows to add; the closed request refuses before any of
    // them goes in.
    EXPECT_THROW(f.GerarPedido(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Não Permitido Modificar Pedido Fechado"});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N", {{"N", numero}}), 3);
}

TEST_F(TGeraPedido1Test, PeriodStartsOnTheThreeWholeMonthsBeforeThisOne)
{
    QDate inicio, fim;
    // The awkward case: on 31 March 2026 the period ends on 28 February, a shorter month, and
    // starts on 1 December of the year before.
    TGeraPedido1::PeriodoInicial(QDate(2026, 3, 31), inicio, fim);
    EXPECT_EQ(inicio, QDate(2025, 12, 1));
    EXPECT_EQ(fim, QDate(2026, 2, 28));
    // With no daily consumption the answer is 0, and no division by zero takes place.
    EXPECT_EQ(TGeraPedido1::EstoqueDia(20, 0), 0);
    EXPECT_EQ(TGeraPedido1::EstoqueDia(20, 3), 7);
}

// "Comprar" and the mark are typed into the lists themselves: a posted row writes those two
// columns of its stock row, committed at once, and the list stands on the row again; the other
// columns cannot be typed into.
TEST_F(TGeraPedido1Test, ComprarAndTheMarkAreEditedInTheListsAndWrittenAtOnce)
{
    const qint64 p = produto("GAZE", 1, 5);
    TGeraPedido1 &f = filtro();
    // Opens the second list too, since the loop below edits both.
    f.MostraAba(TGeraPedido1::Aba::TodasClasses);
    // The passes write different values, 7 with S and then 8 with N, so the second cannot pass on
    // what the first left in the same stock row.
    for (Dataset *lista : {&f.PontoPedido, &f.TodasClasses}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        ASSERT_TRUE(lista->locate("PRODUTO", p));
        lista->edit();
        // A refused column raises at the assignment and leaves the row in edit, so the two allowed
        // columns can still be typed and posted.
        EXPECT_THROW(lista->fieldByName("RESUPRIMENTO").setValue(9), DataError);
        EXPECT_THROW(lista->fieldByName("A_NOME").setValue(QStringLiteral("OUTRO")), DataError);
        const double quantidade = lista == &f.PontoPedido ? 7 : 8;
        lista->fieldByName("QUANTOCOMPRAR").setValue(quantidade);
        lista->fieldByName("MARCAPED").setValue(lista == &f.PontoPedido ? QStringLiteral("S") : QStringLiteral("N"));
        ASSERT_DB(lista->post());
        EXPECT_DOUBLE_EQ(Convert::toDouble(prodstok(p, "QUANTOCOMPRAR")), quantidade) << "seen from another connection";
        EXPECT_EQ(prodstok(p, "MARCAPED").toString(), lista == &f.PontoPedido ? "S" : "N");
        EXPECT_DOUBLE_EQ(Convert::toDouble(prodstok(p, "RESUPRIMENTO")), 5);
        // Lets a re-read left to the event loop happen before the position is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(lista->fieldByName("PRODUTO").asLargeInt(), p) << "read again on the same row";
    }
    EXPECT_THROW(f.PontoPedido.append(), DataError) << "the lists take no new rows";
}
