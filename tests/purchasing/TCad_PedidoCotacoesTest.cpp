// Supplier quotes of the quotation's lines, the automatic choice of suppliers, and the commands
// around the line grid, on copies of the demo databases.

#include "purchasing/AmbienteCotacoes.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "reportkit/RelatoriosProduto.h"
#include "support/ScriptedPrompter.h"

namespace {

// Writes one field by name through its setter, so the field's own rules run and may throw before
// anything is posted. Callers put the dataset in edit or append first.
void poe(Dataset &d, const char *campo, const QVariant &v)
{
    d.fieldByName(QLatin1String(campo)).setValue(v);
}

// Reads a field as text with a fixed number of places, so an expected value must be written with
// its trailing zeros: 2.5 with three places is "2.500".
QString dec(const Dataset &d, const char *campo, int casas = 2)
{
    return d.fieldByName(QLatin1String(campo)).asDecimal().toString(casas);
}

using Cotacoes = AmbienteCotacoes;

// ---------------------------------------------------------------- automatic choice

TEST(MelhorCotacao, MenorPrecoAtivoPositivoAbaixoDaSentinelaOPrimeiroDosIguais)
{
    using C = TCad_Pedido::Cotacao;
    // The parse result is dereferenced without a check, so the table may hold valid numbers only.
    // Parsing from text keeps 999998.99 exact, which a double would not.
    auto d = [](const char *s) { return *Decimal::parse(QString::fromLatin1(s)); };
    struct Caso {
        const char *nome;
        QList<C> cotacoes;
        int esperado;
    };
    // The expected value is a position in the list, or -1 when no quote qualifies. In the first
    // case position 0 is inactive, position 1 costs zero, and positions 2 and 3 tie at 12.5, so
    // the answer is 2.
    const Caso casos[] = {
        {"inativa, zero e dois iguais", {{QStringLiteral("N"), d("10")}, {QStringLiteral("S"), d("0")}, {QStringLiteral("S"), d("12.5")}, {QStringLiteral(""), d("12.5")}}, 2},
        {"vazio conta como ativo", {{QStringLiteral(""), d("3")}, {QStringLiteral("S"), d("4")}}, 0},
        {"só a sentinela", {{QStringLiteral("S"), d("999999")}}, -1},
        {"acima da sentinela", {{QStringLiteral("S"), d("1000000")}}, -1},
        {"logo abaixo da sentinela", {{QStringLiteral("S"), d("999998.99")}}, 0},
        {"negativa nunca", {{QStringLiteral("S"), d("-1")}, {QStringLiteral("S"), d("2")}}, 1},
        {"todas inativas", {{QStringLiteral("N"), d("1")}, {QStringLiteral("N"), d("2")}}, -1},
        {"em ordem decrescente vence a menor", {{QStringLiteral("S"), d("9")}, {QStringLiteral("S"), d("5")}, {QStringLiteral("S"), d("5")}}, 1},
        {"nenhuma", {}, -1},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TCad_Pedido::MelhorCotacao(c.cotacoes), c.esperado) << c.nome;
}

// One confirmed run covers six lines. Each case has a product of its own, so its quotes cannot mix
// with those of another case, and a line that is skipped must not stop the lines after it.
TEST_F(Cotacoes, CompraAutomaticaEscolhePorLinhaEDeixaAsJaEscolhidas)
{
    const qint64 c = criaCotacao();
    const qint64 x = fornecedor(0), y = fornecedor(1), z = fornecedor(2);
    struct Caso {
        const char *nome;
        QString qtde;
        QVariant autoriz, fornecedor;
        QStringList precos;          // "preço/ativo/fornecedor": S/N, 0 x, 1 y, 2 z
        QVariant esperadoForn;
        QString esperadoValor, esperadoAutoriz;
    };
    // Whole quantities come from rounding halves to the even neighbour: 2.5 gives 2, 3.5 gives 4
    // and 0.5 gives 0. An authorised quantity that is null or rounds to 0 is replaced by the
    // rounded order quantity, while 3 and 1 stay as they are. The line that already has z keeps a
    // null VALOR although a quote at 1 exists, which shows that it was passed over.
    const QList<Caso> casos = {
        {"inativa, zero e dois iguais: o primeiro igual", "2.5", 0, {}, {"10/N/0", "0/S/1", "12.5/S/1", "12.5/S/0"}, y, "12.50", "2.00"},
        {"só a sentinela", "4", {}, {}, {"999999/S/0"}, {}, "null", "null"},
        {"já tem fornecedor", "1", 1, z, {"1/S/0"}, z, "null", "1.00"},
        {"autorizada 3 fica", "5", 3, {}, {"7/S/2", "8/S/0"}, z, "7.00", "3.00"},
        {"pedido 3.5 arredonda para 4", "3.5", {}, {}, {"6/S/0"}, x, "6.00", "4.00"},
        {"autorizada 0.5 arredonda para 0: copia", "2.5", "0.5", {}, {"6/S/0"}, x, "6.00", "2.00"},
    };
    QList<qint64> linhas;
    for (int i = 0; i < casos.size(); ++i) {
        const Caso &k = casos[i];
        const qint64 prod = produto(i);
        const qint64 n = criaLinha(c, 1, prod);
        // The line is filled before its quotes are created and before the window opens, so the run
        // meets it as stored data.
        linha(n, k.qtde, k.autoriz, k.fornecedor);
        for (const QString &p : k.precos) {
            // The third part is an index for fornecedor(), so 0, 1 and 2 are the same suppliers as
            // x, y and z above.
            const QStringList s = p.split(u'/');
            cotacao(c, prod, fornecedor(s[2].toInt()), s[0], s[1]);
        }
        linhas << n;
    }
    // A cheaper quote of another quotation is not in this quotation's lists.
    cotacao(criaCotacao(), produto(0), z, QStringLiteral("1"));

    ScriptedPrompter p;
    // A single yes is enough for all six lines: the confirmation is asked once for the whole run.
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    t.CompraAutomatica();
    EXPECT_EQ(p.shown.at(0).text, QStringLiteral("Confirma Compra Automática?"));
    for (int i = 0; i < casos.size(); ++i) {
        const Caso &k = casos[i];
        const QVariant f = daLinha(linhas[i], "FORNECEDOR");
        // Both sides are brought to a 64-bit integer or to an empty variant. Without this a plain
        // int and a database integer, or a typed null and an untyped one, could compare as
        // different.
        EXPECT_EQ(f.isNull() ? QVariant() : QVariant(f.toLongLong()), k.esperadoForn.isValid() ? QVariant(k.esperadoForn.toLongLong()) : QVariant()) << k.nome;
        EXPECT_EQ(decDaLinha(linhas[i], "VALOR"), k.esperadoValor) << k.nome;
        // For the line whose only quote is the sentinel price this stays "null": the order
        // quantity of 4 is copied only together with a chosen supplier.
        EXPECT_EQ(decDaLinha(linhas[i], "QTDEAUTORIZ"), k.esperadoAutoriz) << k.nome;
    }
    // The line list is read again and follows every later post as before.
    EXPECT_EQ(t.PedidoItem.recordCount(), casos.size());
    // The run must leave the quote list's controls enabled, or the grid would stop following the
    // data.
    EXPECT_FALSE(t.Vinculo.controlsDisabled());
    // The winning quote was created without a reference, so the line's MARCA is blank. It is
    // trimmed because a blank column may come back as spaces.
    EXPECT_EQ(daLinha(linhas[0], "MARCA").toString().trimmed(), QString());
}

// Two runs on the same line: a refused confirmation must write nothing, and the second run must
// choose by price and not by the row that happens to come first.
TEST_F(Cotacoes, CompraAutomaticaNaoConfirmadaOuEmOrdemDecrescente)
{
    const qint64 c = criaCotacao();
    const qint64 prod = produto(0);
    const qint64 n = criaLinha(c, 1, prod);
    cotacao(c, prod, fornecedor(0), QStringLiteral("9"));
    // Only this quote carries a reference, so MARCA later tells which of the two quotes at 5 was
    // taken.
    cotacao(c, prod, fornecedor(1), QStringLiteral("5"), QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("REF-B"));
    cotacao(c, prod, fornecedor(2), QStringLiteral("5"));

    ScriptedPrompter p;
    // The answers are used in order: the first run gets the no, the second the yes.
    p.answers = {Prompter::mrNo, Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    t.CompraAutomatica();
    EXPECT_TRUE(daLinha(n, "FORNECEDOR").isNull());

    // Sorted by price descending, the lowest still wins, and of the two at 5 the first listed.
    t.OrdenaCotacoesPor(QStringLiteral("Preço"));
    // Proves that the list really is in descending order, with 9 on top. If it were still
    // ascending, the quote at 5 would win even for code that just takes the first row.
    ASSERT_EQ(t.Vinculo.fieldByName("PRECO").asDecimal(), Decimal(9));
    t.CompraAutomatica();
    EXPECT_EQ(daLinha(n, "FORNECEDOR").toLongLong(), fornecedor(1));
    EXPECT_EQ(daLinha(n, "MARCA").toString().trimmed(), QStringLiteral("REF-B"));
    EXPECT_EQ(decDaLinha(n, "VALOR"), QStringLiteral("5.00"));
}

// The quote stays active here and only its supplier is switched off, so what is tested is the
// supplier's status together with the company parameter, not the quote's own ATIVO.
TEST_F(Cotacoes, CompraAutomaticaDeixaDeForaFornecedorInativoComOParametro)
{
    const qint64 c = criaCotacao();
    const qint64 prod = produto(0);
    const qint64 n = criaLinha(c, 1, prod);
    cotacao(c, prod, fornecedor(0), QStringLiteral("3"));
    cotacao(c, prod, fornecedor(1), QStringLiteral("4"));
    // Takes the supplier of the cheaper quote, at 3, out of the running. The quote at 4 has to
    // win.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET ATIVO = 'N' WHERE FORNECEDOR = :F"), {{QStringLiteral("F"), fornecedor(0)}});
    a.parametroEmpresa(QStringLiteral("SO_AUTORIZAFORNECATIVOS"), QStringLiteral("S"));
    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    vaiParaLinha(t, n);
    // One of the two quotes is already missing from the list on screen, before the automatic
    // choice is run.
    EXPECT_EQ(t.Vinculo.recordCount(), 1);
    t.CompraAutomatica();
    EXPECT_EQ(daLinha(n, "FORNECEDOR").toLongLong(), fornecedor(1));
}

// The automatic choice works on the tab that is showing. With the services in front, a product
// line that has a usable quote must stay without supplier.
TEST_F(Cotacoes, CompraAutomaticaNosServicosSoMudaServicos)
{
    const qint64 c = criaCotacao();
    const qint64 prod = produto(0);
    const qint64 n = criaLinha(c, 1, prod);
    cotacao(c, prod, fornecedor(0), QStringLiteral("3"));
    // The row goes in with key 0 and the stored key is read back, because the quotes below must
    // refer to the number the database kept.
    const qint64 s = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE) VALUES "
                                       "(0, :C, 'CALIBRAÇÃO', 2) RETURNING SEQUENCIA"),
                        {{QStringLiteral("C"), c}})
                         .toLongLong();
    cotacao(c, s, fornecedor(1), QStringLiteral("80"), QStringLiteral("S"), QStringLiteral("S"));
    // Cheaper than the other service quote but inactive, so 80 must win over 70.
    cotacao(c, s, fornecedor(2), QStringLiteral("70"), QStringLiteral("N"), QStringLiteral("S"));
    // A product quote whose product number equals the service key is not a service quote.
    cotacao(c, s, fornecedor(0), QStringLiteral("1"), QStringLiteral("S"), QString());

    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    t.AbreServicos(true);
    // The services are opened before their tab is brought to the front; from here on the quote
    // list belongs to the current service.
    t.MudaAba(true);
    // The inactive quote is listed as well: the list shows both service quotes, and it is the
    // choice that leaves the inactive one out.
    EXPECT_EQ(t.Vinculo.recordCount(), 2);
    t.CompraAutomatica();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT FORNECEDOR FROM SERVICOS_AF WHERE SEQUENCIA = :S"), {{QStringLiteral("S"), s}}).toLongLong(),
              fornecedor(1));
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), QStringLiteral("SELECT UNITARIO FROM SERVICOS_AF WHERE SEQUENCIA = :S"),
                                    {{QStringLiteral("S"), s}})),
              Decimal(80));
    // This product line has an active quote at 3 and would have been filled if the run had touched
    // the products too.
    EXPECT_TRUE(daLinha(n, "FORNECEDOR").isNull());
}

// A refusal in the middle of the run: lines already saved stay saved, and the window must come
// back to a state in which the user can go on working.
TEST_F(Cotacoes, CompraAutomaticaRecusadaNaLinhaRestauraALista)
{
    const qint64 c = criaCotacao();
    QList<qint64> linhas;
    for (int i = 0; i < 3; ++i) {
        linhas << criaLinha(c, 1, produto(i));
        cotacao(c, produto(i), fornecedor(0), QStringLiteral("3"));
    }
    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    // The second line's post is refused by a rule: the first keeps its supplier, seen by another
    // workstation, and the third is not reached.
    const qint64 recusado = produto(1);
    // Stands in for any rule that refuses a post. The product number is captured by value, and the
    // rule acts only on the second line, after the first has been posted.
    HookConnection regra = t.PedidoItem.beforePost.add([recusado](Dataset &d) {
        if (d.fieldByName("CODIGOMM").asLargeInt() == recusado)
            recusa(Prompter::Kind::Error, QStringLiteral("Linha recusada"));
    });
    EXPECT_THROW(t.CompraAutomatica(), SilentAbort);
    // Removed before the rest of the test, so the later posts meet only the window's own rules.
    regra.disconnect();
    EXPECT_EQ(daLinha(linhas[0], "FORNECEDOR").toLongLong(), fornecedor(0));
    EXPECT_TRUE(daLinha(linhas[1], "FORNECEDOR").isNull());
    EXPECT_TRUE(daLinha(linhas[2], "FORNECEDOR").isNull());
    // The next three checks are about cleaning up after the exception: controls enabled, line list
    // open, and no half-finished edit left on the refused line.
    EXPECT_FALSE(t.Vinculo.controlsDisabled());
    EXPECT_TRUE(t.PedidoItem.active());
    EXPECT_EQ(t.PedidoItem.state(), Dataset::State::Browse);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Linha recusada"));
    // The after-post step is back: a line posted now is committed and the list read again.
    ASSERT_TRUE(t.PedidoItem.locate(QStringLiteral("NUMERO"), linhas[2]));
    t.PedidoItem.edit();
    poe(t.PedidoItem, "SOLICITADO", 9);
    t.PedidoItem.post();
    // Read from the database and not from the grid, so it holds only if the post was also
    // committed.
    EXPECT_EQ(daLinha(linhas[2], "SOLICITADO").toInt(), 9);

    // A closed quotation refuses at its first line and changes nothing.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET FECHADO = 'S' WHERE NUMERO = :C"), {{QStringLiteral("C"), c}});
    // The quotation was closed by SQL behind the window's back, so it is shown again to pick up
    // FECHADO.
    t.MostraCotacao(c);
    // The first yes was used up by the earlier run, so the confirmation needs a new one.
    p.answers = {Prompter::mrYes};
    EXPECT_THROW(t.CompraAutomatica(), SilentAbort);
    EXPECT_TRUE(p.texts().last().contains(QStringLiteral("Cotação encerrada")));
    EXPECT_TRUE(daLinha(linhas[2], "FORNECEDOR").isNull());
}

// ---------------------------------------------------------------- the quote grid

TEST_F(Cotacoes, ListaPorTipoFiltroEOrdem)
{
    // The three quotes differ in kind, price and quotation: 5 with an empty kind, 2 as a product,
    // and 1 under another quotation. Which row stands first therefore tells which filter and order
    // are in force.
    const qint64 c = criaCotacao();
    const qint64 prod = produto(0);
    criaLinha(c, 1, prod);
    const qint64 vazio = cotacao(c, prod, fornecedor(0), QStringLiteral("5"), QStringLiteral("S"), QString());
    const qint64 barata = cotacao(c, prod, fornecedor(1), QStringLiteral("2"));
    const qint64 outra = cotacao(criaCotacao(), prod, fornecedor(2), QStringLiteral("1"));
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.AbreCotacoes();
    ASSERT_EQ(t.Vinculo.recordCount(), 2);
    // The list opens in ascending price, so 2 comes before 5. The quote at 1 is hidden because it
    // belongs to another quotation.
    EXPECT_EQ(t.Vinculo.fieldByName("NUMERO").asLargeInt(), barata);
    t.MudaSomenteDessaCotacao(false);
    // With the filter off the other quotation's price of 1 becomes the lowest and moves to the
    // top.
    EXPECT_EQ(t.Vinculo.fieldByName("NUMERO").asLargeInt(), outra);
    t.MudaSomenteDessaCotacao(true);

    // Each click on a title turns the direction over: twice on "Preço" is ascending again.
    t.OrdenaCotacoesPor(QStringLiteral("Preço"));
    // The list was ascending by price from the start, so the first click already gives descending
    // order and 5 comes first.
    EXPECT_EQ(t.Vinculo.fieldByName("NUMERO").asLargeInt(), vazio);
    t.OrdenaCotacoesPor(QStringLiteral("Preço"));
    EXPECT_EQ(t.Vinculo.fieldByName("NUMERO").asLargeInt(), barata);
    t.OrdenaCotacoesPor(QStringLiteral("Margem"));
    // A click on the margin title leaves the order alone. It is still the plain ascending price
    // set by the second click on "Preço".
    EXPECT_EQ(t.OrdemCotacoes(), QStringLiteral("Vinculo.PRECO"));

    // The empty kind is a product quote, never a service one.
    t.AbreServicos(true);
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE) VALUES (0, :C, 'X', 1)"),
            {{QStringLiteral("C"), c}});
    // Points the empty-kind quote at the service's key, so the key matches and only the kind can
    // keep it out of the service list.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE VINCULO SET PRODUTO = (SELECT MAX(SEQUENCIA) FROM SERVICOS_AF) WHERE NUMERO = :N"),
            {{QStringLiteral("N"), vazio}});
    // Opened again because the service was inserted after the first opening.
    t.AbreServicos(true);
    t.MudaAba(true);
    EXPECT_EQ(t.Vinculo.recordCount(), 0);
}

// Starts a quote in the grid, tries values the fields must refuse, and then saves a valid one from
// the same row, which shows that a refusal does not spoil the row being typed.
TEST_F(Cotacoes, NovaCotacaoDigitadaERegrasDosCampos)
{
    const qint64 c = criaCotacao();
    const qint64 prod = produto(0);
    criaLinha(c, 1, prod);
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.AbreCotacoes();
    t.Vinculo.append();
    // From here the new row's defaults are checked: product from the current line, kind P, the
    // shown quotation, today's date and active.
    EXPECT_EQ(t.Vinculo.fieldByName("PRODUTO").asLargeInt(), prod);
    EXPECT_EQ(t.Vinculo.fieldByName("TIPO").asString(), QStringLiteral("P"));
    EXPECT_EQ(t.Vinculo.fieldByName("PEDIDO").asLargeInt(), c);
    EXPECT_EQ(t.Vinculo.fieldByName("DATA").asDate(), QDate::currentDate());
    EXPECT_EQ(t.Vinculo.fieldByName("ATIVO").asString(), QStringLiteral("S"));

    struct Recusado {
        const char *campo;
        QVariant valor;
        const char *mensagem;
    };
    // Every case is applied to the same unsaved row. A null message means that only the refusal
    // itself is checked, not its wording. Yesterday is enough for the date to be refused.
    const Recusado recusados[] = {
        {"FORNECEDOR", 987654, "Fornecedor não Cadastrado!"},
        {"DATA", QDate::currentDate().addDays(-1), "Data invalida!"},
        {"PRECO", -1, "O preço não pode ser negativo."},
        {"QTDE", "-2", "A quantidade não pode ser negativa."},
        {"PRECO", "dez reais", nullptr},
    };
    for (const Recusado &r : recusados) {
        // Kept for the check after the exception: a refused value must leave the field as it was,
        // not empty it or keep the bad value.
        const QVariant antes = t.Vinculo.fieldByName(QLatin1String(r.campo)).value();
        // Cleared for each case so that the first text found afterwards belongs to this field.
        p.shown.clear();
        EXPECT_ANY_THROW(poe(t.Vinculo, r.campo, r.valor)) << r.campo;
        EXPECT_EQ(t.Vinculo.fieldByName(QLatin1String(r.campo)).value(), antes) << r.campo;
        if (r.mensagem) {
            EXPECT_EQ(p.texts().value(0), QString::fromUtf8(r.mensagem));
        }
    }
    poe(t.Vinculo, "FORNECEDOR", fornecedor(0));
    // Setting a valid supplier code also fills in the supplier's name, before the row is posted.
    EXPECT_FALSE(t.Vinculo.fieldByName("NOME").asString().isEmpty());
    poe(t.Vinculo, "PRECO", "4.5");
    t.Vinculo.post();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE PEDIDO = :C AND PRECO = 4.5"), {{QStringLiteral("C"), c}}), 1);
    // After the post the list still stands on a row showing the saved price.
    EXPECT_EQ(t.Vinculo.fieldByName("PRECO").asDecimal().toString(1), QStringLiteral("4.5"));
}

// Checks the two calculated columns. The margin is the gain over the quoted price, and the unit
// value is the price divided by the factor of the quote's unit.
TEST_F(Cotacoes, MargemEValorUnitario)
{
    const qint64 c = criaCotacao();
    const qint64 prod = produto(0);
    criaLinha(c, 1, prod);
    const int caixa = le(a.dbs.zelva(), QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (0, 'CX C/4', 4) RETURNING UNIDADE")).toInt();
    // A factor of 0 cannot be a divisor, so this unit exercises the fallback to the undivided
    // price.
    const int semFator = le(a.dbs.zelva(), QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (0, 'CX ?', 0) RETURNING UNIDADE")).toInt();
    cotacao(c, prod, fornecedor(0), QStringLiteral("10"), QStringLiteral("S"), QStringLiteral("P"), {}, caixa);
    cotacao(c, prod, fornecedor(1), QStringLiteral("0"));
    cotacao(c, prod, fornecedor(2), QStringLiteral("11"), QStringLiteral("S"), QStringLiteral("P"), {}, semFator);
    Transaction tr(a.dbs.database(QStringLiteral("fatura")));
    // Removes the product's selling prices that came with the demo data, so the first pass has
    // none to compute a margin from.
    executa(tr, QStringLiteral("DELETE FROM MATMEDP WHERE CODIGOMM = :P"), {{QStringLiteral("P"), prod}});
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.AbreCotacoes();
    ASSERT_EQ(t.Vinculo.recordCount(), 3);
    // Without a selling price no margin is shown.
    for (t.Vinculo.first(); !t.Vinculo.eof(); t.Vinculo.next())
        EXPECT_TRUE(t.Vinculo.fieldByName("MARGEM").isNull());

    executa(tr, QStringLiteral("INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (:P, CURRENT_DATE - 1, 12)"),
                       {{QStringLiteral("P"), prod}});
    // Opened again so the rows pick up the selling price inserted just above.
    t.AbreCotacoes();
    t.Vinculo.first();
    // The margin divides by the quoted price, so a price of 0 gives null and not an error. The
    // ascending order puts this row first.
    EXPECT_TRUE(t.Vinculo.fieldByName("MARGEM").isNull()) << "price zero";
    EXPECT_EQ(dec(t.Vinculo, "VENDA"), QStringLiteral("12.00"));
    t.Vinculo.next();
    // (12 - 10) / 10 is 20 percent.
    EXPECT_EQ(dec(t.Vinculo, "MARGEM"), QStringLiteral("20.00"));
    // 10 for a unit of factor 4 is 2.5 each.
    EXPECT_EQ(dec(t.Vinculo, "ValorUniCalc", 3), QStringLiteral("2.500"));
    // A unit without a factor shows the price itself.
    t.Vinculo.next();
    EXPECT_EQ(dec(t.Vinculo, "ValorUniCalc", 3), QStringLiteral("11.000"));
    // (12 - 11) / 11 is 9.09 percent. The missing factor does not affect the margin.
    EXPECT_EQ(dec(t.Vinculo, "MARGEM"), QStringLiteral("9.09"));
}

TEST_F(Cotacoes, DuploCliqueLevaOFornecedorParaALinha)
{
    const qint64 c = criaCotacao();
    struct Caso {
        const char *autoriz;
        const char *esperado;
    };
    // The authorised quantity is copied from the order quantity (7.25) when it rounds to 0.
    const Caso casos[] = {{"0.4", "7.25"}, {"0.5", "7.25"}, {"0.6", "0.60"}, {"1.5", "1.50"}, {nullptr, "7.25"}};
    // Any existing unit will do; it only has to be a valid key that can be recognised on the line
    // afterwards.
    const int medida = le(a.dbs.zelva(), QStringLiteral("SELECT MAX(UNIDADE) FROM MEDIDAS")).toInt();
    QList<qint64> linhas;
    for (int i = 0; i < 5; ++i) {
        const qint64 n = criaLinha(c, 1, produto(i));
        linha(n, QStringLiteral("7.25"), casos[i].autoriz ? QVariant(QString::fromLatin1(casos[i].autoriz)) : QVariant());
        // Only the first quote names a unit. The others carry 0, which must not overwrite the unit
        // already on the line.
        cotacao(c, produto(i), fornecedor(1), QStringLiteral("3.5"), QStringLiteral("S"), QStringLiteral("P"),
                QStringLiteral("LAB-X"), i == 0 ? QVariant(medida) : QVariant(0));
        linhas << n;
    }
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    // Choosing a supplier needs this right; without it EscolheFornecedor refuses.
    t.PodeGerarPedidos = true;
    // Taken before the choices, to show afterwards that a quote with unit 0 left the line's unit
    // unchanged.
    const QVariant medidaAntes = daLinha(linhas[1], "CODMEDIDA");
    for (int i = 0; i < 5; ++i) {
        vaiParaLinha(t, linhas[i]);
        t.EscolheFornecedor();
        EXPECT_EQ(decDaLinha(linhas[i], "QTDEAUTORIZ"), QString::fromLatin1(casos[i].esperado)) << i;
        EXPECT_EQ(daLinha(linhas[i], "FORNECEDOR").toLongLong(), fornecedor(1));
        EXPECT_EQ(daLinha(linhas[i], "MARCA").toString().trimmed(), QStringLiteral("LAB-X"));
        EXPECT_EQ(decDaLinha(linhas[i], "VALOR"), QStringLiteral("3.50"));
    }
    EXPECT_EQ(daLinha(linhas[0], "CODMEDIDA").toInt(), medida);
    EXPECT_EQ(daLinha(linhas[1], "CODMEDIDA"), medidaAntes);
    // The line list moved on from the chosen line.
    vaiParaLinha(t, linhas[0]);
    // Chosen a second time because the loop has already left the first line; now the position
    // right after the command can be checked.
    t.EscolheFornecedor();
    EXPECT_NE(t.PedidoItem.fieldByName("NUMERO").asLargeInt(), linhas[0]);
}

// A quote's price reaches the line with its six decimals, chosen by hand or automatically.
TEST_F(Cotacoes, PrecoDaCotacaoChegaALinhaComSeisCasas)
{
    const qint64 c = criaCotacao();
    const qint64 aMao = criaLinha(c, 1, produto(0));
    const qint64 automatica = criaLinha(c, 1, produto(1));
    for (qint64 n : {aMao, automatica})
        linha(n, QStringLiteral("2"), QStringLiteral("2"));
    // Both prices would change if cut to two places: 1.234567 would become 1.23, and 0.000123
    // would become 0.
    cotacao(c, produto(0), fornecedor(1), QStringLiteral("1.234567"));
    cotacao(c, produto(1), fornecedor(1), QStringLiteral("0.000123"));
    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    t.PodeGerarPedidos = true;
    vaiParaLinha(t, aMao);
    t.EscolheFornecedor();
    // The first line already has its supplier and is passed over, so this fills only the second
    // one. Each line thus tests its own path.
    t.CompraAutomatica();
    // Converted without a number of places, so every stored decimal takes part in the comparison.
    EXPECT_EQ(Convert::toDecimal(daLinha(aMao, "VALOR")).toString(), QStringLiteral("1.234567"));
    EXPECT_EQ(Convert::toDecimal(daLinha(automatica, "VALOR")).toString(), QStringLiteral("0.000123"));
}

// Two separate refusals, a quote without price and a user without the right. Both stop with a
// message and leave the stored line without supplier.
TEST_F(Cotacoes, DuploCliqueSemPrecoOuSemDireitoNaoMudaNada)
{
    const qint64 c = criaCotacao();
    const qint64 n = criaLinha(c, 1, produto(0));
    const qint64 zero = cotacao(c, produto(0), fornecedor(0), QStringLiteral("0"));
    cotacao(c, produto(0), fornecedor(1), QStringLiteral("2"));
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.PodeGerarPedidos = true;
    vaiParaLinha(t, n);
    // The ascending price order puts the zero quote first; the refusal below depends on standing
    // on it.
    ASSERT_EQ(t.Vinculo.fieldByName("NUMERO").asLargeInt(), zero);
    EXPECT_THROW(t.EscolheFornecedor(), SilentAbort);
    EXPECT_EQ(p.texts().value(0), QStringLiteral("Atenção! Favor definir PREÇO do item\rpara o fornecedore selecionado"));
    // Moves to the quote at 2, so the price is fine and only the missing right can cause the next
    // refusal.
    t.Vinculo.next();
    t.PodeGerarPedidos = false;
    EXPECT_THROW(t.EscolheFornecedor(), SilentAbort);
    EXPECT_EQ(p.texts().value(1), QStringLiteral("Atenção! Você não tem acesso a Rotina\rGerar Pedidos de Compras"));
    EXPECT_TRUE(daLinha(n, "FORNECEDOR").isNull());
    // Nor can the supplier be typed on the line.
    t.PedidoItem.edit();
    // The refusal comes when the field is set, not at the post, so the line is still in edit and
    // has to be cancelled.
    EXPECT_THROW(poe(t.PedidoItem, "FORNECEDOR", fornecedor(1)), SilentAbort);
    EXPECT_EQ(p.texts().value(2), QStringLiteral("Atenção\rSem acesso a selecionar fornecedor"));
    t.PedidoItem.cancel();
}

// Both lines start with an authorised quantity, 4 and 3. Only the one without supplier may lose
// it, since on the other it goes with a supplier already chosen.
TEST_F(Cotacoes, LimparCampoAutorizadoSoNasLinhasSemFornecedor)
{
    const qint64 c = criaCotacao();
    const qint64 sem = criaLinha(c, 1, produto(0)), com = criaLinha(c, 1, produto(1));
    linha(sem, QStringLiteral("5"), 4);
    linha(com, QStringLiteral("5"), 3, fornecedor(0), 2);
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.LimparCampoAutorizado();
    EXPECT_TRUE(daLinha(sem, "QTDEAUTORIZ").isNull());
    EXPECT_EQ(decDaLinha(com, "QTDEAUTORIZ"), QStringLiteral("3.00"));
}

// Moving along the lines does not read the quotes at once: the list closes, a timer starts, and
// the quotes are read when it fires. The test calls the timer's handler itself, so it does not
// wait.
TEST_F(Cotacoes, ListaDeFornecedoresEsperaOCursorParar)
{
    const qint64 c = criaCotacao();
    criaLinha(c, 1, produto(0));
    criaLinha(c, 1, produto(1));
    cotacao(c, produto(1), fornecedor(0), QStringLiteral("2"));
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    t.TimerFornecedoresTimer();
    EXPECT_TRUE(t.Vinculo.active());
    t.PedidoItem.next();
    // The list is closed straight away, so quotes of the previous line are not shown against the
    // new one.
    EXPECT_FALSE(t.Vinculo.active());
    EXPECT_TRUE(t.TimerFornecedores.isActive());
    EXPECT_EQ(t.TimerFornecedores.interval(), 600);
    t.TimerFornecedoresTimer();
    // The first line has no quotes, so a count of 1 means the list now follows the second line.
    EXPECT_EQ(t.Vinculo.recordCount(), 1);
    // Another quotation stops the pending refresh.
    t.TimerFornecedores.start();
    t.MostraCotacao(criaCotacao());
    EXPECT_FALSE(t.TimerFornecedores.isActive());
}

} // namespace
