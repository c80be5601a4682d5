// Balances kept by the stock database itself: PRODSTOK follows entry, exit and return lines,
// CARDEX replays them, a stock that forbids negative balances refuses the last unit twice, the
// rows and products around the balances cannot be changed so that PRODSTOK leaves its lines, and
// a ward request served by the database keeps the lots' balances with the product's.

#include "data/Query.h"
#include "data/Transaction.h"
#include "support/TestDatabases.h"

#include <QDate>

#include <algorithm>

#include <chrono>
#include <thread>

namespace {

class SaldoEstoque : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database &z = dbs.zelva();
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (1, 'ALMOXARIFADO', 'S')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (2, 'FARMÁCIA', 'N')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (7, 'UTI ADULTO')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'DIPIRONA 500 MG')"));
        tr = std::make_unique<Transaction>(z);
    }
    void TearDown() override { tr.reset(); }

    // Each document posts in its own transaction, as the screens commit each line.
    // An empty lot or an invalid expiry is stored as none.
    int entrada(int stok, const QString &data, const QString &qtde, const QString &lote = QStringLiteral("L1"),
                const QDate &validade = QDate(2030, 1, 31))
    {
        Query h(*tr);
        h.setSql("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                 "VALUES (0, :D, :D, :S, 7, '1', 1, 1) RETURNING NUMERO");
        h.setParam("D", data);
        h.setParam("S", stok);
        h.exec();
        const int numero = h.fieldByName("NUMERO").asInteger();
        Query l(*tr);
        l.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE) "
                 "VALUES (0, :E, 1, :Q, 2, :L, :V)");
        l.setParam("E", numero);
        l.setParam("Q", qtde);
        l.setParam("L", lote.isEmpty() ? QVariant() : QVariant(lote));
        l.setParam("V", validade.isValid() ? QVariant(validade) : QVariant());
        l.exec();
        tr->commit();
        return numero;
    }
    int saida(Transaction &t, int stok, const QString &data, const QString &qtde, const QString &lote = QStringLiteral("L1"),
              const QDate &validade = {})
    {
        Query h(t);
        h.setSql("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                 "VALUES (0, 7, :D, :D, 1, 1, :S, '1') RETURNING CODSAIDA");
        h.setParam("D", data);
        h.setParam("S", stok);
        h.exec();
        const int codsaida = h.fieldByName("CODSAIDA").asInteger();
        Query l(t);
        l.setSql("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, VALIDADE) VALUES (0, :C, 1, :Q, :L, :V)");
        l.setParam("C", codsaida);
        l.setParam("Q", qtde);
        l.setParam("L", lote);
        l.setParam("V", validade.isValid() ? QVariant(validade) : QVariant());
        l.exec();
        return codsaida;
    }
    void devolucao(int stok, const QString &data, const QString &qtde)
    {
        Query h(*tr);
        h.setSql("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1) VALUES (0, 7, :D, :D, :S, 1, 1) RETURNING NUMERO");
        h.setParam("D", data);
        h.setParam("S", stok);
        h.exec();
        Query l(*tr);
        l.setSql("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE) VALUES (0, :C, 1, :Q, 'L1')");
        l.setParam("C", h.fieldByName("NUMERO").asInteger());
        l.setParam("Q", qtde);
        l.exec();
        tr->commit();
    }
    Decimal saldo(int stok)
    {
        Query q(*tr);
        q.setSql("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = 1 AND STOK = :S");
        q.setParam("S", stok);
        return Convert::toDecimal(q.singleValue());
    }

    TestDatabases dbs;
    std::unique_ptr<Transaction> tr;
};

Decimal dec(const char *text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

TEST_F(SaldoEstoque, EntriesExitsReturnsAndBackDatedMovements)
{
    entrada(1, "10/01/2026", "100");
    Transaction t(dbs.zelva());
    saida(t, 1, "15/01/2026", "30,5");
    t.commit();
    devolucao(1, "20/01/2026", "5");
    entrada(1, "05/01/2026", "10"); // back-dated: the balance is the same, the ledger reorders
    EXPECT_EQ(saldo(1), dec("84.5"));

    Query q(*tr);
    q.setSql("SELECT SALDOANTERIOR, ENTRADA, SAIDA, DEVOLUCAO FROM PRODSTOK WHERE PRODUTO = 1 AND STOK = 1");
    q.open();
    EXPECT_EQ(q.field(1).asDecimal(), dec("110"));
    EXPECT_EQ(q.field(2).asDecimal(), dec("30.5"));
    EXPECT_EQ(q.field(3).asDecimal(), dec("5"));

    // Ledger from 12/01: opening 110 (both entries before it), then exit and return.
    Query c(*tr);
    c.setSql("SELECT DATA, QUANTIDADE, TIPO FROM CARDEX(:F, :D1, :D2, :S)");
    c.setParam("F", QStringLiteral("WHERE NUMERO = 1"));
    c.setParam("D1", QStringLiteral("12/01/2026"));
    c.setParam("D2", QStringLiteral("31/01/2026"));
    c.setParam("S", 1);
    QStringList rows;
    Decimal running;
    for (c.open(); !c.eof(); c.next()) {
        rows << c.field(2).asString() + u' ' + c.field(1).asDecimal().toString();
        running += c.field(2).asString() == u"S" ? -c.field(1).asDecimal() : c.field(1).asDecimal();
    }
    EXPECT_EQ(rows, QStringList({"A 110", "S 30.5", "D 5"}));
    EXPECT_EQ(running, saldo(1));

    // A product without movements still has its opening row, with a zero balance.
    ASSERT_DB(dbs.zelva().executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'GAZE')"));
    c.setParam("F", QStringLiteral("WHERE NUMERO = 2"));
    c.open();
    ASSERT_FALSE(c.eof());
    EXPECT_EQ(c.field(2).asString(), QStringLiteral("A"));
    EXPECT_TRUE(c.field(1).asDecimal().isZero());

    // Stock 0 means every stock.
    entrada(2, "11/01/2026", "7");
    Query all(*tr);
    all.setSql("SELECT SUM(IIF(TIPO = 'S', -QUANTIDADE, QUANTIDADE)) FROM CARDEX('WHERE NUMERO = 1', '01/01/2026', '31/12/2026', 0)");
    EXPECT_EQ(Convert::toDecimal(all.singleValue()), dec("91.5"));
}

TEST_F(SaldoEstoque, DeletingAndChangingLinesMovesTheBalanceBack)
{
    int e = entrada(1, "10/01/2026", "40");
    Transaction t(dbs.zelva());
    int s = saida(t, 1, "11/01/2026", "15");
    t.commit();
    EXPECT_EQ(saldo(1), dec("25"));
    Query upd(*tr);
    upd.setSql("UPDATE SAIDA2 SET QUANTIDADE = 10 WHERE CODSAIDA = :C");
    upd.setParam("C", s);
    upd.exec();
    tr->commit();
    EXPECT_EQ(saldo(1), dec("30"));
    Query del(*tr);
    del.setSql("DELETE FROM ENTRA1 WHERE NUMERO = :N");
    del.setParam("N", e);
    del.exec();
    tr->commit();
    EXPECT_EQ(saldo(1), dec("-10")); // stock 1 accepts negative balances
}

TEST_F(SaldoEstoque, NoNegativeStockRefusesAnyPathBelowZero)
{
    entrada(2, "10/01/2026", "3");
    Transaction t(dbs.zelva());
    EXPECT_THROW(saida(t, 2, "11/01/2026", "4"), DbError);
    t.rollback();
    EXPECT_EQ(saldo(2), dec("3"));
    Query direct(*tr);
    direct.setSql("UPDATE PRODSTOK SET SAIDA = SAIDA + 10 WHERE PRODUTO = 1 AND STOK = 2");
    try {
        direct.exec();
        FAIL() << "a direct write drove the balance negative";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), 335544517) << describeDbError(e);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Saldo insuficiente"))) << describeDbError(e);
    }
    tr->rollback();
    EXPECT_EQ(saldo(2), dec("3"));
}

TEST_F(SaldoEstoque, TwoWorkstationsIssuingTheLastUnit)
{
    entrada(2, "10/01/2026", "1");
    // Two attachments, as two workstations would have.
    Database a, b;
    a.setPath(dbs.path("zelva"));
    b.setPath(dbs.path("zelva"));
    Transaction ta(a), tb(b);
    saida(ta, 2, "11/01/2026", "1"); // first workstation holds the PRODSTOK row, not yet committed
    bool secondRefused = false;
    try {
        saida(tb, 2, "11/01/2026", "1");
    } catch (const DbError &e) {
        secondRefused = true;
        EXPECT_TRUE(e.isLockConflict()) << describeDbError(e);
    }
    EXPECT_TRUE(secondRefused);
    tb.rollback();
    ta.commit();
    EXPECT_EQ(saldo(2), dec("0"));
    // Afterwards the second workstation's retry meets the empty stock.
    Transaction retry(b);
    EXPECT_THROW(saida(retry, 2, "11/01/2026", "1"), DbError);
    retry.rollback();
    EXPECT_EQ(saldo(2), dec("0"));
}

// The engine's message of a refused statement, or empty when it went through.
QString recusa(Database &db, const QString &sql)
{
    try {
        db.executeImmediate(sql);
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

TEST_F(SaldoEstoque, RenumberingAProductCarriesItsLinesAndBalances)
{
    entrada(1, "10/01/2026", "10");
    Transaction t(dbs.zelva());
    const int s = saida(t, 1, "11/01/2026", "3");
    t.commit();
    devolucao(1, "12/01/2026", "1");
    Database &z = dbs.zelva();
    ASSERT_DB(z.executeImmediate("UPDATE PRODUTOS SET NUMERO = 50 WHERE NUMERO = 1"));

    Query q(*tr);
    q.setSql("SELECT (SELECT COUNT(*) FROM ENTRA2 WHERE NUMERO = 50) + (SELECT COUNT(*) FROM SAIDA2 WHERE CODIGOMM = 50)"
             " + (SELECT COUNT(*) FROM DEV2 WHERE NUMERO = 50), (SELECT SALDO FROM PRODSTOK WHERE PRODUTO = 50 AND STOK = 1),"
             " (SELECT COUNT(*) FROM PRODSTOK WHERE PRODUTO = 1) FROM RDB$DATABASE");
    ASSERT_DB(q.open());
    EXPECT_EQ(q.field(0).asInteger(), 3);
    EXPECT_EQ(q.field(1).asDecimal(), dec("8"));
    EXPECT_EQ(q.field(2).asInteger(), 0);
    q.close();
    tr->commit();

    // The lines go on moving the renumbered product's balance.
    ASSERT_DB(z.executeImmediate(QStringLiteral("DELETE FROM SAIDA1 WHERE CODSAIDA = %1").arg(s)));
    Query after(*tr);
    after.setSql("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = 50 AND STOK = 1");
    EXPECT_EQ(Convert::toDecimal(after.singleValue()), dec("11"));
}

TEST_F(SaldoEstoque, ADeletedBalanceRowComesBackWithAllItsLines)
{
    entrada(1, "10/01/2026", "10");
    devolucao(1, "11/01/2026", "2");
    ASSERT_DB(dbs.zelva().executeImmediate("DELETE FROM PRODSTOK WHERE PRODUTO = 1 AND STOK = 1"));
    Transaction t(dbs.zelva());
    saida(t, 1, "12/01/2026", "3");
    t.commit();
    Query q(*tr);
    q.setSql("SELECT ENTRADA, SAIDA, DEVOLUCAO, SALDO FROM PRODSTOK WHERE PRODUTO = 1 AND STOK = 1");
    ASSERT_DB(q.open());
    EXPECT_EQ(q.field(0).asDecimal(), dec("10"));
    EXPECT_EQ(q.field(1).asDecimal(), dec("3"));
    EXPECT_EQ(q.field(2).asDecimal(), dec("2"));
    EXPECT_EQ(q.field(3).asDecimal(), dec("9"));
}

struct Recusa {
    const char *nome;
    const char *sql;      // runs after an entry of 10 in stocks 1 and 2 and the exit header 1 of stock 1
    const char *excecao;  // empty: accepted
};

class SaldoEstoqueRecusas : public SaldoEstoque, public ::testing::WithParamInterface<Recusa> {};

TEST_P(SaldoEstoqueRecusas, RefusedOrAccepted)
{
    entrada(1, "10/01/2026", "10");
    entrada(2, "10/01/2026", "10");
    Transaction t(dbs.zelva());
    saida(t, 1, "11/01/2026", "1");
    t.commit();
    const QString message = recusa(dbs.zelva(), QString::fromUtf8(GetParam().sql));
    if (*GetParam().excecao)
        EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().excecao))) << message.toStdString();
    else
        EXPECT_EQ(message, QString());
    // Whatever happened, each balance equals its lines.
    Query q(*tr);
    q.setSql("SELECT COUNT(*) FROM PRODSTOK P WHERE P.SAIDA <> (SELECT COALESCE(SUM(S.QUANTIDADE), 0) FROM SAIDA2 S "
             "WHERE S.CODIGOMM = P.PRODUTO AND S.MOVSTOK = CAST(P.STOK AS VARCHAR(6))) OR P.SALDO < 0 AND P.STOK = 2");
    EXPECT_EQ(q.singleValue().toInt(), 0);
}

const Recusa recusas[] = {
    {"ExitToAStockThatDoesNotExist", "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) VALUES (0, 1, 1, 1, '9')",
     "E_ESTOQUE_INEXISTENTE"},
    {"LineMovedToAStockThatDoesNotExist", "UPDATE SAIDA2 SET MOVSTOK = '9'", "E_ESTOQUE_INEXISTENTE"},
    {"NegativeExitInAStockWithoutNegativeBalances",
     "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) VALUES (0, 1, 1, -5, '2')", "E_QUANTIDADE_NEGATIVA"},
    {"ExitChangedToNegativeThenMovedThere", "UPDATE SAIDA2 SET QUANTIDADE = -5, MOVSTOK = '2'", "E_QUANTIDADE_NEGATIVA"},
    {"NegativeExitWhereNegativeBalancesAreAccepted", "UPDATE SAIDA2 SET QUANTIDADE = -5", ""},
    {"ExitBelowZeroInAStockWithoutNegativeBalances",
     "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) VALUES (0, 1, 1, 11, '2')", "E_SALDO_INSUFICIENTE"},
    {"StockWithoutTheFlagAcceptsNegativeBalances",
     "EXECUTE BLOCK AS BEGIN UPDATE ESTOQUE SET SALDONEGATIVO = NULL WHERE ESTOQUE = 1; "
     "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) VALUES (0, 1, 1, 50, '1'); END",
     ""},
    {"ANewStockForbidsNegativeBalances",
     "EXECUTE BLOCK AS BEGIN INSERT INTO ESTOQUE (ESTOQUE, A_NOME) VALUES (0, 'NOVO'); "
     "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) VALUES (0, 1, 1, 1, '3'); END",
     "E_SALDO_INSUFICIENTE"},
};

INSTANTIATE_TEST_SUITE_P(Casos, SaldoEstoqueRecusas, ::testing::ValuesIn(recusas),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(SaldoEstoque, AnEntryWithoutADateCountsInTheCurrentBalance)
{
    entrada(1, "10/01/2026", "10");
    const int semData = entrada(1, "10/01/2026", "5");
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("UPDATE ENTRA1 SET DATA = NULL WHERE NUMERO = %1").arg(semData)));
    Query q(*tr);
    q.setSql("SELECT SALDO FROM SALDO_PRODUTO_STOK_DATA(1, 1, :D)");
    q.setParam("D", QVariant());
    EXPECT_EQ(Convert::toDecimal(q.singleValue()), saldo(1));
    EXPECT_EQ(saldo(1), dec("15"));
    q.setParam("D", QStringLiteral("31/12/2026"));
    EXPECT_EQ(Convert::toDecimal(q.singleValue()), dec("10"));
}

// Two workstations give a product its first movement in a stock at the same moment; the one
// that waits adds to the row the other created instead of failing on it.
TEST_F(SaldoEstoque, TheFirstMovementOfAProductInAStockTwiceAtOnce)
{
    Database a, b;
    a.setPath(dbs.path("zelva"));
    b.setPath(dbs.path("zelva"));
    Transaction ta(a), tb(b);
    tb.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait")});
    saida(ta, 1, "11/01/2026", "2"); // creates the PRODSTOK row, not yet committed
    std::thread segunda([&] {
        try {
            saida(tb, 1, "11/01/2026", "3"); // waits for the first
            tb.commit();
        } catch (const DbError &e) {
            ADD_FAILURE() << describeDbError(e);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ta.commit();
    segunda.join();
    EXPECT_EQ(saldo(1), dec("-5"));
}

TEST(DbErrorConflito, RowsChangedUnderneathAreConflicts)
{
    EXPECT_TRUE(DbError({335544348}, -508, QStringLiteral("no current record for fetch operation")).isLockConflict());
    EXPECT_TRUE(DbError({335544382}, -901, QStringLiteral("cannot update erased record")).isLockConflict());
    EXPECT_TRUE(DbError({335544665, 335545072}, -803,
                        QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"UK_PRODSTOK_PRODUTO_STOK\" on table \"PRODSTOK\""))
                    .isLockConflict());
    EXPECT_FALSE(DbError({335544665, 335545072}, -803,
                         QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_SAIDA1\" on table \"SAIDA1\""))
                     .isLockConflict());
    EXPECT_FALSE(DbError({335544382}, -901, QStringLiteral("internal error")).isLockConflict());
}

// Serving a ward request in the database (DISPENSASAIDA) in a stock that keeps lots: the lines
// take the lots that still hold something, the one that expires first first, so that the lots'
// balances go down with the product's; only what no lot covers goes out without a lot, under the
// stock's rule on negative balances.
struct Lote {
    const char *lote; // "" for goods received without a lot
    QDate validade;
    const char *qtde; // negative: an exit of the lot
};

struct Linha {
    const char *lote; // "" for a line without lot
    const char *qtde;
};

struct Caso {
    const char *nome;
    int stok;                   // 1 lets balances go negative, 2 refuses it
    std::vector<Lote> recebido; // entries into the stock, in this order
    const char *pedida;
    std::vector<Linha> linhas;  // the exit's lines, in the order written
    const char *pendente;       // what became a pending item ("0": none)
    const char *saldo;          // the product's balance afterwards
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

const QDate cedo(2030, 1, 31), tarde(2031, 6, 30), antes(2029, 3, 1);

const std::vector<Caso> casos = {
    {"TheLotExpiringFirstGoesFirst", 2, {{"TARDE", tarde, "5"}, {"CEDO", cedo, "3"}}, "6",
     {{"CEDO", "3"}, {"TARDE", "3"}}, "0", "2"},
    {"ALotThatCoversAllIsTheOnlyLine", 2, {{"TARDE", tarde, "5"}, {"CEDO", cedo, "3"}}, "2", {{"CEDO", "2"}}, "0", "6"},
    {"MoreThanTheLotsHoldIsPendingWhereNegativesAreRefused", 2, {{"TARDE", tarde, "5"}, {"CEDO", cedo, "3"}}, "10",
     {{"CEDO", "3"}, {"TARDE", "5"}}, "2", "0"},
    {"MoreThanTheLotsHoldGoesOutWithoutLotWhereNegativesAreAllowed", 1, {{"TARDE", tarde, "5"}, {"CEDO", cedo, "3"}}, "10",
     {{"CEDO", "3"}, {"TARDE", "5"}, {"", "2"}}, "0", "-2"},
    {"GoodsWithoutLotCoverWhatTheLotsDoNot", 2, {{"CEDO", cedo, "3"}, {"", QDate(), "2"}}, "4",
     {{"CEDO", "3"}, {"", "1"}}, "0", "1"},
    {"AnEmptyLotIsSkipped", 2, {{"VELHO", antes, "2"}, {"VELHO", antes, "-2"}, {"CEDO", cedo, "3"}}, "1",
     {{"CEDO", "1"}}, "0", "2"},
    {"AProductWithoutLotsIsServedAsBefore", 2, {{"", QDate(), "4"}}, "3", {{"", "3"}}, "0", "1"},
};

class DispensaPedidoLotes : public SaldoEstoque, public ::testing::WithParamInterface<Caso> {
protected:
    void recebe(int stok, const Lote &l)
    {
        const QString qtde = QString::fromLatin1(l.qtde);
        const QString lote = QString::fromLatin1(l.lote);
        if (!qtde.startsWith(u'-')) {
            entrada(stok, QStringLiteral("10/01/2026"), qtde, lote, l.validade);
            return;
        }
        Transaction t(dbs.zelva());
        saida(t, stok, QStringLiteral("11/01/2026"), qtde.mid(1), lote, l.validade);
        t.commit();
    }

    // A request of the product served into a new exit of the stock; the exit's number.
    int dispensa(int stok, const char *pedida)
    {
        Query pv(*tr);
        pv.setSql("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, ESTOQUE) "
                  "VALUES (0, 7, CURRENT_TIMESTAMP, 1, 1, :S) RETURNING NUMERO");
        pv.setParam("S", stok);
        pv.exec();
        const int pedido = pv.fieldByName("NUMERO").asInteger();
        Query item(*tr);
        item.setSql("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR) VALUES (0, :N, 1, :Q, 1)");
        item.setParam("N", pedido);
        item.setParam("Q", QString::fromLatin1(pedida));
        item.exec();
        Query s(*tr);
        s.setSql("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                 "VALUES (0, :P, 7, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, :S, '1') RETURNING CODSAIDA");
        s.setParam("P", pedido);
        s.setParam("S", QString::number(stok));
        s.exec();
        const int codsaida = s.fieldByName("CODSAIDA").asInteger();
        Query d(*tr);
        d.setSql("EXECUTE PROCEDURE DISPENSASAIDA(:C, :S)");
        d.setParam("C", codsaida);
        d.setParam("S", stok);
        d.exec();
        tr->commit();
        return codsaida;
    }

    Decimal valor(const QString &sql, int stok)
    {
        Query q(*tr);
        q.setSql(sql);
        q.setParam("S", stok);
        return Convert::toDecimal(q.singleValue());
    }
};

TEST_P(DispensaPedidoLotes, LinesFollowTheLots)
{
    const Caso &c = GetParam();
    for (const Lote &l : c.recebido)
        recebe(c.stok, l);
    const int codsaida = dispensa(c.stok, c.pedida);

    Query q(*tr);
    q.setSql("SELECT COALESCE(TRIM(LOTE), ''), QUANTIDADE, VALIDADE, MOVSTOK, CCUSTO, CUSTO, FATOR, VERSAO "
             "FROM SAIDA2 WHERE CODSAIDA = :C ORDER BY SEQUENCIA");
    q.setParam("C", codsaida);
    std::vector<std::pair<QString, Decimal>> linhas;
    for (q.open(); !q.eof(); q.next()) {
        linhas.emplace_back(q.field(0).asString(), q.field(1).asDecimal());
        // The other columns of a line are those a served request always had.
        EXPECT_EQ(q.field(3).asString().trimmed(), QString::number(c.stok));
        EXPECT_EQ(q.field(4).asInteger(), 7);
        EXPECT_EQ(q.field(5).asDecimal(), Decimal(0));
        EXPECT_EQ(q.field(6).asInteger(), 1);
        EXPECT_EQ(q.field(7).asString(), QStringLiteral("DISPENSASAIDA"));
        // A lot line carries the lot's expiry; a line without lot has none.
        EXPECT_EQ(q.field(2).isNull(), q.field(0).asString().isEmpty());
    }
    q.close();
    std::vector<std::pair<QString, Decimal>> esperadas;
    for (const Linha &l : c.linhas)
        esperadas.emplace_back(QString::fromLatin1(l.lote), dec(l.qtde));
    EXPECT_EQ(linhas, esperadas);

    EXPECT_EQ(valor("SELECT COALESCE(SUM(QTDPEDIDO), 0) FROM SAIDAPENDENTE WHERE STOK = :S", c.stok), dec(c.pendente));
    const Decimal saldo = valor("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = 1 AND STOK = :S", c.stok);
    EXPECT_EQ(saldo, dec(c.saldo));
    // No lot is left below zero, and where every unit came with a lot the lots add up to the
    // product's balance.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM (SELECT LOTE, VALIDADE FROM LOTEVALIDADE(1, :S) GROUP BY 1, 2 "
                    "HAVING SUM(QTDE) < 0)",
                    c.stok),
              Decimal(0));
    const bool tudoComLote = std::all_of(c.recebido.begin(), c.recebido.end(), [](const Lote &l) { return *l.lote; });
    if (tudoComLote && saldo >= Decimal(0)) {
        EXPECT_EQ(valor("SELECT COALESCE(SUM(QTDE), 0) FROM LOTEVALIDADE(1, :S)", c.stok), saldo);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, DispensaPedidoLotes, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

// The demo's stocks keep every unit under a lot: after its requests are served and its patients
// supplied, no lot and no product is below zero and each product's balance is its lots' sum.
TEST(DispensaPedidoLotesDemo, EveryBalanceIsTheSumOfItsLotsAndNoneIsNegative)
{
    TestDatabases dbs(TestDatabases::Content::Demo);
    Transaction tr(dbs.zelva());
    Query q(tr);
    q.setSql("SELECT P.STOK, P.PRODUTO, P.SALDO, (SELECT COALESCE(SUM(L.QTDE), 0) FROM LOTEVALIDADE(P.PRODUTO, P.STOK) L) "
             "FROM PRODSTOK P ORDER BY 1, 2");
    int linhas = 0;
    for (q.open(); !q.eof(); q.next(), ++linhas) {
        const QString onde = QStringLiteral("stock %1, product %2").arg(q.field(0).asInteger()).arg(q.field(1).asInteger());
        EXPECT_GE(q.field(2).asDecimal(), Decimal(0)) << onde.toStdString();
        EXPECT_EQ(q.field(2).asDecimal(), q.field(3).asDecimal()) << onde.toStdString();
    }
    q.close();
    EXPECT_GT(linhas, 0);
    q.setSql("SELECT COUNT(*) FROM PRODSTOK P WHERE EXISTS (SELECT 1 FROM LOTEVALIDADE(P.PRODUTO, P.STOK) L "
             "GROUP BY L.LOTE, L.VALIDADE HAVING SUM(L.QTDE) < 0)");
    EXPECT_EQ(q.singleValue().toInt(), 0) << "lots below zero";
    q.setSql("SELECT COUNT(*) FROM SAIDA2 WHERE VERSAO = 'DISPENSASAIDA' AND TRIM(COALESCE(LOTE, '')) = ''");
    EXPECT_EQ(q.singleValue().toInt(), 0) << "the served request took its lots";
    tr.rollback();
}

} // namespace
