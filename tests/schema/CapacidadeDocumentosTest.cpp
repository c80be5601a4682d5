// Every kind of document holds the largest line the screens take, through the stock
// database's computed columns, triggers and procedures: the quantity limit of a line
// (999.999) at a high price, one unit at the largest price (a line's value may reach
// 922.337.203,68), and an ordinary hospital order line of R$ 150.000. The engine multiplies
// NUMERIC values as 64-bit integers whose decimals add up, so a product of three scaled values
// overflows long before its result would (a purchase-order line with IPI stopped at
// 92.233,72). Each document is saved, posted and closed as its screen does, and then every
// table is read back and every report procedure run over it.

#include "data/Decimal.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ComandosSql.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

Decimal dec(const QString &text)
{
    // The text must be a valid number, since the parsed result is dereferenced without a check.
    // The widest scale keeps the decimals of the products exact.
    return *Decimal::parse(text, Decimal::MaxScale);
}

// One line to be pushed through every document. The numbers stay text, so that they reach the
// database and dec() without passing through a floating-point value.
struct Linha {
    const char *descricao;
    QString quantidade; // as a NUMERIC(18,4) column takes it
    QString preco;      // as a NUMERIC(18,6) price takes it
    QString ipi;
};

// The largest quantity of a line at a high price, the largest price of one unit, and the
// order line the hospital places every month.
const Linha kLinhas[] = {
    {"999.999 unidades a 922,33", QStringLiteral("999999"), QStringLiteral("922.33"), QStringLiteral("20")},
    {"1 unidade a 922.337.203,68", QStringLiteral("1"), QStringLiteral("922337203.68"), QStringLiteral("0")},
    {"8.000 unidades a 18,75 (R$ 150.000)", QStringLiteral("8000"), QStringLiteral("18.75"), QStringLiteral("0")},
};

// Gives each run its own demo databases and a transaction on the stock database. Writes and single
// values go through the database with grava and decimal; tr serves the queries that are fetched
// row by row, namely the procedures a document calls, the reading of the tables and the reports.
class CapacidadeDocumentos : public ::testing::TestWithParam<Linha> {
protected:
    // The demo's product 1 in stock 1 (which takes a negative balance), its cost centre 1 and
    // supplier 1.
    void SetUp() override { tr = std::make_unique<Transaction>(dbs.zelva()); }
    void TearDown() override { tr.reset(); }

    Database &z() { return dbs.zelva(); }
    // The values of `valores` the statement names: one map serves every statement of a document.
    static QVariantMap usados(const QString &sql, const QVariantMap &valores)
    {
        // A statement gets only the parameters it names. The word boundary matters: with the keys
        // P and PC in the map, a statement that names only :PC must not receive P as well, which a
        // plain search for ":P" would give it.
        QVariantMap r;
        for (auto it = valores.begin(); it != valores.end(); ++it)
            if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(it.key()))))
                r.insert(it.key(), it.value());
        return r;
    }
    // Hands back what the statement returns, which is how the documents learn the number of the
    // header they have just inserted.
    QVariant grava(const QString &sql, const QVariantMap &valores = {}) { return executa(z(), sql, usados(sql, valores)); }
    Decimal decimal(const QString &sql, const QVariantMap &valores = {})
    {
        // Converted to Decimal so that the comparisons are exact to the last decimal, which a
        // double could not promise at these sizes.
        return Convert::toDecimal(le(z(), sql, usados(sql, valores)));
    }
    // The balance moves from document to document, so each one reads it before its own movement
    // and compares the difference, not a fixed figure.
    Decimal saldo() { return decimal(QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = 1 AND STOK = 1")); }

    // Reads every row of every table and view: a computed column that overflows fails the read.
    void leTudo()
    {
        // The list comes from Firebird's catalogue, so a table or view added to the schema is
        // covered without touching the test. A null system flag counts as a user relation.
        Query t(*tr);
        t.setSql("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
        QStringList tabelas;
        for (t.open(); !t.eof(); t.next())
            tabelas << t.field(0).asString();
        // Keeps the check from passing on nothing: with an empty list the loop below would read no
        // table and report no failure.
        ASSERT_GT(tabelas.size(), 50);
        for (const QString &tabela : tabelas) {
            SCOPED_TRACE(tabela.toStdString());
            Query q(*tr);
            q.setSql(QStringLiteral("SELECT * FROM ") + tabela);
            // Walks to the last row and asks for each field, so that the value is also converted
            // and not merely fetched. The trace above names the table that failed.
            EXPECT_DB({
                for (q.open(); !q.eof(); q.next())
                    for (int i = 0; i < q.fieldCount(); ++i)
                        (void)q.field(i).value();
            });
        }
    }

    // Runs the report procedures over the period of the documents, each to its last row.
    void relatorios()
    {
        // The headers the test inserts are dated from 10 to 14 December 2026, inside the period
        // and the year passed here; a document moved to another date has to stay within them or
        // the reports run over nothing. The limits given as text are 1 January, which reads the
        // same with day or month first.
        const QStringList chamadas = {
            "Z_INVENTARIO_PRODUTO(1, 1, DATE '2026-01-01', DATE '2027-01-01', 0, 0)",
            "Z_INVENTARIO_PRODUTO(1, 1, DATE '2026-01-01', DATE '2027-01-01', 1, 1)",
            "Z_SALDO_CUSTO(1, 1, DATE '2026-01-01', DATE '2027-01-01')",
            "Z_INVENTARIO('01/01/2026', '01/01/2027', 1, '', 0, 0)",
            "Z_MOVIMENTOS(1, 1, DATE '2026-01-01', DATE '2027-01-01')",
            "Z_MOVIMENTO_POR_ESTOQUE('01/01/2026', '01/01/2027', 1)",
            "Z_CONSUMO_PRODUTO(1, '1', DATE '2026-01-01', DATE '2027-01-01')",
            "Z_ULTIMA_COMPRA(1)",
            "PRODUTOCMU(1, '01/01/2026', '01/01/2027', 1)",
            "CALC_ULTPRECO(1, '01/01/2027')",
            "CARDEX('NUMERO = 1', '01/01/2026', '01/01/2027', 1)",
            "CARDEX_CALC('NUMERO = 1', '01/01/2026', '01/01/2027', 1)",
            "CARDEX_CALC_TOTAIS(1, '01/01/2026', '01/01/2027', 2)",
            "RECALCULA_PRODSTOK_LISTA(1, '01/01/2026', '01/01/2027', 2)",
            "BALANCOCCUSTO('01/01/2026', '01/01/2027', 0, 999, 0, 999, 1, NULL)",
            "BALANCOCCUSTOCOMTR('01/01/2026', '01/01/2027', 0, 999, 0, 999, 1, NULL)",
            "BALANCOCCUSTOSALDOMAXIMO('01/01/2026', '01/01/2027', 0, 999, 0, 999, 1)",
            "CURVAABC_NOVA('01/01/2026', '01/01/2027', 0, 999, 0, 999, 0, 999, 1, '', '', '')",
            "MEDIAESTOCAGEM('01/01/2026', '01/01/2027', 0, 999, 0, 999, 1, '')",
            "ROTATIVIDADE('01/01/2026', '01/01/2027', 0, 999, 0, 999, 1, '')",
            "COMPRAPRODUTOS(DATE '2026-01-01', DATE '2027-01-01', '1', 0, '10', '1')",
            "COMPRAMESFORNEC(2026)",
            "COMPRAMESFORNECGRUPO(2026)",
            "ENTRADA_ANO_FORN(1, 2026, 1, 2)",
            "RELENTRACONSUMO(DATE '2026-01-01', DATE '2027-01-01', 0, 9, '1')",
            "MOVIMENTOGERAL('01/01/2026', '01/01/2027')",
            "MOVIMENTOGERAL2('01/01/2026', '01/01/2027')",
            "MOVIMENTOTOTAL(1, 1)",
            "INVENTARIO('01/01/2026', '01/01/2027', 1, '')",
            "INVENTARIO2('01/01/2026', '01/01/2027', 1, '')",
            "INVENTARIO3_CONSUMO('01/01/2026', '01/01/2027', 1, '')",
            "PRODSALDO(1, 1, 2)",
            "SAIDASANO1(1, 2026, 1, 2, '1', 0, 999)",
            "SAIDASANO2(1, 2026, 1, 2, '1')",
            "SAIDASANO3(1, 2026, 1, 2)",
            "SAIDAS_POR_ANO(1, 1, 2)",
            "DEVOLVEANO1(1, 2026, 1, 2, '1', 0, 999)",
            "SALDO_PRODUTO_STOK_DATA(1, 1, '01/01/2027')",
            "PRODUTOPRINCIPAL(1, 2026, 12, 2026, 1, 2)",
            "PRODUTO_SEM_MOVIMENTAR('01/01/2026', '01/01/2027', 1, 0, 999)",
            "ITENS_SEMMOV('01/01/2026', '01/01/2027', 1)",
            "ANUALPRODUTO2('01/01/2026', '01/01/2027')",
            "INTEGRAESDQUANT(1, 1, '01/01/2026', '01/01/2027')",
            "AUDITASAIDA(DATE '2026-01-01', DATE '2027-01-01', '1')",
            "LOTEVALIDADE(1, 1)",
            "CTRLLOTEVALIDADE('', '01/01/2026', '01/01/2027', '1')",
            "PRODUTOCENTRODECUSTO(1, 1)",
        };
        for (const QString &chamada : chamadas) {
            SCOPED_TRACE(chamada.toStdString());
            // A selectable procedure computes its rows while they are fetched, so opening it is
            // not enough: an overflow in a later row shows only when that row is reached.
            Query q(*tr);
            q.setSql(QStringLiteral("SELECT * FROM ") + chamada);
            EXPECT_DB({
                for (q.open(); !q.eof(); q.next())
                    for (int i = 0; i < q.fieldCount(); ++i)
                        (void)q.field(i).value();
            });
        }
    }

    // Declared before tr, so the databases outlive the transaction that works on them.
    TestDatabases dbs{TestDatabases::Content::Demo};
    std::unique_ptr<Transaction> tr;
};

// One kind of document: a name for the failure trace and the steps that write it and check its
// figures.
struct Documento {
    const char *nome;
    std::function<void(CapacidadeDocumentos &, const Linha &)> faz;
};

} // namespace

// Runs once for each line of kLinhas. The documents share one database and are written in this
// order, so the exit takes out what the entry before it brought in under lot CAP. Reading the
// tables and running the reports comes last, when the rows of every document are there.
TEST_P(CapacidadeDocumentos, CadaDocumentoGuardaLancaFechaERelataALinhaMaior)
{
    const Linha &linha = GetParam();
    const Decimal q = dec(linha.quantidade), p = dec(linha.preco), ipi = dec(linha.ipi);
    // The expected value of the line before tax. For the three lines it is 999.999 x 922,33 =
    // 922.329.077,67, then 922.337.203,68, then 8.000 x 18,75 = 150.000.
    const Decimal valor = (q * p).rounded(4, Decimal::Rounding::HalfAwayFromZero);
    const QVariantMap v = {{"Q", linha.quantidade}, {"P", linha.preco}, {"IPI", linha.ipi}};
    // The lambdas work through t, which has the test's own class. C++ does not let a derived class
    // reach protected members through a reference to its base, which is what the parameter of faz
    // is.
    auto &t = *this;

    const Documento documentos[] = {
        {"pedido de compra, com IPI e parcela",
         [&](CapacidadeDocumentos &, const Linha &) {
             // The order starts as ABERTO and gets its lines, total and instalment before it is
             // closed. NUMERO goes in as 0 and the number assigned is read back.
             const QVariant pc = t.grava(
                 "INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, STATUS, CCUSTO, CODIGO, A_CODIGO1) "
                 "VALUES (0, 'PEDIDO', 1, DATE '2026-12-10', 'ABERTO', 1, 1, 1) RETURNING NUMERO");
             // A copy takes the key of this document, so the shared map stays as it was for the
             // next ones.
             QVariantMap w = v;
             w["PC"] = pc;
             t.grava("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, FATOR, UNITARIO, IPI, DESCONTO) "
                     "VALUES (0, :PC, 1, :Q, 1, :P, :IPI, 0)", w);
             // The order's total is the sum of its lines, and its instalment that total.
             t.grava("UPDATE PC1 SET TOTAL = (SELECT SUM(LIQUIDO) FROM PC2 WHERE PEDIDOPC = :PC) WHERE NUMERO = :PC",
                     {{"PC", pc}});
             // Has to follow the update of TOTAL, because the instalment is copied from the net
             // value of the header.
             t.grava("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) "
                     "VALUES (0, :PC, DATE '2027-01-10', (SELECT LIQUIDO FROM PC1 WHERE NUMERO = :PC))", {{"PC", pc}});
             t.grava("UPDATE PC1 SET STATUS = 'FECHADO', PARCELA = (SELECT SUM(VALOR) FROM PC3 WHERE NUMERO = :PC) "
                     "WHERE NUMERO = :PC", {{"PC", pc}});
             const Decimal liquido = (valor * (Decimal(100) + ipi) / Decimal(100)).rounded(4, Decimal::Rounding::HalfAwayFromZero);
             EXPECT_EQ(t.decimal("SELECT LIQUIDO FROM PC2 WHERE PEDIDOPC = :PC", {{"PC", pc}}), liquido);
             EXPECT_EQ(t.decimal("SELECT LIQUIDO FROM PC1 WHERE NUMERO = :PC", {{"PC", pc}}), liquido);
             EXPECT_EQ(t.decimal("SELECT DIFERENCA FROM PC1 WHERE NUMERO = :PC", {{"PC", pc}}),
                       liquido - liquido.rounded(2, Decimal::Rounding::HalfAwayFromZero));
         }},
        {"entrada, com impostos e parcela",
         [&](CapacidadeDocumentos &, const Linha &) {
             const Decimal antes = t.saldo();
             const QVariant e = t.grava(
                 "INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1, CLIFOR) "
                 "VALUES (0, DATE '2026-12-10', DATE '2026-12-10', '1', 1, '1', 1, 1, 1) RETURNING NUMERO");
             QVariantMap w = v;
             w["E"] = e;
             // The value of the line also serves as the base of both taxes, so the tax columns are
             // filled with figures as large as the line itself.
             w["V"] = valor.toString();
             t.grava("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, PRECOCOMPRA, UNITARIO, IPI, "
                     "BASECALCULOIPI, ALIQUOTAIPI, BASECALCULOICMS, ALIQUOTAICMS, LOTE) "
                     "VALUES (0, :E, 1, :Q, 1, :P, :P, :IPI, :V, :IPI, :V, 18, 'CAP')", w);
             t.grava("UPDATE ENTRA1 SET TOTAL = (SELECT SUM(LIQUIDO) FROM ENTRA2 WHERE ENTRADA = :E), "
                     "IMPOSTO = (SELECT SUM(VALORIPI) FROM ENTRA2 WHERE ENTRADA = :E) WHERE NUMERO = :E", {{"E", e}});
             t.grava("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) "
                     "VALUES (0, :E, DATE '2027-01-10', (SELECT LIQUIDO FROM ENTRA1 WHERE NUMERO = :E))", {{"E", e}});
             // Closing the entry comes after its instalments, since PARCELA is their sum.
             t.grava("UPDATE ENTRA1 SET TRAVA = 'S', PARCELA = (SELECT SUM(VALOR) FROM ENTRA3 WHERE NUMERO = :E) "
                     "WHERE NUMERO = :E", {{"E", e}});
             // Unlike the purchase order, the net value of an entry line leaves the IPI out and
             // has two decimals: 922.329.077,67 for the first line, with 184.465.815,534 of IPI
             // beside it in VALORIPI.
             EXPECT_EQ(t.decimal("SELECT LIQUIDO FROM ENTRA2 WHERE ENTRADA = :E", {{"E", e}}),
                       valor.rounded(2, Decimal::Rounding::HalfAwayFromZero));
             EXPECT_EQ(t.decimal("SELECT VALORIPI FROM ENTRA2 WHERE ENTRADA = :E", {{"E", e}}),
                       (valor.rounded(2, Decimal::Rounding::HalfAwayFromZero) * ipi / Decimal(100)).rounded(4, Decimal::Rounding::TowardZero));
             // The tracked balance still equals the full quantity because nothing has left this
             // lot yet; the check belongs before the exit below.
             EXPECT_EQ(t.decimal("SELECT SALDO_RASTREADO FROM ENTRA2 WHERE ENTRADA = :E", {{"E", e}}), q);
             EXPECT_EQ(t.saldo(), antes + q);
         }},
        {"saída, ao custo do produto",
         [&](CapacidadeDocumentos &, const Linha &) {
             const Decimal antes = t.saldo();
             const QVariant s = t.grava(
                 "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                 "VALUES (0, 1, DATE '2026-12-11', DATE '2026-12-11', 1, 1, '1', '1') RETURNING CODSAIDA");
             QVariantMap w = v;
             w["S"] = s;
             t.grava("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, LOTE) VALUES (0, :S, 1, :Q, :P, 'CAP')", w);
             // The exit has the quantity of the entry before it, so the balance goes down by
             // exactly what that entry added.
             EXPECT_EQ(t.saldo(), antes - q);
         }},
        {"transferência, ao custo médio da saída",
         [&](CapacidadeDocumentos &, const Linha &) {
             // MAX returns a row even when the product has no balance in stock 2, and COALESCE
             // turns its null into 0. After the transfer the row must exist, so it is then read
             // plainly.
             const Decimal antes = t.decimal("SELECT COALESCE(MAX(SALDO), 0) FROM PRODSTOK WHERE PRODUTO = 1 AND STOK = 2");
             const QVariant s = t.grava(
                 "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                 "VALUES (0, 1, DATE '2026-12-11', DATE '2026-12-11', 1, 1, '1', '4') RETURNING CODSAIDA");
             // The exit carries the price of the line as its cost, and that cost is what the entry
             // in stock 2 is later expected to show.
             QVariantMap w = v;
             w["S"] = s;
             t.grava("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, LOTE) VALUES (0, :S, 1, :Q, :P, 'CAP')", w);
             Query r(*t.tr);
             r.setSql("SELECT STATUS, RESPOSTA FROM TRANSFERENCIA(:S, 2, 0, 0, 1, 'S')");
             r.setParam("S", s);
             ASSERT_DB(r.open());
             // RESPOSTA has two uses: after S it holds the number of the entry created, otherwise
             // it is printed as the reason. ASSERT leaves only this lambda, so the remaining
             // documents are still tried.
             ASSERT_EQ(r.field(0).asString(), u"S") << r.field(1).asString().toStdString();
             const QString entrada = r.field(1).asString();
             r.close();
             // The entry was written inside tr, while the checks below read through the database.
             // The commit makes it visible to them, and the query is closed first.
             t.tr->commit();
             // The price is bound with up to six decimals, but the entry keeps its unit value with
             // four, so the expectation is rounded in the same way.
             EXPECT_EQ(t.decimal("SELECT UNITARIO FROM ENTRA2 WHERE ENTRADA = :E", {{"E", entrada}}), p.rounded(4, Decimal::Rounding::HalfAwayFromZero));
             EXPECT_EQ(t.decimal("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = 1 AND STOK = 2"), antes + q);
         }},
        {"devolução",
         [&](CapacidadeDocumentos &, const Linha &) {
             const Decimal antes = t.saldo();
             const QVariant d = t.grava(
                 "INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, TIPODEV) "
                 "VALUES (0, 1, DATE '2026-12-12', DATE '2026-12-12', '1', 1, 1, '1') RETURNING NUMERO");
             QVariantMap w = v;
             w["D"] = d;
             t.grava("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE) VALUES (0, :D, 1, :Q, 'CAP')", w);
             // The return puts the whole quantity back into stock 1, under the same lot as the
             // entry and the exits.
             EXPECT_EQ(t.saldo(), antes + q);
         }},
        {"ajuste de estoque (contagem)",
         [&](CapacidadeDocumentos &, const Linha &) {
             const QVariant a = t.grava("INSERT INTO AJUSTE (NUMERO, CCUSTO, DATA, STOK, ESTOQUE, USER1) "
                                        "VALUES (0, 1, DATE '2026-12-14', 1, 1, 1) RETURNING NUMERO");
             QVariantMap w = v;
             w["A"] = a;
             t.grava("INSERT INTO AJUSTEITEM (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, SALDO) VALUES (0, :A, 1, :Q, :Q)", w);
             // The procedure runs once for each order from 1 to 3 with the same quantity, before
             // the adjustment is marked as concluded. The check then reads CONT03.
             for (int ordem = 1; ordem <= 3; ++ordem) {
                 w["O"] = ordem;
                 t.grava("EXECUTE PROCEDURE AJUSTA(:A, 1, :Q, :O, 'N', 1, :Q)", w);
             }
             t.grava("UPDATE AJUSTE SET CONCLUIDO = 'S' WHERE NUMERO = :A", {{"A", a}});
             EXPECT_EQ(t.decimal("SELECT CONT03 FROM AJUSTEITEM WHERE NUMERO = :A", {{"A", a}}), q);
         }},
        {"pedido de material, autorizado",
         [&](CapacidadeDocumentos &, const Linha &) {
             const QVariant pv = t.grava("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, ESTOQUE) "
                                         "VALUES (0, 1, DATE '2026-12-13', DATE '2026-12-13', 1, 1, 1) RETURNING NUMERO");
             QVariantMap w = v;
             w["PV"] = pv;
             // The whole quantity is also the authorised one, so both columns carry the largest
             // value.
             t.grava("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR, AUTORIZADO) VALUES (0, :PV, 1, :Q, 1, :Q)", w);
             Query r(*t.tr);
             r.setSql("SELECT * FROM AUTORIZAITEM(:PV, 1, DATE '2026-01-01', DATE '2027-01-01')");
             r.setParam("PV", pv);
             // No figure is compared here: the procedure only has to reach its last row without a
             // database error.
             EXPECT_DB(for (r.open(); !r.eof(); r.next()) {});
         }},
        {"solicitação de devolução",
         [&](CapacidadeDocumentos &, const Linha &) {
             const QVariant sd = t.grava("INSERT INTO SOLDEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, ESTOQUE) "
                                         "VALUES (0, 1, DATE '2026-12-13', DATE '2026-12-13', 1, 1, 1) RETURNING NUMERO");
             QVariantMap w = v;
             w["SD"] = sd;
             // Nothing is checked at once; the line is read back with all the tables at the end.
             t.grava("INSERT INTO SOLDEV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR) VALUES (0, :SD, 1, :Q, 1)", w);
         }},
        {"tomada de preços, com o preço do fornecedor",
         [&](CapacidadeDocumentos &, const Linha &) {
             // The reason is taken from the demo's own list, so the test does not depend on a
             // fixed number.
             const QVariant c = t.grava(
                 "INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, MOTIVOCOMPRA, ESTOQUE, CCUSTO) "
                 "VALUES (0, DATE '2026-12-13', 1, (SELECT MIN(INDICE) FROM MOTIVOCOMPRA), 1, 1) RETURNING NUMERO");
             QVariantMap w = v;
             w["C"] = c;
             t.grava("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, QTDEAUTORIZ, VALOR, FORNECEDOR) "
                     "VALUES (0, :C, 1, :Q, :Q, :P, 1)", w);
             t.grava("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, QTDE, PRECO, DESCONTO, IMPOSTO) "
                     "VALUES (0, 1, 1, 'P', :C, :Q, :P, 0, :IPI)", w);
             // The engine itself multiplies quantity by price here, with the decimals of both
             // columns added up. The total is then compared at two decimals.
             t.grava("UPDATE PEDIDO SET FECHADO = 'S', TOTAL = (SELECT SUM(QTDE * VALOR) FROM PEDIDOITEM WHERE PEDIDO = :C) "
                     "WHERE NUMERO = :C", {{"C", c}});
             EXPECT_EQ(t.decimal("SELECT TOTAL FROM PEDIDO WHERE NUMERO = :C", {{"C", c}}),
                       valor.rounded(2, Decimal::Rounding::HalfAwayFromZero));
         }},
        {"controle de produção",
         [&](CapacidadeDocumentos &, const Linha &) {
             // The map v also holds P and IPI; usados leaves them out because the statement names
             // only :Q. The lowest MANIPULADO of the demo data is used.
             const QVariant cp = t.grava(
                 "INSERT INTO CTRLPRODUCAO (INDICE, MANIPULADO, DATA, QTDE, PESO) "
                 "VALUES (0, (SELECT MIN(INDICE) FROM MANIPULADO), DATE '2026-12-13', :Q, :Q) RETURNING INDICE", v);
             QVariantMap w = v;
             w["CP"] = cp;
             t.grava("INSERT INTO CTRLPRODUCAOITEM (INDICE, CTRLPRODUCAO, PRODUTO, LOTE, SALDO, QTDE) "
                     "VALUES (0, :CP, 1, 'CAP', :Q, :Q)", w);
             // Runs after the item is saved, so that the evaluation has a line to work on.
             Query r(*t.tr);
             r.setSql("SELECT * FROM AVALPRODUCAO(:CP)");
             r.setParam("CP", cp);
             EXPECT_DB(for (r.open(); !r.eof(); r.next()) {});
         }},
    };

    // The trace names the document that fails. Committing after each one ends the work done
    // through tr, so no transaction stays open from one document to the next.
    for (const Documento &d : documentos) {
        SCOPED_TRACE(d.nome);
        EXPECT_DB(d.faz(*this, linha));
        tr->commit();
    }
    leTudo();
    relatorios();
}

INSTANTIATE_TEST_SUITE_P(LinhasMaiores, CapacidadeDocumentos, ::testing::ValuesIn(kLinhas),
                         [](const ::testing::TestParamInfo<Linha> &info) {
                             // The index names each run, because GoogleTest accepts only letters,
                             // digits and underscores in a name and the descriptions contain
                             // blanks and punctuation.
                             return std::to_string(info.index);
                         });

// A stock database made before the order line held more than 92.233,72 takes the change with
// zelvaro-db apply, and keeps its documents.
TEST(CapacidadeDocumentosBancoExistente, OBancoAntigoRecebeAMudancaSemPerderOsPedidos)
{
    // Holds both the copied schema and the database made from it, and is removed when the test
    // ends.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString schema = TestDatabases::schemaFolder();
    const QString script = QStringLiteral("990-valores-de-linha-grandes.sql");
    // If the script had another name, the loop below would copy every file, and the database meant
    // to be old would already have the change.
    ASSERT_TRUE(QFile::exists(schema + QStringLiteral("/zelva/") + script));
    // The schema as it was: every script of the stock database but this one.
    const QString antigo = pasta.path() + QStringLiteral("/schema");
    ASSERT_TRUE(QDir().mkpath(antigo + QStringLiteral("/zelva")));
    for (const QString &f : QDir(schema + QStringLiteral("/zelva")).entryList({QStringLiteral("*.sql")}, QDir::Files))
        if (f != script)
            ASSERT_TRUE(QFile::copy(schema + QStringLiteral("/zelva/") + f, antigo + QStringLiteral("/zelva/") + f));

    // Runs the database tool to its end, for up to five minutes. Both output channels are merged,
    // so that a failure shows the tool's messages whichever one they came through.
    auto ferramenta = [&](const QStringList &args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(TestDatabases::toolPath(), args);
        EXPECT_TRUE(p.waitForFinished(300000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    };
    const QString bancos = pasta.path() + QStringLiteral("/bancos");
    ferramenta({QStringLiteral("create"), bancos, QStringLiteral("--schema"), antigo});
    const QString arquivo = bancos + QStringLiteral("/zelva.fdb");

    {
        Database z(QStringLiteral("zelva"));
        z.setPath(arquivo);
        // Quantity 7.000 at 11,90 makes 83.300, which still fits the old column, so the insert
        // goes through before the quantity is raised to 8.000.
        executa(z, QStringList{
                       "INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (1, 'HEPARINA 5000 UI')",
                       "INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, STATUS) VALUES (1, 'PEDIDO', NULL, DATE '2026-12-10', 'ABERTO')",
                       "INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, FATOR, UNITARIO, IPI) VALUES (1, 1, 1, 7000, 1, 11.9, 0)",
                   });
        // The old column: 8.000 at 11,90 was more than it held.
        executa(z, "UPDATE PC2 SET QUANTIDADE = 8000 WHERE SEQUENCIA = 1");
        // The update is accepted and only the read fails, since LIQUIDO is computed when it is
        // asked for. The stored quantity is therefore there for the changed column to compute
        // from.
        EXPECT_THROW(le(z, "SELECT LIQUIDO FROM PC2 WHERE SEQUENCIA = 1"), DbError);
        // Closes the connection before the tool alters the same file; the block then ends the life
        // of the object, and a new one is opened afterwards.
        z.disconnect();
    }
    ferramenta({QStringLiteral("apply"), arquivo, schema + QStringLiteral("/zelva/") + script});

    Database z(QStringLiteral("zelva"));
    z.setPath(arquivo);
    // The row written before the change now reads 8.000 x 11,90 = 95.200, which shows that the
    // quantity was kept and the column computes it.
    EXPECT_EQ(Convert::toDecimal(le(z, "SELECT LIQUIDO FROM PC2 WHERE SEQUENCIA = 1")), Decimal(95200));
    EXPECT_DB(executa(z, "UPDATE PC2 SET QUANTIDADE = 999999, UNITARIO = 922.33, IPI = 20 WHERE SEQUENCIA = 1"));
    EXPECT_EQ(Convert::toDecimal(le(z, "SELECT LIQUIDO FROM PC2 WHERE SEQUENCIA = 1")), dec("1106794893.204"));
}

// A kit's charged procedure at the most the kit register takes (20 at a fee of 9.000.000,00
// less 10 %): the billing database prices it without overflowing.
TEST(CapacidadeDocumentosFatura, OPacoteCobraOProcedimentoMaior)
{
    TestDatabases dbs;
    // The package header goes in before its procedure. Quantity, fee and discount are separate
    // columns, so the price is left for the database to compute.
    executa(dbs.fatura(), QStringList{
                              "INSERT INTO PACOTE1 (PACOTE, NOME) VALUES (1, 'CIRURGIA CARDÍACA')",
                              "INSERT INTO PACOTE3 (INDICE, PACOTE, CONVENIO, CODIGOAMB, CODIGOSERV, QUANTIDADE, VALOR, DESCONTO) "
                              "VALUES (1, 1, 1, '31000000', 1, 20, 9000000, 10)",
                          });
    QVariant valor;
    EXPECT_DB(valor = le(dbs.fatura(), "SELECT VALOR FROM PACOTECONVENIO(1, 1) WHERE TIPO = 'Procedimento'"));
    // 20 x 9.000.000 = 180.000.000, less 10 % = 162.000.000. If the read above fails, its own
    // check reports it first.
    EXPECT_EQ(Convert::toDecimal(valor), Decimal(162000000));
}
