// The reorder-point recalculation over a ledger of the tests' own stock: the figures of each
// kind of product in one run, halves rounding to even, the inputs refused before anything is
// written, a row the database refuses named at the end while the others are written, and the
// class, group and product selection.

#include "inventory/AmbienteInventario.h"
#include "inventory/TFormCalculo1.h"

#include "base/SilentAbort.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

// Runs the recalculation against stock rows the tests put in the database, then reads PRODSTOK
// back to see what was written. A test first creates its products and movements with the inherited
// helpers or plain SQL, takes a fresh form from calculo(), changes the typed fields it cares about
// and calls Calcular() while a ScriptedPrompter collects the messages. linha() then fetches the
// outcome in a transaction of its own, apart from the form. The form lives in one shared member,
// so a test holds one at a time.
class TFormCalculo1Test : public AmbienteInventario {
protected:
    // Each call replaces the previous form, so a reference from an earlier call dangles
    // afterwards. The class range is narrowed to the tests' own class, which keeps other products
    // out of the run; a test that wants another range sets it on the returned form.
    TFormCalculo1 &calculo()
    {
        calc = std::make_unique<TFormCalculo1>(*a.dados);
        calc->FormActivate();
        calc->ClasseInicial = calc->ClasseFinal = classe;
        return *calc;
    }

    // An exit line of `prod` at a moment of its own (the helpers date movements at 00:00).
    void saidaEm(int prod, const QDateTime &quando, double qtde, int stok = 0)
    {
        // The same moment goes into DATA and HORA. RETURNING gives back the key the row ended up
        // with instead of the 0 sent, and the item line below needs it. A `stok` of 0 stands for
        // the tests' own stock.
        const int cod = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                          "TIPOSAIDA) VALUES (0, :C, :D, :D, 1, 1, :S, '1') RETURNING CODSAIDA"),
                           {{QStringLiteral("D"), quando}, {QStringLiteral("S"), stok ? stok : Estoque},
                            {QStringLiteral("C"), ccusto}})
                            .toInt();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE) VALUES (0, :C, :P, :Q)"),
                {{QStringLiteral("C"), cod}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), qtde}});
    }

    // The figures stay as QVariant so that a NULL column can still be told from a written zero.
    // `linhas` counts the PRODSTOK rows of the product in this stock: 0 for none, above 1 for
    // duplicates.
    struct Linha {
        QVariant resuprimento, quantoComprar, preco, ativo, saldoAnterior;
        int linhas = 0;
    };
    Linha linha(int prod)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // RDB$DATABASE has exactly one row, so the LEFT JOIN yields a result even when the product
        // has no PRODSTOK row: the figures come back NULL and the count 0. The separate count is
        // needed because only the first row of the result is read.
        q.setSql(QStringLiteral("SELECT RESUPRIMENTO, QUANTOCOMPRAR, PRECOULTCOMPRA, ATIVO, SALDOANTERIOR, "
                                "(SELECT COUNT(*) FROM PRODSTOK X WHERE X.PRODUTO = :P AND X.STOK = :S) "
                                "FROM RDB$DATABASE LEFT JOIN PRODSTOK ON PRODUTO = :P AND STOK = :S"));
        q.setParam(QStringLiteral("P"), prod);
        q.setParam(QStringLiteral("S"), Estoque);
        q.open();
        // The initializers follow the order of the members in Linha and of the columns in the
        // SELECT; change the three together. The values are copied out before the transaction
        // ends.
        Linha l{q.field(0).value(), q.field(1).value(), q.field(2).value(), q.field(3).value(), q.field(4).value(),
                q.field(5).asInteger()};
        tr.commit();
        return l;
    }
    // This is an UPDATE, so it has no effect on a product without a row in this stock. The tests
    // call it after a movement of the product, never before.
    void poeResuprimento(int prod, double valor)
    {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET RESUPRIMENTO = :V WHERE PRODUTO = :P AND STOK = :S"),
                {{QStringLiteral("V"), valor}, {QStringLiteral("P"), prod}, {QStringLiteral("S"), Estoque}});
    }

    std::unique_ptr<TFormCalculo1> calc;
};

double num(const QVariant &v) { return Convert::toDouble(v); }

TEST_F(TFormCalculo1Test, EachKindOfProductGetsItsFiguresInOneRun)
{
    // The consumption window is counted back from the current day, so the movements are dated
    // relative to it and the expected figures hold on whatever day the test runs.
    const QDate hoje = QDate::currentDate();
    const int outroEstoque = le(a.dbs.zelva(), QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, ATIVO) "
                                               "VALUES (0, 'OUTRO ESTOQUE', 'S', 'S') RETURNING ESTOQUE"))
                                 .toInt();
    // 90 consumed with the defaults: 1.1 x (10 + 30) = 44 to reorder at, 30 to buy.
    const int consumido = produto(QStringLiteral("CONSUMIDO"));
    // Net consumption is 100 out less 10 returned, or 90 over 90 days: one a day.
    entrada(consumido, hoje.addDays(-60), 200, 3.4567);
    entrada(consumido, hoje.addDays(-20), 10, 3.455);
    saida(consumido, hoje.addDays(-10), 100);
    devolucao(consumido, hoje.addDays(-5), 10);
    // Only 9 of its exits fall in this stock between 90 days ago and today at 00:00.
    const int foraDoPeriodo = produto(QStringLiteral("FORA DO PERIODO"));
    entrada(foraDoPeriodo, hoje.addDays(-120), 100, 2);
    // The 90th day back is the inclusive edge of the window and the 91st is just outside. Letting
    // the 50 in would give 59 / 90 x 44, about 29, instead of 4.
    saida(foraDoPeriodo, hoje.addDays(-90), 9);
    saida(foraDoPeriodo, hoje.addDays(-91), 50);
    // One minute past midnight today already lies beyond the end of the window, which saida()
    // could not show because it dates at 00:00.
    saidaEm(foraDoPeriodo, hoje.startOfDay().addSecs(60), 40);
    saida(foraDoPeriodo, hoje.addDays(-3), 30, outroEstoque);
    // Never moved, never stocked here: a row of its own with zero totals.
    const int parado = produto(QStringLiteral("PARADO"));
    // Returns above exits: a negative reorder point zeroes it when the product was received here
    // and leaves it alone when it never was.
    const int devolvidoComEntrada = produto(QStringLiteral("DEVOLVIDO COM ENTRADA"));
    // Net consumption is 2 - 5 = -3, so the reorder point comes out below zero. The 7 set
    // beforehand shows whether the run zeroed the column or left it alone.
    entrada(devolvidoComEntrada, hoje.addDays(-40), 10, 7.125);
    saida(devolvidoComEntrada, hoje.addDays(-30), 2);
    devolucao(devolvidoComEntrada, hoje.addDays(-29), 5);
    poeResuprimento(devolvidoComEntrada, 7);
    const int devolvidoSemEntrada = produto(QStringLiteral("DEVOLVIDO SEM ENTRADA"));
    saida(devolvidoSemEntrada, hoje.addDays(-30), 2);
    devolucao(devolvidoSemEntrada, hoje.addDays(-29), 5);
    poeResuprimento(devolvidoSemEntrada, 7);

    // The prompter stands before the run starts, since it has to collect the messages Calcular()
    // shows.
    ScriptedPrompter p;
    EXPECT_TRUE(calculo().Calcular().isEmpty());
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Final de Processo")});

    struct Caso {
        const char *nome;
        int produto;
        QVariant resuprimento;
        double quantoComprar, preco;
    };
    // Prices are rounded to two places with halves to the even digit: 3.455 gives 3.46 and 7.125
    // gives 7.12. A product that was never received gets the price 0.
    const Caso casos[] = {
        {"consumido", consumido, 44.0, 30, 3.46},            // the latest entry's 3.455, to even
        {"fora do periodo", foraDoPeriodo, 4.0, 3, 2},       // 1.1 x 4 = 4.4; 9 / 90 x 30 = 3
        {"parado", parado, 0.0, 0, 0},
        {"devolvido com entrada", devolvidoComEntrada, 0.0, 0, 7.12},
        {"devolvido sem entrada", devolvidoSemEntrada, 7.0, 0, 0},
    };
    for (const Caso &c : casos) {
        const Linha l = linha(c.produto);
        // One row for each product means that the run updated the rows already there and inserted
        // just the one that was absent.
        EXPECT_EQ(l.linhas, 1) << c.nome;
        EXPECT_DOUBLE_EQ(num(l.resuprimento), c.resuprimento.toDouble()) << c.nome;
        EXPECT_DOUBLE_EQ(num(l.quantoComprar), c.quantoComprar) << c.nome;
        EXPECT_DOUBLE_EQ(num(l.preco), c.preco) << c.nome;
    }
    // The product that never moved had no row, so these two columns show what the run itself puts
    // into a new one besides the figures.
    const Linha nova = linha(parado);
    EXPECT_EQ(nova.ativo.toString(), "S");
    EXPECT_DOUBLE_EQ(num(nova.saldoAnterior), 0);
}

TEST_F(TFormCalculo1Test, HalvesGoToTheEvenNeighbourOverAShortWindow)
{
    // Four days, ten to cover, no lead time nor margin: the reorder point and the quantity to
    // buy are both 2.5 x the consumption.
    const QDate hoje = QDate::currentDate();
    struct Caso {
        double consumo;
        double esperado;
    };
    // Times 2.5 these give 12.5, 13.5, 0.5, 1.5 and 2.75. The first four are halves and go to 12,
    // 14, 0 and 2, while 2.75 is no half and rounds up to 3. Consumptions such as 5.4 have no
    // exact binary form, so error gathered on the way could push a half to the wrong side.
    const Caso casos[] = {{5, 12}, {5.4, 14}, {0.2, 0}, {0.6, 2}, {1.1, 3}};
    QList<int> produtos;
    for (const Caso &c : casos) {
        const int prod = produto(QStringLiteral("MEIO %1").arg(c.consumo));
        saida(prod, hoje.addDays(-2), c.consumo);
        // If the window were not cut at four days, these 100 units would add 250 to both figures.
        saida(prod, hoje.addDays(-5), 100); // before the window
        produtos << prod;
    }
    // The inputs are strings, as typed in the dialog, and Calcular() converts them. With zero lead
    // time and zero margin the reorder point is consumption / 4 x 10, the same as the quantity to
    // buy.
    TFormCalculo1 &c = calculo();
    c.DiasConsumo = QStringLiteral("4");
    c.Reposicao = QStringLiteral("10");
    c.TempoReposicao = QStringLiteral("0");
    c.Margem = QStringLiteral("0");
    ScriptedPrompter p;
    c.Calcular();
    // `produtos` was filled in the order of `casos`, so one index serves both.
    for (int i = 0; i < produtos.size(); ++i) {
        const Linha l = linha(produtos.at(i));
        EXPECT_DOUBLE_EQ(num(l.resuprimento), casos[i].esperado) << casos[i].consumo;
        EXPECT_DOUBLE_EQ(num(l.quantoComprar), casos[i].esperado) << casos[i].consumo;
    }
    // The rounding is also checked without the database: both values are exact halves, one going
    // down and the other up.
    EXPECT_EQ(TFormCalculo1::ArredondaInteiro(12.5L), Decimal(12));
    EXPECT_EQ(TFormCalculo1::ArredondaInteiro(13.5L), Decimal(14));
}

TEST_F(TFormCalculo1Test, BadInputsAreRefusedBeforeAnythingIsWritten)
{
    const int prod = produto(QStringLiteral("INTOCADO"));
    saida(prod, QDate::currentDate().addDays(-1), 9);
    // A marker the recalculation would overwrite. QUANTOCOMPRAR is left NULL, so a write to either
    // column would show.
    poeResuprimento(prod, 77);
    struct Caso {
        const char *campo;
        const char *valor;
        const char *mensagem;
    };
    // 0 and -5 are readable integers refused for their range, while the other values fail to
    // convert. A conversion message quotes the text as typed and names the field after a carriage
    // return. An empty Reposicao is refused too, not taken as zero.
    const Caso casos[] = {
        {"DiasConsumo", "0", "A quantidade de dias de consumo para o cálculo deve ser maior que zero"},
        {"DiasConsumo", "-5", "A quantidade de dias de consumo para o cálculo deve ser maior que zero"},
        {"DiasConsumo", "9,5", "'9,5' não é um valor inteiro válido\r(Quant. em dias de consumo p/ Calculo)"},
        {"Margem", "dez", "'dez' não é um valor inteiro válido\r(Margem de Segurança %)"},
        {"Reposicao", "", "'' não é um número válido\r(Reposição p/ (n) dias)"},
        {"TempoReposicao", "1x", "'1x' não é um número válido\r(Tempo de Reposição p/ (n) dias)"},
        {"Produto", "1 OR 1=1", "'1 OR 1=1' não é um valor inteiro válido\r(Filtrar por Produto)"},
    };
    for (const Caso &caso : casos) {
        // A new form for each case, so the bad value of the previous one does not linger in
        // another field.
        TFormCalculo1 &c = calculo();
        // The two arrays are matched by index and must keep the same order. A new input needs an
        // entry in both, and the loop bound of 5 raised.
        QString *campos[] = {&c.DiasConsumo, &c.Margem, &c.Reposicao, &c.TempoReposicao, &c.Produto};
        const char *nomes[] = {"DiasConsumo", "Margem", "Reposicao", "TempoReposicao", "Produto"};
        for (int i = 0; i < 5; ++i)
            if (QLatin1String(nomes[i]) == QLatin1String(caso.campo))
                *campos[i] = QString::fromUtf8(caso.valor);
        ScriptedPrompter p;
        // A refusal shows its message first and then throws, so the prompter already holds the
        // text when SilentAbort arrives here. "Final de Processo" must not follow it.
        EXPECT_THROW(c.Calcular(), SilentAbort) << caso.campo << ' ' << caso.valor;
        EXPECT_EQ(p.texts(), QStringList{QString::fromUtf8(caso.mensagem)}) << caso.campo << ' ' << caso.valor;
        EXPECT_DOUBLE_EQ(num(linha(prod).resuprimento), 77) << caso.campo << ' ' << caso.valor;
        EXPECT_TRUE(linha(prod).quantoComprar.isNull()) << caso.campo << ' ' << caso.valor;
    }
}

TEST_F(TFormCalculo1Test, ARowTheDatabaseRefusesIsNamedAtTheEndAndTheOthersAreWritten)
{
    const QDate hoje = QDate::currentDate();
    const int antes = produto(QStringLiteral("ANTES"));
    const int recusado = produto(QStringLiteral("RECUSADO"));
    const int depois = produto(QStringLiteral("DEPOIS"));
    for (int prod : {antes, recusado, depois})
        saida(prod, hoje.addDays(-10), 90);
    // The exception has to exist before the trigger that names it. Both are created after the
    // movements, so the refusal can only meet updates made from here on.
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_PONTO 'ponto de pedido travado'"), {});
    // IS DISTINCT FROM treats NULL as a value, so going from NULL to 44 counts as a change, which
    // a plain <> would miss. Updates that leave RESUPRIMENTO as it was still pass.
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER T_TESTE_PONTO FOR PRODSTOK BEFORE UPDATE AS BEGIN "
                           "IF (NEW.PRODUTO = %1 AND NEW.RESUPRIMENTO IS DISTINCT FROM OLD.RESUPRIMENTO) THEN "
                           "EXCEPTION E_TESTE_PONTO; END")
                .arg(recusado), {});

    ScriptedPrompter p;
    const QList<TFormCalculo1::Falha> falhas = calculo().Calcular();
    // The checks below index into the lists, so a wrong size has to stop the test here.
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_EQ(falhas.at(0).produto, recusado);
    ASSERT_EQ(p.shown.size(), 2u);
    EXPECT_EQ(p.shown.at(0).kind, Prompter::Kind::Warning);
    // Just the beginning is compared, because the rest of the line carries the database's own
    // error text. The part that matters is looked for separately.
    EXPECT_TRUE(p.shown.at(0).text.startsWith(
        QStringLiteral("Não foi possível gravar o ponto de pedido destes produtos:\r%1 - ").arg(recusado)))
        << p.shown.at(0).text.toStdString();
    EXPECT_TRUE(p.shown.at(0).text.contains(QStringLiteral("ponto de pedido travado")));
    EXPECT_EQ(p.shown.at(1).text, "Final de Processo");
    for (int prod : {antes, depois})
        EXPECT_DOUBLE_EQ(num(linha(prod).resuprimento), 44) << prod;
    // The refused product keeps QUANTOCOMPRAR empty too, so its figures are not half written.
    EXPECT_TRUE(linha(recusado).quantoComprar.isNull());
}

TEST_F(TFormCalculo1Test, ClassGroupAndProductChooseWhatIsRecalculated)
{
    const QDate hoje = QDate::currentDate();
    // The second group belongs to the same class, so the class range admits both products and the
    // group alone separates them.
    const int outroGrupo = le(a.dbs.zelva(), QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'OUTRO GRUPO', :T) "
                                             "RETURNING A_GRUPO"),
                              {{QStringLiteral("T"), classe}})
                               .toInt();
    const int doGrupo = produto(QStringLiteral("DO GRUPO"));
    const int deOutroGrupo = produto(QStringLiteral("DE OUTRO GRUPO"), classe, outroGrupo);
    for (int prod : {doGrupo, deOutroGrupo}) {
        saida(prod, hoje.addDays(-10), 90);
        // 1 marks a product as untouched; a recalculated one gets 44 from its 90 units.
        poeResuprimento(prod, 1);
    }
    // Both rows are read again at each call, in the order {doGrupo, deOutroGrupo}.
    auto resuprimentos = [&] { return QList<double>{num(linha(doGrupo).resuprimento), num(linha(deOutroGrupo).resuprimento)}; };
    ScriptedPrompter p;

    // "Todos" ticked: the group boxes are not applied whatever they show.
    TFormCalculo1 &todos = calculo();
    // The group range and the product contradict each other on purpose. If the range were applied,
    // no product would match both and the result would stay {1, 1}.
    todos.GrupoInicial = todos.GrupoFinal = outroGrupo;
    todos.Produto = QString::number(doGrupo);
    todos.Calcular();
    EXPECT_EQ(resuprimentos(), (QList<double>{44, 1}));

    // The new form no longer carries the product filter. The 44 of `doGrupo` is left from the
    // first run; this one changes the other product.
    TFormCalculo1 &porGrupo = calculo();
    porGrupo.TodosGrupos = false;
    porGrupo.GrupoInicial = porGrupo.GrupoFinal = outroGrupo;
    porGrupo.Calcular();
    EXPECT_EQ(resuprimentos(), (QList<double>{44, 44}));

    // Both go back to the marker, otherwise the 44s of the earlier runs would hide whether this
    // one wrote anything.
    poeResuprimento(doGrupo, 1);
    poeResuprimento(deOutroGrupo, 1);
    TFormCalculo1 &outraClasse = calculo();
    outraClasse.ClasseInicial = outraClasse.ClasseFinal = classe + 1000;
    outraClasse.Calcular();
    EXPECT_EQ(resuprimentos(), (QList<double>{1, 1}));
}

} // namespace
