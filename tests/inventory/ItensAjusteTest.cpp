// The adjustment's items: the product check with its database-wide duplicate lookup, kits,
// blind counts by three users, "Ajuste Necessário", the count dialog and the first-count
// shortcut, automatic inclusion, the page "Filtro" and the lot lines.

#include "inventory/AmbienteAjuste.h"
#include "inventory/TFormAjusteEscolha.h"

#include "base/SilentAbort.h"
#include "data/ContagemDeComandos.h"
#include "support/OutraEstacaoNoBanco.h"

namespace {

// Drives the adjustment screen's items from typing a product to the stored AJUSTEITEM row. A test
// usually creates the adjustment and its products first, opens the screen with abre, acts through
// it, and then checks three places: the screen's dataset, the messages the prompter recorded and
// the database itself. Refusals show a message and throw SilentAbort, so the prompter is cleared
// before the step under test. The helpers here build kits and read the listed names from the
// screen in ajuste.
class ItensAjusteTest : public AmbienteAjuste {
protected:
    // RETURNING hands back the key of the kit's header, which each line then refers to. Header and
    // lines share one transaction, so the screen, reading separately, finds the complete kit after
    // the commit.
    int kit(const QList<QPair<int, int>> &itens)
    {
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT AJUSTE', 'S') RETURNING PACOTE");
        const int pacote = q.singleValue().toInt();
        for (const auto &[produto, quantidade] : itens) {
            Query i(tr);
            i.setSql("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE) VALUES (0, :K, :P, :Q)");
            i.setParam("K", pacote);
            i.setParam("P", produto);
            i.setParam("Q", quantidade);
            i.exec();
        }
        tr.commit();
        return pacote;
    }
    int itens(qint64 numero) { return conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N", {{"N", numero}}); }
    // Reads by row index instead of stepping through the dataset, and keeps the list's order,
    // which several tests compare.
    QStringList listados()
    {
        QStringList nomes;
        Dataset &ds = ajuste->Itens.AjusteItem;
        for (int i = 0; i < ds.recordCount(); ++i)
            nomes << ds.valueAt(i, ds.fieldByName("A_NOME")).toString().trimmed();
        return nomes;
    }
};

// The product is made with 4 entered and a balance of 11. Recalculation drops the 4, leaving 7,
// and a count of 3 then needs an adjustment of 3 - 7 = -4, given alike by the method and by the
// calculated field.
TEST_F(ItensAjusteTest, ATypedProductTakesItsRecalculatedBalanceAndBadProductsAreRefused)
{
    const qint64 numero = criaAjuste();
    // Entries written without their documents: the recalculation takes them away again.
    const int p = produto({"DIPIRONA", 4, 11});
    const int inativo = produto({"INATIVO", 1, 1, 5, 1, "N"});
    TCad_Ajuste &aj = abre();
    aj.Itens.IncluiItem(p, Decimal(3));
    EXPECT_EQ(item("SALDO").asDecimal(), Decimal(7));
    EXPECT_EQ(item("A_NOME").asString().trimmed(), "DIPIRONA");
    EXPECT_EQ(aj.Itens.AjusteNecessario(), Decimal(-4));
    EXPECT_EQ(item("AJUSTENECESSARIO").asDecimal(), Decimal(-4));
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N AND CODIGO = :P AND SALDO = 7 AND QUANTIDADE = 3",
                    {{"N", numero}, {"P", p}}),
              1);

    const std::pair<int, QString> casos[] = {
        {999999, "Produto não Cadastrado!"},
        {inativo, "Produto encontra-se desativado.\rDúvidas, entre em contato com o setor\rdo Estoque"},
    };
    for (const auto &[codigo, texto] : casos) {
        a.prompter.shown.clear();
        EXPECT_THROW(aj.Itens.IncluiItem(codigo, Decimal(1)), SilentAbort);
        EXPECT_EQ(a.prompter.texts(), QStringList{texto});
        // A refused product must not leave a half-filled row open, or the next inclusion would
        // start on top of it.
        EXPECT_FALSE(aj.Itens.AjusteItem.isEditing());
    }
    EXPECT_EQ(itens(numero), 1);
}

TEST_F(ItensAjusteTest, ADuplicateTypedOnASecondWorkstationIsRefusedThoughTheListDoesNotShowIt)
{
    const qint64 numero = criaAjuste();
    const int p = produto({"SORO"});
    TCad_Ajuste &aj = abre();
    ASSERT_TRUE(aj.Itens.AjusteItem.isEmpty());
    // Inserted after the screen was opened, so its list is still empty and the duplicate can be
    // found only by asking the database.
    le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, 2) RETURNING SEQUENCIA",
       {{"N", numero}, {"P", p}});
    a.prompter.shown.clear();
    EXPECT_THROW(aj.Itens.IncluiItem(p, Decimal(1)), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Produto já incluso na listagem para ajuste."});
    EXPECT_EQ(itens(numero), 1);
}

// A kit is not all or nothing. X goes in with its 2 units, Y is refused as a repeat and ends the
// run, and Z is never reached; X stays stored.
TEST_F(ItensAjusteTest, AKitStopsAtAProductAlreadyInTheAdjustment)
{
    const qint64 numero = criaAjuste();
    const int x = produto({"KIT A"}), y = produto({"KIT B"}), z = produto({"KIT C"});
    TCad_Ajuste &aj = abre();
    aj.Itens.IncluiItem(y, Decimal(1));
    a.prompter.shown.clear();
    EXPECT_THROW(aj.Itens.IncluiKit(kit({{x, 2}, {y, 1}, {z, 3}}), 1), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Produto já incluso na listagem para ajuste."});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N AND CODIGO = :P AND QUANTIDADE = 2",
                    {{"N", numero}, {"P", x}}),
              1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE CODIGO = :P", {{"P", z}}), 0);

    // Twice a kit of new products: once added, stopped at the first repeat.
    const int w = produto({"KIT D"});
    // The first round adds KIT D and the second meets it again and aborts. With KIT B and KIT A
    // from before, that makes 3 items.
    EXPECT_THROW(aj.Itens.IncluiKit(kit({{w, 1}}), 2), SilentAbort);
    EXPECT_EQ(itens(numero), 3);
}

TEST_F(ItensAjusteTest, ThreeBlindCountsAsThreeUsers)
{
    const int p = produto({"LUVA", 0, 30});
    const int q = produto({"MASCARA", 0, 5});
    const int r = produto({"AVENTAL", 0, 8});
    // The list gives the counters in rank order: user 2 counts first, user 3 second and user 1
    // third.
    const qint64 numero = criaAjuste(1, {2, 3, 1});
    // First counter (user 2): a new product goes in with his count.
    TCad_Ajuste &c1 = abre("2");
    EXPECT_EQ(c1.OrdemDoUsuario(), 1);
    // The product is set before the count because setting CODIGO runs the product check, which may
    // abort; the count is then written by the post.
    c1.Itens.AjusteItem.append();
    item("CODIGO").setValue(p);
    c1.Itens.DefineContagem(1, Decimal(10));
    c1.Itens.AjusteItem.post();
    c1.Itens.AjusteItem.append();
    item("CODIGO").setValue(q);
    c1.Itens.DefineContagem(1, Decimal(4));
    c1.Itens.AjusteItem.post();
    EXPECT_EQ(c1.Itens.AjusteItem.recordCount(), 2);

    // Second counter (user 3): every item the first one made, to count into, with neither the
    // first count, the quantity nor the balance. A product already in the adjustment is refused
    // when typed again; a new one goes in with his count.
    TCad_Ajuste &c2 = abre("3");
    EXPECT_EQ(c2.OrdemDoUsuario(), 2);
    EXPECT_EQ(listados(), (QStringList{"LUVA", "MASCARA"}));
    ASSERT_TRUE(c2.Itens.Busca(p));
    EXPECT_TRUE(item("CONT01").isNull() && item("QUANTIDADE").isNull() && item("SALDO").isNull());
    const ContagemAjuste::Colunas colunas = c2.Colunas();
    EXPECT_TRUE(colunas.cont2);
    EXPECT_FALSE(colunas.cont1 || colunas.cont3 || colunas.saldoDtAjuste || colunas.inserirContagem);
    a.prompter.shown.clear();
    // The refusal comes from setting the field, with the appended row still open, so each of these
    // attempts has to be cancelled before the next append.
    c2.Itens.AjusteItem.append();
    EXPECT_THROW(item("CODIGO").setValue(p), SilentAbort) << "counted by the first counter";
    c2.Itens.AjusteItem.cancel();
    EXPECT_EQ(a.prompter.texts(), QStringList{"Produto já incluso na listagem para ajuste."});
    c2.Itens.AjusteItem.append();
    item("CODIGO").setValue(r);
    c2.Itens.DefineContagem(2, Decimal(7));
    c2.Itens.AjusteItem.post();
    ASSERT_EQ(c2.Itens.AjusteItem.recordCount(), 3);
    EXPECT_EQ(item("CODIGO").asLargeInt(), r);
    // Even on the row he has just created, the second counter gets back his 7 but neither the
    // balance nor the quantity.
    EXPECT_TRUE(item("SALDO").isNull());
    EXPECT_TRUE(item("QUANTIDADE").isNull());
    EXPECT_EQ(item("CONT02").asDecimal(), Decimal(7));
    a.prompter.shown.clear();
    c2.Itens.AjusteItem.append();
    EXPECT_THROW(item("CODIGO").setValue(r), SilentAbort) << "his own count twice";
    c2.Itens.AjusteItem.cancel();
    EXPECT_EQ(a.prompter.texts(), QStringList{"Produto já incluso na listagem para ajuste."});
    // The refused retyping must not have slipped a second count into the first counter's row.
    EXPECT_TRUE(le(a.dbs.zelva(), "SELECT CONT02 FROM AJUSTEITEM WHERE NUMERO = :N AND CODIGO = :P", {{"N", numero}, {"P", p}})
                    .isNull());

    // The second and third counts of LUVA written elsewhere: each of these counters finds his
    // own count on the row, and not the first.
    le(a.dbs.zelva(), "UPDATE AJUSTEITEM SET CONT02 = 12, CONT03 = 12 WHERE NUMERO = :N AND CODIGO = :P RETURNING SEQUENCIA",
       {{"N", numero}, {"P", p}});
    // Each pass opens the screen anew as that user, so the counts just written are read from the
    // database and not from an earlier copy.
    for (const auto &[usuario, coluna] : {std::pair{"3", "CONT02"}, std::pair{"1", "CONT03"}}) {
        SCOPED_TRACE(usuario);
        TCad_Ajuste &c = abre(QString::fromLatin1(usuario));
        ASSERT_TRUE(c.Itens.Busca(p));
        EXPECT_TRUE(item("CONT01").isNull());
        EXPECT_EQ(item(coluna).asDecimal(), Decimal(12));
        EXPECT_TRUE(item("SALDO").isNull());
    }
    // Third counter (user 1): the products of the others are refused as well.
    TCad_Ajuste &c3 = abre("1");
    EXPECT_EQ(c3.OrdemDoUsuario(), 3);
    // MASCARA came from the first counter and AVENTAL from the second, so both sources of a
    // duplicate are tried.
    for (int outro : {q, r}) {
        a.prompter.shown.clear();
        c3.Itens.AjusteItem.append();
        EXPECT_THROW(item("CODIGO").setValue(outro), SilentAbort);
        c3.Itens.AjusteItem.cancel();
        EXPECT_EQ(a.prompter.texts(), QStringList{"Produto já incluso na listagem para ajuste."});
    }
    EXPECT_EQ(itens(numero), 3);

    // The manager (not a counter of it) sees every item with its quantity and balance.
    le(a.dbs.zelva(), "UPDATE AJUSTE SET CONT03 = NULL WHERE NUMERO = :N RETURNING NUMERO", {{"N", numero}});
    // This is the same user 1 as before. With the third counter removed from the adjustment he
    // matches no counter, and his rank falls from 3 to 0.
    TCad_Ajuste &g = abre("1");
    EXPECT_EQ(g.OrdemDoUsuario(), 0);
    EXPECT_EQ(listados(), (QStringList{"LUVA", "MASCARA", "AVENTAL"}));
    // The UPDATE above wrote 12 into two counts without going through the procedure, so LUVA still
    // has the quantity 10 from the first count.
    EXPECT_EQ(item("QUANTIDADE").asDecimal(), Decimal(10));
    EXPECT_EQ(item("SALDO").asDecimal(), Decimal(30));
}

// Counters count at the same time on their own workstations. Another rank's count on the row,
// and the quantity the procedure sets with it, is no change to a counter's copy: his count goes
// in beside it. His own count saved elsewhere since he read the row is, and is told before
// anything is written; saved again, his count goes over it. Withheld columns read as empty
// never count as changed.
TEST_F(ItensAjusteTest, ACountersSaveIsJudgedOnHisOwnCountOnly)
{
    const int p = produto({"LUVA", 0, 30});
    const qint64 numero = criaAjuste(1, {2, 3});
    le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO, USER1) "
       "VALUES (0, :N, :P, 0, 30, 1) RETURNING SEQUENCIA",
       {{"N", numero}, {"P", p}});
    // Gives first count, second count and quantity as whole numbers, with -1 for a missing count:
    // "10/12=12".
    auto linha = [&] {
        return le(a.dbs.zelva(), "SELECT COALESCE(CAST(CONT01 AS INTEGER), -1) || '/' || COALESCE(CAST(CONT02 AS INTEGER), -1) "
                  "|| '=' || CAST(QUANTIDADE AS INTEGER) FROM AJUSTEITEM WHERE NUMERO = :N AND CODIGO = :P",
                  {{"N", numero}, {"P", p}})
            .toString();
    };
    OutraEstacaoNoBanco b(a.dbs);
    // The chained arg calls fill the places in order: adjustment, product, count, rank, user. This
    // local name hides the fixture's conta helper for the rest of the test.
    const QString conta = QStringLiteral("EXECUTE PROCEDURE AJUSTA(%1, %2, %3, %4, 'N', %5, 30)");

    TCad_Ajuste &c2 = abre("3");
    ASSERT_TRUE(c2.Itens.Busca(p));
    // Written after the second counter has read the row, so his copy lacks both this first count
    // and the quantity 10 that comes with it.
    b.executa("zelva", {conta.arg(numero).arg(p).arg(10).arg(1).arg(2)});
    a.prompter.shown.clear();
    c2.Itens.DefineContagem(2, Decimal(12));
    c2.Itens.AjusteItem.post();
    EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(linha(), "10/12=12");

    ASSERT_TRUE(c2.Itens.Busca(p));
    // Now the other station writes rank 2 as user 3, the same count this screen is about to save.
    // That is a real conflict, unlike the first count before.
    b.executa("zelva", {conta.arg(numero).arg(p).arg(14).arg(2).arg(3)});
    c2.Itens.DefineContagem(2, Decimal(13));
    // Taken after the other station's write, so the state to be preserved already contains its 14.
    const Retrato retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM AJUSTEITEM WHERE NUMERO = %1").arg(numero)}};
    EXPECT_TRUE(Recusada(a.prompter, [&] { c2.Itens.AjusteItem.post(); },
                         "Contagem alterada em outra estação depois de lida nesta tela: nada foi gravado.\r"
                         "O que foi digitado continua na tela; grave de novo para aplicá-lo sobre o que foi gravado, "
                         "ou cancele para ver o que está gravado.",
                         retrato));
    EXPECT_EQ(linha(), "10/14=14");
    // The refusal leaves the row in edit with the 13 still typed. Posting again is the user's
    // consent to replace the 14, and the quantity follows to 13.
    ASSERT_TRUE(c2.Itens.AjusteItem.isEditing());
    c2.Itens.AjusteItem.post();
    EXPECT_EQ(linha(), "10/13=13");

    // The row deleted elsewhere since read: told in the count's own words, nothing written.
    ASSERT_TRUE(c2.Itens.Busca(p));
    b.executa("zelva", {QStringLiteral("DELETE FROM AJUSTEITEM WHERE NUMERO = %1 AND CODIGO = %2").arg(numero).arg(p)});
    c2.Itens.DefineContagem(2, Decimal(15));
    // Again taken after the other station's change, so here the state to be preserved is the
    // adjustment without the row; the post must not bring it back.
    const Retrato apagada{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM AJUSTEITEM WHERE NUMERO = %1").arg(numero)}};
    EXPECT_TRUE(Recusada(a.prompter, [&] { c2.Itens.AjusteItem.post(); },
                         "Contagem excluída em outra estação depois de lida nesta tela.\rNada foi gravado.", apagada));
}

TEST_F(ItensAjusteTest, NeededAdjustmentIsComputedInAStockOfManualTracking)
{
    a.cria("2");
    // States the precondition: if stock 2 were not tracked manually, the checks below would pass
    // without testing the intended case.
    ASSERT_EQ(le(a.dbs.zelva(), "SELECT RASTROMANUAL FROM ESTOQUE WHERE ESTOQUE = 2").toString(), "S");
    const int p = produto({"CATETER", 0, 8, 5, 2});
    criaAjuste(2);
    TCad_Ajuste &aj = abre();
    aj.Itens.IncluiItem(p, Decimal(5));
    EXPECT_EQ(item("AJUSTENECESSARIO").asDecimal(), Decimal(-3));
    EXPECT_EQ(aj.Itens.AjusteNecessario(), Decimal(-3));
    // The current balance stays empty in this stock, while the needed adjustment is still worked
    // out from the item's own balance: 5 - 8 = -3.
    EXPECT_TRUE(item("SALDOAGORA").isNull());
}

TEST_F(ItensAjusteTest, CountDialogAndFirstCountShortcut)
{
    const qint64 numero = criaAjuste();
    const int p = produto({"P1"}), q = produto({"P2"}), r = produto({"P3"});
    // P1 has 5, 7, 7, P2 has 7, 7, 7 and P3 has 5, 6, 7. The shortcut needs second and third
    // counts that agree and a first that differs, so P1 alone qualifies.
    for (const auto &[prod, c1, c2, c3] : {std::tuple{p, 5, 7, 7}, std::tuple{q, 7, 7, 7}, std::tuple{r, 5, 6, 7}})
        le(a.dbs.zelva(), "INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, CONT01, CONT02, CONT03) "
           "VALUES (0, :N, :P, 0, :A, :B, :C) RETURNING SEQUENCIA",
           {{"N", numero}, {"P", prod}, {"A", c1}, {"B", c2}, {"C", c3}});
    TCad_Ajuste &aj = abre();
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrYes};
    EXPECT_EQ(aj.Itens.AjustaPrimeiraContagem(), 1);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Deseja Ajustar a primeira contagem?"});
    // The agreed 7 replaces the first count as well as the quantity, which the insert had left at
    // 0.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CONT01 || '=' || QUANTIDADE FROM AJUSTEITEM WHERE CODIGO = :P", {{"P", p}}).toString(),
              "7.0000=7.0000");

    // The manager's comparison filter, and back to every item.
    aj.Itens.FiltraComparacao(0); // "Diferença 1ª e 2ª Contagem"
    // P1 was brought to 7 and 7 by the shortcut, so P3 with 5 and 6 is the one row left where the
    // first two counts differ.
    EXPECT_EQ(listados(), QStringList{"P3"});
    aj.Itens.FiltraComparacao(int(ContagemAjuste::FiltrosComparacao().indexOf("Todos")));
    EXPECT_EQ(listados(), (QStringList{"P1", "P2", "P3"}));

    ASSERT_TRUE(aj.Itens.Busca(r));
    a.prompter.shown.clear();
    // Text that is no number is refused with a single message, and after the cancel the stored
    // first count is still 5.
    EXPECT_THROW(aj.Itens.GuardaContagem("sete"), SilentAbort);
    EXPECT_EQ(a.prompter.shown.size(), 1u);
    aj.Itens.AjusteItem.cancel();
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT CAST(CONT01 AS INTEGER) FROM AJUSTEITEM WHERE CODIGO = :P", {{"P", r}}), 5);
    ASSERT_TRUE(aj.Itens.Busca(r));
    // The decimal comma is accepted: "6,5" is stored as 6.5 in the first count, and the quantity
    // takes the same value.
    aj.Itens.GuardaContagem("6,5");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CONT01 || '=' || QUANTIDADE FROM AJUSTEITEM WHERE CODIGO = :P", {{"P", r}}).toString(),
              "6.5000=6.5000");
}

// Of the four products, A and C go in. B has no price and is passed over without a message, while
// D has no entries and causes the one shown.
TEST_F(ItensAjusteTest, AutomaticInclusionAddsTheGroupsProductsWithEntriesAndStopsAtTheFirstRepeat)
{
    const qint64 numero = criaAjuste();
    produto({"A PRIMEIRO", 5, 5});
    produto({"B SEM PRECO", 5, 5, 0});
    produto({"C TERCEIRO", 5, 7});
    produto({"D SEM ENTRADA", 0, 3});
    TCad_Ajuste &aj = abre();
    TFormAjusteEscolha escolha(*a.dados, aj);
    escolha.Ativa();
    // The class is located before the group, since the groups on offer depend on the current
    // class.
    ASSERT_TRUE(escolha.Classes.locate("CLASSE", classe));
    ASSERT_TRUE(escolha.Grupos.locate("A_GRUPO", grupo));
    a.prompter.shown.clear();
    EXPECT_EQ(escolha.Selecionar(), 2);
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{"Produto ainda sem movimento de entrada\rportanto não pode ser ajustado\rDúvidas, entre em "
                           "contato com o setor\rdo Estoque",
                           "Foram adicionados 2 itens do estoque 1 ."}));
    EXPECT_EQ(listados(), (QStringList{"A PRIMEIRO", "C TERCEIRO"}));
    // Included items start with quantity 0 and keep their balance: 5 for A plus 7 for C gives 12.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT CAST(SUM(SALDO) AS INTEGER) FROM AJUSTEITEM WHERE NUMERO = :N AND QUANTIDADE = 0", {{"N", numero}}), 12);

    // Again, after new products: the first one already there ends it; those before it go in.
    produto({"0 NOVO", 5, 5});
    produto({"E DEPOIS", 5, 5});
    a.prompter.shown.clear();
    // The products are taken in name order. "0 NOVO" comes before A and goes in, A is the repeat
    // that ends the run, and "E DEPOIS" is never reached.
    EXPECT_EQ(escolha.Selecionar(), 1);
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{"Produto já incluso na listagem para ajuste.", "Foram adicionados 1 itens do estoque 1 ."}));
    EXPECT_EQ(itens(numero), 3);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM I JOIN PRODUTOS P ON P.NUMERO = I.CODIGO WHERE P.A_NOME = 'E DEPOIS'"),
              0);
}

// A group of many products goes in by one statement and the list is read once after it, not
// once per product.
TEST_F(ItensAjusteTest, AutomaticInclusionOfAWholeGroupWritesAndReadsTheListOnce)
{
    const qint64 numero = criaAjuste();
    const int n = 30;
    for (int i = 0; i < n; ++i)
        produto({QStringLiteral("PRODUTO %1").arg(i, 2, 10, QLatin1Char('0')), 5, 5});
    TCad_Ajuste &aj = abre();
    const QString leitura = aj.Itens.AjusteItem.selectSql().value(0).simplified();
    // Created once the screen is open, so the list's first reading is not part of what is
    // measured.
    ContagemDeComandos contagem;
    EXPECT_EQ(aj.InclusaoAutomatica(classe, grupo, false), n);
    EXPECT_EQ(contagem.vezes(QStringLiteral("INSERT INTO AJUSTEITEM")), 1);
    // This is an upper limit, so a list filled without repeating its own select would pass too.
    // The record count at the end makes sure the screen did get all 30 rows.
    EXPECT_LE(contagem.vezes(leitura), 1);
    EXPECT_EQ(itens(numero), n);
    EXPECT_EQ(aj.Itens.AjusteItem.recordCount(), n);
}

TEST_F(ItensAjusteTest, OnlyNegativesPicksTheProductsWithABalanceBelowZero)
{
    const qint64 numero = criaAjuste();
    // This product has no price, which kept one out of the ordinary inclusion; with negatives
    // only, its balance of -5 is enough.
    const int negativo = produto({"NEGATIVO", 3, -5, 0});
    produto({"POSITIVO", 3, 5});
    TCad_Ajuste &aj = abre();
    EXPECT_EQ(aj.InclusaoAutomatica(classe, grupo, true), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N AND CODIGO = :P AND SALDO = -5",
                    {{"N", numero}, {"P", negativo}}),
              1);
    EXPECT_EQ(itens(numero), 1);
}

// The adjustment belongs to stock 2 while the user works on stock 1. The stock is checked before
// anything is added, so the call returns 0 and explains why.
TEST_F(ItensAjusteTest, AutomaticInclusionOnAnotherStocksAdjustmentAddsNothing)
{
    const qint64 numero = criaAjuste(2);
    produto({"QUALQUER"});
    TCad_Ajuste &aj = abre();
    ASSERT_EQ(aj.AjusteMostrado(), numero);
    a.prompter.shown.clear();
    EXPECT_FALSE(aj.PodeIncluirAutomatico());
    EXPECT_EQ(aj.InclusaoAutomatica(classe, grupo, false), 0);
    // Reading with value(0) yields an empty string if nothing was shown, so a missing message
    // fails the comparison instead of ending the run.
    EXPECT_EQ(a.prompter.texts().value(0),
              QString("O ajuste %1 pertence ao estoque 2 impossível adicionar itens do estoque 1 .").arg(numero));
    EXPECT_EQ(itens(numero), 0);
}

TEST_F(ItensAjusteTest, FilterPageListsTheTickedClassesFromWholeNumbersOnlyAndImportsWhatIsNotShown)
{
    const qint64 numero = criaAjuste();
    const int p = produto({"FILTRO 1"});
    produto({"FILTRO 2"});
    TCad_Ajuste &aj = abre();
    aj.MarcaTodas(false);
    EXPECT_TRUE(aj.ProdutosFiltro.isEmpty()) << "no class ticked";

    const QStringList entradas{QString::number(classe) + " - CLASSE DO AJUSTE", "1a - INVALIDA"};
    a.prompter.shown.clear();
    // Ticks and entries are matched by position. The bad code aborts only when its class is
    // ticked, as the next call with the second tick off shows.
    EXPECT_THROW(TCad_Ajuste::CodigosDasClasses(entradas, {true, true}), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Código de classe inválido: \"1a\""});
    EXPECT_EQ(TCad_Ajuste::CodigosDasClasses(entradas, {true, false}), QList<qint64>{classe});

    const int i = int(aj.ClassesFiltro.indexOf(QString::number(classe) + " - CLASSE DO AJUSTE"));
    // Stops the test if the class is not listed, because the position is used as an index into the
    // ticks right after.
    ASSERT_GE(i, 0);
    aj.ClassesMarcadas[i] = true;
    // Ticking a class by itself only changes the flag; this call applies the ticks and loads the
    // products.
    aj.SelecionaFiltro();
    EXPECT_EQ(aj.ProdutosFiltro.recordCount(), 2);
    aj.Itens.IncluiItem(p, Decimal(4));
    a.prompter.shown.clear();
    // One of the two filtered products was already typed in, so one is imported, and the known one
    // is skipped without the usual duplicate message. A second import finds nothing left to add.
    EXPECT_EQ(aj.ImportaFiltro(), 1);
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_EQ(itens(numero), 2);
    EXPECT_EQ(aj.ImportaFiltro(), 0);
}

TEST_F(ItensAjusteTest, LotLinesTakeTheItemsProductAndThePickersAnswer)
{
    criaAjuste();
    const int p = produto({"AMPOLA"});
    TCad_Ajuste &aj = abre();
    aj.Itens.IncluiItem(p, Decimal(2));
    Dataset &lote = aj.Itens.AjusteLote;
    // The append itself fills in the defaults checked next, taking the product from the current
    // item and the stock from the session.
    lote.append();
    EXPECT_EQ(lote.fieldByName("CODIGOMM").asInteger(), p);
    EXPECT_EQ(lote.fieldByName("STOK").asInteger(), 1);
    EXPECT_EQ(lote.fieldByName("QUANTIDADE").asInteger(), 0);
    EXPECT_EQ(lote.fieldByName("IP").asString(), "10.1.1.9");
    EXPECT_TRUE(aj.Itens.PodeEscolherLote());
    // The two parts of the answer are applied separately. A blank lot leaves LOTE empty but the
    // expiry is kept, and the next call sets the lot without erasing that expiry.
    aj.Itens.EscolheLote("  ", QDate(2030, 5, 1));
    EXPECT_TRUE(lote.fieldByName("LOTE").isNull());
    aj.Itens.EscolheLote("LT-9", QDate());
    EXPECT_EQ(lote.fieldByName("LOTE").asString(), "LT-9");
    EXPECT_EQ(lote.fieldByName("VALIDADE").asDate(), QDate(2030, 5, 1));
    // The limit applies as the field is set, before any post, and the line stays open so that 3
    // can be entered instead.
    EXPECT_THROW(lote.fieldByName("QUANTIDADE2").setValue(1000000), SilentAbort);
    lote.fieldByName("QUANTIDADE2").setValue(3);
    lote.post();
    // Also checks the link: the lot line must carry the SEQUENCIA of the item it was added under.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM AJUSTELOTEVAL WHERE CODIGOMM = :P AND LOTE = 'LT-9' AND QUANTIDADE2 = 3 "
                    "AND AJUSTEITEM = (SELECT SEQUENCIA FROM AJUSTEITEM WHERE CODIGO = :P)",
                    {{"P", p}}),
              1);
}

} // namespace
