#include "ScratchDatabase.h"

#include "data/Query.h"
#include "data/StatementCache.h"

namespace {

// Commands that come and go with the same text within a unit of work, as the rules of a
// document run them for each line: the statement one of them prepared serves the next.
class StatementCacheTest : public ScratchDatabase {
protected:
    void SetUp() override
    {
        ScratchDatabase::SetUp();
        ddl("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20), N NUMERIC(18,4))");
        for (int i = 1; i <= 5; ++i)
            ddl(QStringLiteral("INSERT INTO T (ID, V, N) VALUES (%1, 'v%1', %1.5)").arg(i));
        transaction().holdCommits();
    }
    // Commits for real and goes on in a new unit of work.
    void confirma(Transaction &tr)
    {
        tr.releaseCommits();
        tr.commit();
        tr.holdCommits();
    }
    StatementCache &cache() { return db.statementCache(); }

    QList<int> ids(const QString &sql, const QVariant &desde)
    {
        Query q(transaction());
        q.setSql(sql);
        q.setParam("X", desde);
        QList<int> out;
        for (q.open(); !q.eof(); q.next())
            out << q.field(0).asInteger();
        return out;
    }

    static inline const QString Acima = QStringLiteral("SELECT ID FROM T WHERE ID > :X ORDER BY ID");
};

TEST_F(StatementCacheTest, ACommandOfTheSameTextReusesTheStatementWithItsOwnValues)
{
    // Each call binds its own values, NULL included, and reads only its own rows: nothing of the
    // previous call's parameters or row survives in the reused statement.
    struct Caso {
        QVariant desde;
        QList<int> esperado;
    };
    const Caso casos[] = {{3, {4, 5}}, {QVariant(), {}}, {0, {1, 2, 3, 4, 5}}, {5, {}}, {4, {5}}};
    for (const Caso &c : casos) {
        EXPECT_EQ(ids(Acima, c.desde), c.esperado) << c.desde.toString().toStdString();
        EXPECT_EQ(cache().size(), 1u);
    }

    // Writes with RETURNING and singleton reads, the shapes the rules use most.
    for (int i = 6; i <= 8; ++i) {
        Query ins(transaction());
        ins.setSql("INSERT INTO T (ID, V) VALUES (:ID, :V) RETURNING ID, V");
        ins.setParam("ID", i);
        ins.setParam("V", QStringLiteral("novo %1").arg(i));
        EXPECT_EQ(ins.exec(), 1);
        EXPECT_EQ(ins.fieldByName("ID").asInteger(), i);
        EXPECT_EQ(ins.fieldByName("V").asString(), QStringLiteral("novo %1").arg(i));
        Query um(transaction());
        um.setSql("SELECT N FROM T WHERE ID = :ID");
        um.setParam("ID", i - 5);
        EXPECT_EQ(um.singleValue().value<Decimal>(), *Decimal::parse(QStringLiteral("%1.5").arg(i - 5)));
    }
    EXPECT_EQ(cache().size(), 3u);
}

TEST_F(StatementCacheTest, TwoLiveCommandsOfOneTextNeverShareAStatement)
{
    // The inner command runs the outer one's text while the outer cursor is still being read.
    Query fora(transaction());
    fora.setSql(Acima);
    fora.setParam("X", 0);
    QList<QPair<int, QList<int>>> visto;
    for (fora.open(); !fora.eof(); fora.next())
        visto << qMakePair(fora.field(0).asInteger(), ids(Acima, fora.field(0).asInteger()));
    ASSERT_EQ(visto.size(), 5);
    for (const auto &[id, acima] : visto) {
        QList<int> esperado;
        for (int i = id + 1; i <= 5; ++i)
            esperado << i;
        EXPECT_EQ(acima, esperado) << id;
    }
    // The inner statement went back to the cache; a third command while the outer one lives
    // takes that one, and the outer one keeps its own.
    EXPECT_EQ(cache().size(), 1u);
    Query terceira(transaction());
    terceira.setSql(Acima);
    terceira.setParam("X", 4);
    terceira.open();
    EXPECT_EQ(cache().size(), 0u);
    fora.open();
    EXPECT_EQ(fora.field(0).asInteger(), 1);
    EXPECT_EQ(terceira.field(0).asInteger(), 5);
}

TEST_F(StatementCacheTest, AStatementLeftMidCursorStartsAfreshForTheNextCommand)
{
    {
        Query q(transaction());
        q.setSql(Acima);
        q.setParam("X", 0);
        q.open();
        q.next();
        EXPECT_EQ(q.field(0).asInteger(), 2);
    }
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(ids(Acima, 0), QList<int>({1, 2, 3, 4, 5}));

    // The cursor of the transaction that ended under it, likewise.
    {
        Query q(transaction());
        q.setSql(Acima);
        q.setParam("X", 2);
        q.open();
        transaction().rollback();
    }
    EXPECT_EQ(ids(Acima, 2), QList<int>({3, 4, 5}));
}

TEST_F(StatementCacheTest, AStatementServesLaterTransactions)
{
    Transaction outra(db);
    outra.holdCommits();
    {
        Query ins(transaction());
        ins.setSql("UPDATE T SET V = :V WHERE ID = :ID");
        ins.setParam("V", QStringLiteral("primeira"));
        ins.setParam("ID", 1);
        ins.exec();
    }
    confirma(transaction());
    {
        Query ins(outra);
        ins.setSql("UPDATE T SET V = :V WHERE ID = :ID");
        ins.setParam("V", QStringLiteral("segunda"));
        ins.setParam("ID", 2);
        EXPECT_EQ(ins.exec(), 1);
        EXPECT_EQ(cache().size(), 0u);
    }
    outra.rollback();
    Query q(transaction());
    q.setSql("SELECT V FROM T WHERE ID IN (1, 2) ORDER BY ID");
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("primeira"));
    q.next();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("v2"));

    // Another attachment to the same file keeps statements of its own.
    Database segundo;
    segundo.setPath(db.path());
    Transaction t2(segundo);
    t2.holdCommits();
    {
        Query s(t2);
        s.setSql(Acima);
        s.setParam("X", 3);
        s.open();
        EXPECT_EQ(s.field(0).asInteger(), 4);
    }
    EXPECT_EQ(segundo.statementCache().size(), 1u);
    EXPECT_EQ(ids(Acima, 3), QList<int>({4, 5}));
}

TEST_F(StatementCacheTest, AStatementTheEngineRefusedIsNotHandedOn)
{
    const QString sql = QStringLiteral("INSERT INTO T (ID, V) VALUES (:ID, :V)");
    auto insere = [&](int id, const QString &v) {
        Query q(transaction());
        q.setSql(sql);
        q.setParam("ID", id);
        q.setParam("V", v);
        return q.exec();
    };
    EXPECT_THROW(insere(1, QStringLiteral("duplicado")), DbError);
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_EQ(insere(9, QStringLiteral("nove")), 1);
    EXPECT_EQ(cache().size(), 1u);
    // Refused before the engine saw it (too long for the column): the statement stays good.
    EXPECT_THROW(insere(10, QString(21, u'x')), DbError);
    EXPECT_EQ(insere(10, QStringLiteral("dez")), 1);

    // A text the engine cannot prepare leaves nothing behind, and the right text still runs.
    {
        Query q(transaction());
        q.setSql("SELECT ID FROM NAO_EXISTE WHERE ID > :X");
        q.setParam("X", 1);
        EXPECT_THROW(q.open(), DbError);
        q.setSql(Acima);
        q.setParam("X", 8);
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 9);
    }
    Query conta(transaction());
    conta.setSql("SELECT COUNT(*) FROM T WHERE ID IN (9, 10)");
    EXPECT_EQ(conta.singleValue().toInt(), 2);
}

TEST_F(StatementCacheTest, SchemaChangesBetweenStatementsSeeNoStaleStatement)
{
    const QString todas = QStringLiteral("SELECT * FROM T WHERE ID > :X");
    EXPECT_EQ(ids(todas, 4), QList<int>({5}));
    confirma(transaction());
    ASSERT_EQ(cache().size(), 1u);

    // A table an idle statement reads can be dropped and made again with other columns; the
    // same text then reads the new ones.
    ddl("DROP TABLE T");
    EXPECT_EQ(cache().size(), 0u);
    ddl("CREATE TABLE T (ID VARCHAR(10) NOT NULL, OUTRA INTEGER)");
    ddl("INSERT INTO T VALUES ('7', 70)");
    {
        Query q(transaction());
        q.setSql(todas);
        q.setParam("X", QStringLiteral("1"));
        q.open();
        ASSERT_EQ(q.fieldCount(), 2);
        EXPECT_EQ(q.field(0).dataType(), FieldType::String);
        EXPECT_EQ(q.fieldByName("OUTRA").asInteger(), 70);
    }
    confirma(transaction());

    // Schema statements run as commands do the same.
    {
        Query drop(transaction());
        drop.setSql("DROP TABLE T");
        drop.exec();
    }
    confirma(transaction());
    EXPECT_EQ(cache().size(), 0u);
    Query q(transaction());
    q.setSql("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T'");
    EXPECT_EQ(q.singleValue().toInt(), 0);
}

TEST_F(StatementCacheTest, ClosingTheDatabaseFreesTheStatements)
{
    EXPECT_EQ(ids(Acima, 2), QList<int>({3, 4, 5}));
    ASSERT_EQ(cache().size(), 1u);
    Query viva(transaction());
    viva.setSql(Acima);
    viva.setParam("X", 3);
    viva.open();

    db.disconnect();
    EXPECT_EQ(cache().size(), 0u);
    // The live command's statement died with the attachment: it prepares again on the new one.
    viva.open();
    EXPECT_EQ(viva.field(0).asInteger(), 4);
    EXPECT_EQ(ids(Acima, 4), QList<int>({5}));
    EXPECT_EQ(cache().size(), 1u);

    // A database destroyed with idle statements in its cache, and with a command still open.
    auto outro = std::make_unique<Database>();
    outro->setPath(db.path());
    auto t = std::make_unique<Transaction>(*outro);
    t->holdCommits();
    Query sobra(*t);
    sobra.setSql(Acima);
    sobra.setParam("X", 0);
    sobra.open();
    {
        Query q(*t);
        q.setSql("SELECT V FROM T WHERE ID = :X");
        q.setParam("X", 1);
        EXPECT_EQ(q.singleValue().toString(), QStringLiteral("v1"));
    }
    EXPECT_EQ(outro->statementCache().size(), 1u);
    outro.reset();
    EXPECT_THROW(sobra.open(), DataError);
}

TEST_F(StatementCacheTest, TheOldestIdleStatementGoesBeyondTheCapacity)
{
    cache().setCapacity(2);
    for (int i = 1; i <= 3; ++i) {
        Query q(transaction());
        q.setSql(QStringLiteral("SELECT V FROM T WHERE ID = %1").arg(i));
        EXPECT_EQ(q.singleValue().toString(), QStringLiteral("v%1").arg(i));
    }
    EXPECT_EQ(cache().size(), 2u);
    EXPECT_FALSE(cache().take("SELECT V FROM T WHERE ID = 1", "SELECT V FROM T WHERE ID = 1"));
    EXPECT_TRUE(cache().take("SELECT V FROM T WHERE ID = 3", "SELECT V FROM T WHERE ID = 3"));

    // With no room at all, nothing is kept.
    cache().setCapacity(0);
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_EQ(ids(Acima, 4), QList<int>({5}));
    EXPECT_EQ(cache().size(), 0u);
}

TEST_F(StatementCacheTest, ACommandWhoseTextChangesHandsTheOldStatementOn)
{
    Query q(transaction());
    q.setSql(Acima);
    q.setParam("X", 1);
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    q.setSql("SELECT V FROM T WHERE ID = :X");
    q.setParam("X", 1);
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("v1"));
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(ids(Acima, 3), QList<int>({4, 5}));

    // Another transaction of the same database: the statement comes back to the same command.
    Transaction outra(db);
    outra.holdCommits();
    q.setTransaction(outra);
    q.setParam("X", 2);
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("v2"));
    EXPECT_EQ(cache().size(), 1u);
}

TEST_F(StatementCacheTest, OutsideAUnitOfWorkNothingIsKept)
{
    // A statement compiles the triggers of its moment: kept past the unit of work, it would miss
    // a trigger that another attachment made in between.
    EXPECT_EQ(ids(Acima, 3), QList<int>({4, 5}));
    ASSERT_EQ(cache().size(), 1u);
    transaction().releaseCommits();
    transaction().commit();
    EXPECT_EQ(ids(Acima, 3), QList<int>({4, 5}));
    EXPECT_EQ(cache().size(), 0u);

    Database outro;
    outro.setPath(db.path());
    {
        Query ins(transaction());
        ins.setSql("INSERT INTO T (ID, V) VALUES (:ID, 'x')");
        ins.setParam("ID", 20);
        ins.exec();
    }
    transaction().commit();
    outro.executeImmediate("CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN NEW.V = 'gatilho'; END");
    {
        Query ins(transaction());
        ins.setSql("INSERT INTO T (ID, V) VALUES (:ID, 'x')");
        ins.setParam("ID", 21);
        ins.exec();
    }
    Query v(transaction());
    v.setSql("SELECT V FROM T WHERE ID = 21");
    EXPECT_EQ(v.singleValue().toString(), QStringLiteral("gatilho"));
}

} // namespace
