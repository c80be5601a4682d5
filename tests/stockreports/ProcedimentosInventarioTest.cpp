/*
 * Runs the inventory and cost-centre stored procedures against a small ledger and compares their
 * figures with sums done by hand. Razao writes the movements through the fixture's helpers, and
 * each test builds its own, so no test sees another's changes. The inventory procedures are read
 * through inventario(), which turns the result into a map by product; the cost-centre ones are
 * queried directly, mostly as a row count and two sums. The expected numbers all hang on the
 * movements in Razao's constructor, so a change there moves the figures of several tests.
 */
#include "LivroMovimentos.h"

#include "data/Query.h"

#include <QDate>
#include <QVariantMap>

#include <map>

namespace {

// The inventory rows of a procedure call, keyed by product.
std::map<int, QVariantMap> inventario(LivroMovimentos &l, const QString &procedimento, const char *inicio,
                                      const char *fim, int stok, const QString &consulta)
{
    // The procedure's name goes into the SQL text because a name cannot be bound as a parameter;
    // the four values are bound. Dates travel as dd/mm/yyyy text, stock 0 asks for all stocks, and
    // a null condition leaves the products unrestricted.
    Query q(l.ambiente.sgbd->TransZelva());
    q.setSql(QStringLiteral("SELECT * FROM %1(:I, :F, :S, :C)").arg(procedimento));
    q.setParam(QStringLiteral("I"), QString::fromLatin1(inicio));
    q.setParam(QStringLiteral("F"), QString::fromLatin1(fim));
    q.setParam(QStringLiteral("S"), stok);
    q.setParam(QStringLiteral("C"), consulta);
    std::map<int, QVariantMap> linhas;
    for (q.open(); !q.eof(); q.next()) {
        QVariantMap m;
        for (const char *c : {"SALDOANTERIOR", "ENTRADA", "SAIDA", "DEVOLUCAO", "CUSTOA", "CUSTOE", "CUSTOS", "CUSTOD",
                              "CUSTOT"})
            m.insert(QString::fromLatin1(c), q.fieldByName(QString::fromLatin1(c)).asFloat());
        for (const char *c : {"NEGATIVOANT", "NEGATIVO"})
            m.insert(QString::fromLatin1(c), q.fieldByName(QString::fromLatin1(c)).asString());
        // A later row of the same product would replace the earlier one, so the map's size counts
        // products. The map also hands them out in ascending number, which the test of the
        // conditions relies on.
        linhas[q.value(QStringLiteral("CODIGOMM")).toInt()] = m;
    }
    return linhas;
}

// A name that inventario() did not read gives 0 here and no error, so a new column has to be added
// to its list first.
double num(const QVariantMap &m, const char *c) { return m.value(QString::fromLatin1(c)).toDouble(); }

// Two stocks, a transfer between them, an adjustment exit, a return and a product that goes
// below zero in February 2026.
struct Razao : LivroMovimentos {
    Razao()
    {
        // Stock 1 goes 10, 6, 5, 6 and, with the five transferred at cost 3, ends at 11. The exit
        // of February 6 is the adjustment, marked by its type "9"; the one before it carries a
        // cps, which a later query filters on.
        entrada(amoxicilina, {2026, 1, 10}, "10", "2");
        saida(amoxicilina, {2026, 2, 5}, "4", 1, cps);
        saida(amoxicilina, {2026, 2, 6}, "1", 1, 0, 0, "9");
        devolucao(amoxicilina, {2026, 2, 7}, "1");
        transferencia(amoxicilina, {2026, 2, 8}, "5", "3");
        // No entry of this product comes before, so three units out of nothing leave it at -3.
        saida(buscopan, {2026, 2, 10}, "3");
        // an invoice of January that only came into the stock in March
        nota = entrada(dipirona, {2026, 3, 2}, "6", "1,5");
        // Moves the invoice's date alone; the entry into stock stays on March 2, which is what
        // separates INVENTARIO from INVENTARIO2 for this product.
        zelva(QStringLiteral("UPDATE ENTRA1 SET DATAENTR = '2026-01-20' WHERE NUMERO = :N"),
              {{QStringLiteral("N"), nota}});
        // Gives the class argument of the cost-centre procedure one product to pick; the other two
        // are left as the fixture made them.
        zelva(QStringLiteral("UPDATE PRODUTOS SET CLASSEABC = 'A' WHERE NUMERO = :N"),
              {{QStringLiteral("N"), amoxicilina}});
    }
    int nota = 0;
};

} // namespace

TEST(ProcedimentosInventario, FigurasDoPeriodoPorEstoque)
{
    Razao l;
    const auto r = inventario(l, QStringLiteral("INVENTARIO"), "01/02/2026", "28/02/2026", 1, QString());
    // The product without a February movement has a row too. Stopping here on a wrong count spares
    // the at() calls below from throwing on a missing product.
    ASSERT_EQ(r.size(), 3u);
    const QVariantMap &a = r.at(l.amoxicilina);
    EXPECT_DOUBLE_EQ(num(a, "SALDOANTERIOR"), 10);
    EXPECT_DOUBLE_EQ(num(a, "ENTRADA"), 5);
    EXPECT_DOUBLE_EQ(num(a, "SAIDA"), 4 + 1);
    EXPECT_DOUBLE_EQ(num(a, "DEVOLUCAO"), 1);
    EXPECT_DOUBLE_EQ(num(a, "CUSTOA"), 2);
    EXPECT_DOUBLE_EQ(num(a, "CUSTOE"), 3);
    // six units at 2 meet five at 3 on February 8
    EXPECT_NEAR(num(a, "CUSTOT"), (6 * 2 + 5 * 3) / 11.0, 1e-4);
    // The balance falls no lower than 5 on the way from 10 to 11.
    EXPECT_EQ(a.value(QStringLiteral("NEGATIVO")).toString(), QStringLiteral("N"));

    const QVariantMap &b = r.at(l.buscopan);
    EXPECT_DOUBLE_EQ(num(b, "SALDOANTERIOR"), 0);
    EXPECT_DOUBLE_EQ(num(b, "SAIDA"), 3);
    // The opening balance is 0, which does not count as negative; the exit of 3 within the period
    // is what sets the second mark.
    EXPECT_EQ(b.value(QStringLiteral("NEGATIVOANT")).toString(), QStringLiteral("N"));
    EXPECT_EQ(b.value(QStringLiteral("NEGATIVO")).toString(), QStringLiteral("S"));
    // The six units come in on March 2, after the period has ended.
    EXPECT_DOUBLE_EQ(num(r.at(l.dipirona), "ENTRADA"), 0);

    // all stocks: the transfer is an entry of stock 1 and an exit of stock 2
    const auto t = inventario(l, QStringLiteral("INVENTARIO"), "01/02/2026", "28/02/2026", 0, QString());
    EXPECT_DOUBLE_EQ(num(t.at(l.amoxicilina), "SALDOANTERIOR"), 10 + 5);
    EXPECT_DOUBLE_EQ(num(t.at(l.amoxicilina), "ENTRADA"), 5);
    EXPECT_DOUBLE_EQ(num(t.at(l.amoxicilina), "SAIDA"), 4 + 1 + 5);
    // Seen from stock 2 alone the transfer is just an exit: the 5 that stock 1 counts as an entry
    // must not appear as one here.
    const auto s2 = inventario(l, QStringLiteral("INVENTARIO"), "01/02/2026", "28/02/2026", 2, QString());
    EXPECT_DOUBLE_EQ(num(s2.at(l.amoxicilina), "SAIDA"), 5);
    EXPECT_DOUBLE_EQ(num(s2.at(l.amoxicilina), "ENTRADA"), 0);
}

TEST(ProcedimentosInventario, VariantesPorNotaEConsumo)
{
    Razao l;
    // by entry date the invoice arrives in March; by invoice date it was there in February
    EXPECT_DOUBLE_EQ(num(inventario(l, QStringLiteral("INVENTARIO"), "01/02/2026", "28/02/2026", 1, QString()).at(l.dipirona),
                         "SALDOANTERIOR"),
                     0);
    const auto nf = inventario(l, QStringLiteral("INVENTARIO2"), "01/02/2026", "28/02/2026", 1, QString());
    // The invoice date of January 20 lies before the period, so the six units are already in the
    // opening balance, at their purchase cost of 1,5.
    EXPECT_DOUBLE_EQ(num(nf.at(l.dipirona), "SALDOANTERIOR"), 6);
    EXPECT_DOUBLE_EQ(num(nf.at(l.dipirona), "CUSTOT"), 1.5);
    // consumption leaves the adjustment out of the exits, not out of the balance
    const auto c = inventario(l, QStringLiteral("INVENTARIO3_CONSUMO"), "01/02/2026", "28/02/2026", 1, QString());
    // Of the exits 4 and 1, the one of type "9" is left out.
    EXPECT_DOUBLE_EQ(num(c.at(l.amoxicilina), "SAIDA"), 4);
    EXPECT_DOUBLE_EQ(num(c.at(l.amoxicilina), "SALDOANTERIOR"), 10);
}

TEST(ProcedimentosInventario, CondicaoSobreProdutosEMovimentos)
{
    Razao l;
    const struct {
        // The text brings its own WHERE, in either letter case, and may name product columns as
        // well as the computed entrada, saida and devolucao. The third case shows the latter: both
        // products of type 1 moved in February, so dipirona is what remains.
        QString consulta;
        std::vector<int> produtos;
    } casos[] = {
        {QStringLiteral("WHERE NUMERO=0%1").arg(l.buscopan), {l.buscopan}},
        {QStringLiteral("where (tipo between 1 and 1) and ((produtos.ativo='S') or (produtos.ativo is null))"),
         {l.amoxicilina, l.buscopan}},
        {QStringLiteral("where (tipo between 1 and 2)  and (entrada=0) and (saida=0) and (devolucao=0)"), {l.dipirona}},
        {QStringLiteral("WHERE (tipo between 2 and 2) and (produtos.controlado='S')"), {}},
    };
    for (const auto &caso : casos) {
        // Filled in the map's ascending order, so the expected lists above must be in ascending
        // product number as well.
        std::vector<int> achados;
        for (const auto &[p, linha] : inventario(l, QStringLiteral("INVENTARIO"), "01/02/2026", "28/02/2026", 1,
                                                 caso.consulta))
            achados.push_back(p);
        EXPECT_EQ(achados, caso.produtos) << caso.consulta.toStdString();
    }
}

TEST(ProcedimentosInventario, BalancoPorCentroDeCusto)
{
    Razao l;
    // Counts the lines of a call and adds up their exits and returns. One bound :CC fills both
    // ends of the cost-centre range, as both places carry the same name.
    const auto soma = [&](const QString &chamada, const QVariantMap &extra = {}) {
        Query q(l.ambiente.sgbd->TransZelva());
        q.setSql(QStringLiteral("SELECT COUNT(*), SUM(SAIDA), SUM(DEVOLUCAO) FROM ") + chamada);
        q.setParam(QStringLiteral("CC"), l.cc);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            q.setParam(it.key(), it.value());
        // An aggregate without GROUP BY gives one row even when no line matches, so the fields can
        // be read without an eof() check; the sums then come out as 0, as the call with 2, 2
        // expects.
        q.open();
        return std::tuple{q.field(0).asInteger(), q.field(1).asFloat(), q.field(2).asFloat()};
    };
    // the seven-argument call the accounting export makes
    EXPECT_EQ(soma(QStringLiteral("BALANCOCCUSTO('01/02/2026', '28/02/2026', :CC, :CC, 1, 2, 1)")),
              std::tuple(4, 4.0 + 1 + 3, 1.0));
    // Class 'A' drops buscopan's line: 4 - 1 = 3 lines and 8 - 3 = 5 units out.
    EXPECT_EQ(soma(QStringLiteral("BALANCOCCUSTO('01/02/2026', '28/02/2026', :CC, :CC, 1, 2, 1, 'A')")),
              std::tuple(3, 5.0, 1.0));
    // Stock 2 holds one line, the transfer's exit of 5; a NULL class filters nothing.
    EXPECT_EQ(soma(QStringLiteral("BALANCOCCUSTO('01/02/2026', '28/02/2026', :CC, :CC, 1, 2, 2, NULL)")),
              std::tuple(1, 5.0, 0.0));
    // Stock 0 adds both stocks: 4 + 1 lines and 8 + 5 units.
    EXPECT_EQ(soma(QStringLiteral("BALANCOCCUSTO('01/02/2026', '28/02/2026', :CC, :CC, 1, 2, 0)")),
              std::tuple(5, 13.0, 1.0));
    EXPECT_EQ(soma(QStringLiteral("BALANCOCCUSTO('01/02/2026', '28/02/2026', :CC, :CC, 2, 2, 0)")),
              std::tuple(0, 0.0, 0.0));
    EXPECT_EQ(soma(QStringLiteral("BALANCOCCUSTOSALDOMAXIMO('01/02/2026', '28/02/2026', :CC, :CC, 1, 2, 1)")),
              std::tuple(4, 8.0, 1.0));

    // the columns the listings filter on, as a report line 6 uses them
    Query q(l.ambiente.sgbd->TransZelva());
    // Of amoxicilina's lines, the type condition removes the adjustment and codigocps > 0 keeps
    // the exit made with a cps, which leaves 4 of its 5 units and no row for buscopan.
    q.setSql(QStringLiteral(
        "SELECT balancoccusto.codigomm, SUM(balancoccusto.saida) FROM balancoccusto('01/02/2026', '28/02/2026', :CC, "
        ":CC, 1, 2, 1, :ABC) inner join produtos on (produtos.numero = balancoccusto.codigomm) "
        "where (balancoccusto.tiposaida<>'9') and codigocps > 0 GROUP BY 1"));
    q.setParam(QStringLiteral("CC"), l.cc);
    // An empty QVariant binds NULL, the same "no class" as the literal in the calls above.
    q.setParam(QStringLiteral("ABC"), QVariant());
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), l.amoxicilina);
    EXPECT_DOUBLE_EQ(q.field(1).asFloat(), 4);
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST(ProcedimentosInventario, DevolucaoValePeloCustoDaUltimaSaidaDoEstoque)
{
    Razao l;
    // Overwrites the cost on the exit's line, so each exit has a value of its own and the cost
    // found on a return tells which exit it came from.
    const auto custo = [&](int codsaida, const char *valor) {
        l.zelva(QStringLiteral("UPDATE SAIDA2 SET CUSTO = :V WHERE CODSAIDA = :S"),
                {{QStringLiteral("V"), QString::fromLatin1(valor)}, {QStringLiteral("S"), codsaida}});
    };
    // Razao's first exit of this product is on February 10, so there is no cost to take and 0 is
    // expected.
    l.devolucao(l.buscopan, {2026, 2, 3}, "1"); // before any exit
    custo(l.saida(l.buscopan, {2026, 2, 11}, "1"), "2.5");
    // two exits at the same moment: the line written last is the latest
    custo(l.saida(l.buscopan, {2026, 2, 12}, "1"), "3.25");
    custo(l.saida(l.buscopan, {2026, 2, 12}, "1"), "3.5");
    // Two units come back, yet 3.5 is expected and not 7: the column read below is a unit cost.
    l.devolucao(l.buscopan, {2026, 2, 12}, "2"); // at noon, after the morning's exits
    custo(l.saida(l.buscopan, {2026, 2, 20}, "1"), "9");
    l.devolucao(l.buscopan, {2026, 2, 21}, "1");

    Query q(l.ambiente.sgbd->TransZelva());
    q.setSql(QStringLiteral("SELECT UNITARIO FROM BALANCOCCUSTO('01/02/2026', '28/02/2026', :CC, :CC, 1, 2, 1) "
                            "WHERE CODIGOMM = :P AND DEVOLUCAO > 0 ORDER BY DATA"));
    q.setParam(QStringLiteral("CC"), l.cc);
    q.setParam(QStringLiteral("P"), l.buscopan);
    std::vector<double> custos;
    for (q.open(); !q.eof(); q.next())
        custos.push_back(q.field(0).asFloat());
    // 0, 3.5 and 9 have exact binary forms, so comparing the doubles for equality holds.
    EXPECT_EQ(custos, (std::vector<double>{0, 3.5, 9}));
}
