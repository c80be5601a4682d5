// The quotation search and the generated-orders tab, on copies of the demo databases.

#include "purchasing/AmbienteCotacoes.h"

#include "base/SilentAbort.h"
#include "purchasing/BuscaCotacoes.h"
#include "purchasing/TRel_Autoriza.h"
#include "support/ScriptedPrompter.h"

namespace {

// Checks the quotation search against quotations that each test stores in the copied databases. A
// test writes its rows first, calls abre() and then builds a BuscaCotacoes over the same data. Its
// period, product, supplier and status fields take effect when Atualizar runs, and OrdenaPor is
// expected to fill the result without a separate Atualizar. The outcome is read from the Busca
// dataset as a list of numbers, so order and repetition are checked together. The printed listing
// and the orders generated from a quotation are checked through the same object.
class Busca : public AmbienteCotacoes {
protected:
    // Quotations dated far from the demo data's, so the period holds only these.
    qint64 cotacaoEm(const QDate &data, const QString &prioridade, const QVariant &situacao)
    {
        const qint64 n = criaCotacao();
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET DATA = :D, PRIORIDADE = :P, SITUACAO = :S WHERE NUMERO = :N"),
                {{QStringLiteral("D"), data}, {QStringLiteral("P"), prioridade}, {QStringLiteral("S"), situacao},
                 {QStringLiteral("N"), n}});
        return n;
    }
    // Rows are read by index and repeats are kept, so a quotation doubled by a join to its lines
    // shows up as a repeated number.
    QList<qint64> numeros(BuscaCotacoes &b)
    {
        QList<qint64> r;
        const Field &f = b.Busca.fieldByName("NUMERO");
        for (int i = 0; i < b.Busca.recordCount(); ++i)
            r << b.Busca.valueAt(i, f).toLongLong();
        return r;
    }
    const QDate dia{2031, 3, 10};
};

TEST_F(Busca, FiltrosOrdemEUmaLinhaPorCotacao)
{
    // Day 10 priority 1, day 9 priority 3 and day 8 priority 1: date alone would give cc, cb, ca,
    // so the expected cb, cc, ca needs priority to count first.
    const qint64 ca = cotacaoEm(dia, QStringLiteral("1"), 2);
    const qint64 cb = cotacaoEm(dia.addDays(-1), QStringLiteral("3"), 9);
    const qint64 cc = cotacaoEm(dia.addDays(-2), QStringLiteral("1"), QVariant());
    cotacaoEm(dia.addDays(1), QStringLiteral("3"), 2); // after the period
    // The product on two lines of `a`, the supplier on a line of `b`.
    for (int i = 0; i < 2; ++i)
        criaLinha(ca, 1, produto(0));
    // A different product from the one on `ca`, so the product case below can match `ca` only.
    linha(criaLinha(cb, 1, produto(1)), QStringLiteral("1"), QStringLiteral("1"), fornecedor(0));
    abre();
    BuscaCotacoes busca(*a.dados);
    busca.DataInicial = dia.addDays(-2);
    busca.DataFinal = dia;
    busca.Atualizar();
    // Highest priority first; within a priority, oldest first.
    EXPECT_EQ(numeros(busca), (QList<qint64>{cb, cc, ca}));
    busca.Busca.first();
    // The row with status 9 stays in the result and its status name is simply empty.
    EXPECT_EQ(busca.Busca.fieldByName("NOMESITUACAO").asString(), QString()); // status 9
    EXPECT_EQ(busca.Busca.fieldByName("USUARIO").asString(),
              le(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = 1")).toString().trimmed());

    struct Caso {
        const char *nome;
        std::optional<qint64> produto, fornecedor;
        std::optional<int> situacao;
        QList<qint64> esperado;
    };
    const Caso casos[] = {{"produto em duas linhas", produto(0), {}, {}, {ca}},
                          {"fornecedor", {}, fornecedor(0), {}, {cb}},
                          {"situação", {}, {}, 2, {ca}}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // All three filters are assigned in each round, so an empty optional also clears what the
        // previous case set.
        busca.Produto = k.produto;
        busca.Fornecedor = k.fornecedor;
        busca.Situacao = k.situacao;
        busca.Atualizar();
        EXPECT_EQ(numeros(busca), k.esperado);
    }
}

TEST_F(Busca, TituloOrdenaEInverteADirecao)
{
    const qint64 ca = cotacaoEm(dia, QStringLiteral("3"), 2);
    const qint64 cb = cotacaoEm(dia.addDays(-1), QStringLiteral("1"), 2);
    abre();
    BuscaCotacoes busca(*a.dados);
    busca.DataInicial = dia.addDays(-1);
    busca.DataFinal = dia;
    // By priority `ca` would lead. The first title click must replace that with ascending date,
    // day 9 before day 10, and the second click reverses it.
    busca.OrdenaPor(QStringLiteral("Data"));
    EXPECT_EQ(numeros(busca), (QList<qint64>{cb, ca}));
    busca.OrdenaPor(QStringLiteral("Data"));
    EXPECT_EQ(numeros(busca), (QList<qint64>{ca, cb}));
    // The order stays for the next search.
    busca.Atualizar();
    EXPECT_EQ(numeros(busca), (QList<qint64>{ca, cb}));
}

TEST_F(Busca, CodigoQueNaoENumeroERecusado)
{
    ScriptedPrompter p;
    EXPECT_EQ(BuscaCotacoes::Codigo(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(BuscaCotacoes::Codigo(QString()), std::nullopt);
    for (const char *t : {"12a", "1 OR 1=1", "1.5"}) {
        // Messages accumulate in the prompter, so they are cleared for value(0) to belong to the
        // current text.
        p.shown.clear();
        EXPECT_THROW(BuscaCotacoes::Codigo(QString::fromLatin1(t)), SilentAbort) << t;
        EXPECT_EQ(p.texts().value(0), QStringLiteral("'%1' não é um valor inteiro válido").arg(QString::fromLatin1(t)));
    }
}

TEST_F(Busca, ListagemRecebeOsMesmosFiltros)
{
    const qint64 x = cotacaoEm(dia, QStringLiteral("1"), 2);
    criaLinha(x, 1, produto(0));
    // Same day and status but no lines, so the single record in the report shows that the product
    // filter reached it.
    cotacaoEm(dia, QStringLiteral("1"), 2);
    abre();
    BuscaCotacoes busca(*a.dados);
    busca.DataInicial = busca.DataFinal = dia;
    busca.Produto = produto(0);
    int mostrada = 0;
    busca.mostraListagem = [&](TRel_Autoriza &rel) {
        ++mostrada;
        rel.Pedido.open();
        EXPECT_EQ(rel.Pedido.recordCount(), 1);
        rel.Pedido.close();
    };
    busca.Atualizar();
    EXPECT_EQ(mostrada, 0);
    // The listing callback runs only once this flag is set; the earlier search left the counter at
    // 0.
    busca.ImprimirConsulta = true;
    busca.Atualizar();
    EXPECT_EQ(mostrada, 1);
}

TEST_F(Busca, AFsGeradasComParcelas)
{
    const qint64 c = criaCotacao();
    abre();
    BuscaCotacoes busca(*a.dados);
    busca.AbreAFs(c);
    EXPECT_TRUE(busca.AFs.isEmpty());
    const qint64 pc = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, COTACAO, CLIFOR, TIPO) VALUES (0, :C, :F, 'P-Pedido') "
                                        "RETURNING NUMERO"),
                         {{QStringLiteral("C"), c}, {QStringLiteral("F"), fornecedor(0)}})
                          .toLongLong();
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, :N, CURRENT_DATE, 10)"),
            {{QStringLiteral("N"), pc}});
    // Opened again because the first call ran before the order and its instalment were stored.
    busca.AbreAFs(c);
    EXPECT_EQ(busca.AFs.recordCount(), 1);
    EXPECT_EQ(busca.CotacaoDaAF(), c);
    EXPECT_EQ(busca.Parcelas.recordCount(), 1);
}

} // namespace
