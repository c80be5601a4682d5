// The quotation's stock consistency check, on copies of the demo databases.

#include "purchasing/AmbienteCotacoes.h"

#include "purchasing/ConsistenciaCotacao.h"
#include "data/DbError.h"
#include "support/ScriptedPrompter.h"

namespace {

// Checks the repair of stock data for the products of a quotation, starting at the selected line.
// Each test damages the copied database first, with entry lines that have no entry or exit lines
// that drifted from their exit, then puts the products on a quotation, shows it and runs the
// check. The prompter's answer decides whether anything is changed. The results are read back with
// SQL and compared either with the state noted beforehand or with the document that the line
// belongs to. The stock checked comes from the shared data object, and one test switches it to 5.
class Consistencia : public AmbienteCotacoes {
protected:
    // Entry lines left without their entry come from databases older than the key that now
    // forbids them; the copy drops that key to hold some.
    void SetUp() override
    {
        AmbienteCotacoes::SetUp();
        executa(a.dbs.zelva(), QStringLiteral("ALTER TABLE ENTRA2 DROP CONSTRAINT FK_ENTRA2_ENTRA1"), {});
        // A stock numbered 5, which has no totals on the product row.
        for (int i = 0; i < 10 && conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ESTOQUE WHERE ESTOQUE = 5")) == 0; ++i)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CCUSTO, ATIVO) VALUES "
                                   "(0, 'ESTOQUE CINCO', (SELECT MIN(CCUSTO) FROM CCUSTO), 'S')"), {});
    }
    qint64 entradaOrfa(qint64 produto, const QString &estoque)
    {
        // The entry number is meant to match no row of ENTRA1, which is what makes the line an
        // orphan. The last column says which stock it belongs to, and that decides whether a run
        // may delete it.
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, MOVSTOK) "
                                 "VALUES (0, 987654, :P, 5, :S) RETURNING SEQUENCIA"),
                  {{QStringLiteral("P"), produto}, {QStringLiteral("S"), estoque}})
            .toLongLong();
    }
    int existe(const char *tabela, qint64 sequencia)
    {
        // A table name cannot be bound as a parameter, so it goes into the text; the sequence is
        // bound.
        return conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SEQUENCIA = :S").arg(QLatin1String(tabela)),
                     {{QStringLiteral("S"), sequencia}});
    }
    // An exit line of stock 1, with its product.
    std::pair<qint64, qint64> linhaDeSaida(int n)
    {
        // The joins keep to products with a unit of measure, since the quotation lists only those.
        // `n` counts from 0 and ROWS from 1, so n = 0 reads row 1.
        const qint64 s = le(a.dbs.zelva(), QStringLiteral("SELECT S.SEQUENCIA FROM SAIDA2 S JOIN SAIDA1 D ON D.CODSAIDA = S.CODSAIDA JOIN PRODUTOS P ON P.NUMERO = S.CODIGOMM JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM "
                                           "WHERE TRIM(D.STOK) = '1' ORDER BY S.SEQUENCIA ROWS %1 TO %1")
                                .arg(n + 1))
                             .toLongLong();
        return {s, le(a.dbs.zelva(), QStringLiteral("SELECT CODIGOMM FROM SAIDA2 WHERE SEQUENCIA = :S"), {{QStringLiteral("S"), s}})
                       .toLongLong()};
    }
    QString saida(qint64 s)
    {
        // Cost centre and date in one string, in the same form as doDocumento, so a single
        // comparison covers both fields.
        return le(a.dbs.zelva(), QStringLiteral("SELECT S.CCUSTO || '/' || S.DATA FROM SAIDA2 S WHERE S.SEQUENCIA = :S"),
                  {{QStringLiteral("S"), s}})
            .toString();
    }
    QString doDocumento(qint64 s)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT D.CCUSTO || '/' || D.DATA FROM SAIDA2 S JOIN SAIDA1 D ON D.CODSAIDA = S.CODSAIDA "
                                 "WHERE S.SEQUENCIA = :S"),
                  {{QStringLiteral("S"), s}})
            .toString();
    }
    QString totais(qint64 produto)
    {
        // NULL is spelt out because joining text with NULL gives NULL, which would hide the other
        // total; it also keeps NULL apart from 0.
        return le(a.dbs.zelva(), QStringLiteral("SELECT COALESCE(CAST(ENTRADA AS VARCHAR(20)), 'null') || '/' || "
                                 "COALESCE(CAST(SAIDA AS VARCHAR(20)), 'null') FROM PRODUTOS WHERE NUMERO = :P"),
                  {{QStringLiteral("P"), produto}})
            .toString();
    }
};

TEST_F(Consistencia, MudaSoAsLinhasQuebradasDaLinhaSelecionadaEmDiante)
{
    const auto [saidaA, produtoA] = linhaDeSaida(0);
    // The earlier line needs a product other than the damaged one, or its orphan would be repaired
    // along with the selected line.
    const qint64 produtoAntes = produto(0) == produtoA ? produto(1) : produto(0);
    // An exit line whose cost centre and time of day drifted from its exit.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET CCUSTO = (SELECT MAX(CCUSTO) FROM CCUSTO WHERE CCUSTO <> "
                           "(SELECT D.CCUSTO FROM SAIDA1 D JOIN SAIDA2 S ON S.CODSAIDA = D.CODSAIDA WHERE S.SEQUENCIA = :S)), "
                           "DATA = DATA + 0.25 WHERE SEQUENCIA = :S"),
            {{QStringLiteral("S"), saidaA}});
    // Proves the damage took hold; if the two were already equal, the comparison after the repair
    // would pass without any work done.
    ASSERT_NE(saida(saidaA), doDocumento(saidaA));
    const qint64 orfa1 = entradaOrfa(produtoA, QStringLiteral("1"));
    const qint64 orfa2 = entradaOrfa(produtoA, QStringLiteral("2"));
    const qint64 orfa5 = entradaOrfa(produtoA, QStringLiteral("5"));
    const qint64 antes = entradaOrfa(produtoAntes, QStringLiteral("1"));
    const QString totaisAntes = totais(produtoAntes);
    // Counted beforehand to show later that only lines without an entry were removed.
    const int entradasComNota = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA2 E WHERE EXISTS "
                                                     "(SELECT 1 FROM ENTRA1 D WHERE D.NUMERO = E.ENTRADA)"));

    const qint64 c = criaCotacao();
    const qint64 l0 = criaLinha(c, 1, produtoAntes);
    criaLinha(c, 1, produtoA);
    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    // The line checked first is the one after the selected line.
    if (produtoAntes > produtoA)
        t.OrdenaPor(QStringLiteral("Codigo"));
    t.PedidoItem.first();
    // Makes sure the undamaged product's line comes first, so that next() selects the line to
    // repair and leaves one line above it.
    ASSERT_EQ(t.PedidoItem.fieldByName("NUMERO").asLargeInt(), l0);
    t.PedidoItem.next();
    // Cancel changes nothing.
    p.answers = {Prompter::mrCancel};
    ConsistenciaCotacao(t, *a.dados).Verifica();
    EXPECT_EQ(existe("ENTRA2", orfa1), 1);
    EXPECT_TRUE(p.texts().value(0).contains(QStringLiteral("linhas de entrada sem nota de entrada")));
    EXPECT_TRUE(p.texts().value(0).endsWith(QStringLiteral("Deseja continuar assim mesmo?")));

    // The cancelled run left the damage in place, so the same data serves for the confirmed run.
    p.answers = {Prompter::mrOk};
    ConsistenciaCotacao(t, *a.dados).Verifica();
    EXPECT_EQ(existe("ENTRA2", orfa1), 0);
    EXPECT_EQ(existe("ENTRA2", orfa2), 1); // another stock
    EXPECT_EQ(existe("ENTRA2", orfa5), 1);
    EXPECT_EQ(existe("ENTRA2", antes), 1); // the line before the selected one
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA2 E WHERE EXISTS "
                                   "(SELECT 1 FROM ENTRA1 D WHERE D.NUMERO = E.ENTRADA)")),
              entradasComNota);
    EXPECT_EQ(saida(saidaA), doDocumento(saidaA));
    // The totals on the product row must equal what the database procedure calculates for stock 1
    // after the repair.
    EXPECT_EQ(totais(produtoA),
              le(a.dbs.zelva(), QStringLiteral("SELECT CAST(TOTALENTRADA AS VARCHAR(20)) || '/' || CAST(TOTALSAIDA AS VARCHAR(20)) "
                                "FROM MOVIMENTOTOTAL(1, :P)"),
                 {{QStringLiteral("P"), produtoA}})
                  .toString());
    EXPECT_EQ(totais(produtoAntes), totaisAntes);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Termino de Verificação de Consistência"));
    // Committed: the checks above read through another connection.
}

// A repair the database refuses half-way leaves the product as it was: its orphan entry lines,
// deleted first, come back with the refused exit line.
TEST_F(Consistencia, ReparoRecusadoNoMeioNaoApagaAsLinhasOrfas)
{
    const auto [saidaA, produtoA] = linhaDeSaida(0);
    // Six hours of drift are enough to make the repair update this exit line, which is the step
    // refused below. It has to run before the trigger exists, since the trigger would refuse this
    // update as well.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET DATA = DATA + 0.25 WHERE SEQUENCIA = :S"), {{QStringLiteral("S"), saidaA}});
    const QString antes = saida(saidaA);
    const qint64 orfa = entradaOrfa(produtoA, QStringLiteral("1"));
    // The exception must exist before the trigger that raises it can be created.
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_SAIDA 'linha de saída travada'"), {});
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER TESTE_SAIDA FOR SAIDA2 BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_SAIDA; END"),
            {});
    const qint64 c = criaCotacao();
    criaLinha(c, 1, produtoA);
    ScriptedPrompter p;
    p.answers = {Prompter::mrOk};
    TCad_Pedido &t = mostra(c);
    t.PedidoItem.first();
    EXPECT_THROW(ConsistenciaCotacao(t, *a.dados).Verifica(), DbError);
    // The orphan is present again because its deletion and the refused update are undone together.
    EXPECT_EQ(existe("ENTRA2", orfa), 1);
    EXPECT_EQ(saida(saidaA), antes);
}

TEST_F(Consistencia, EstoqueCincoNaoGravaTotais)
{
    const auto [s, produtoA] = linhaDeSaida(0);
    (void)s;
    const qint64 orfa5 = entradaOrfa(produtoA, QStringLiteral("5"));
    const qint64 orfa1 = entradaOrfa(produtoA, QStringLiteral("1"));
    // Recognisable values that do not come from any movement, so a run that wrote totals would
    // replace them.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ENTRADA = 123, SAIDA = 45 WHERE NUMERO = :P"), {{QStringLiteral("P"), produtoA}});
    const qint64 c = criaCotacao();
    criaLinha(c, 1, produtoA);
    ScriptedPrompter p;
    p.answers = {Prompter::mrOk};
    TCad_Pedido &t = mostra(c);
    // Switches the stock after the quotation is shown and before the check runs. The orphan of
    // stock 5 is now the one deleted and that of stock 1 stays, the reverse of the first test.
    a.dados->w_NumFarmacia = 5;
    ConsistenciaCotacao(t, *a.dados).Verifica();
    EXPECT_EQ(existe("ENTRA2", orfa5), 0);
    EXPECT_EQ(existe("ENTRA2", orfa1), 1);
    // 123 and 45 are read back with the four decimals of their columns, unchanged even though the
    // repair itself took place.
    EXPECT_EQ(totais(produtoA), QStringLiteral("123.0000/45.0000"));
}

} // namespace
