/*
 * Runs Query against a scratch Firebird database, from binding parameters to reading fields and
 * reporting errors. Each test sets the SQL first, then binds values by name, since the parameter
 * names come from the SQL text, and then calls exec(), open() or singleValue(). Most queries share
 * the fixture's transaction, while the conflict and reconnect tests make their own Database
 * objects. Refused values and statements surface as DataError or DbError, and the tests check
 * codes and categories as well as the throw.
 */
#include "ScratchDatabase.h"

#include "data/Query.h"

namespace {

// Creates table T with one column for each kind of value, and a trigger that numbers its rows.
class QueryTest : public ScratchDatabase {
protected:
    void SetUp() override
    {
        ScratchDatabase::SetUp();
        ddl("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT, "
            "N NUMERIC(18,4), N2 NUMERIC(9,2), F DOUBLE PRECISION, R FLOAT, C CHAR(5), V VARCHAR(60), "
            "D DATE, TM TIME, TS TIMESTAMP, BL BOOLEAN, MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY)");
        ddl("CREATE GENERATOR GEN_T");
        // The trigger sets ID without looking at it, so any ID given in an INSERT is replaced by
        // the next generator number. In a new database the first row gets 1.
        ddl("CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN NEW.ID = GEN_ID(GEN_T, 1); END");
    }
};

TEST_F(QueryTest, EveryTypeRoundTrips)
{
    Transaction &tr = transaction();
    Query ins(tr);
    ins.setSql("INSERT INTO T (S, I, B, N, N2, F, R, C, V, D, TM, TS, BL, MEMO, BIN)\n"
               "VALUES (:S, :I, :B, :N, :N2, :F, :R, :C, :V, :D, :TM, :TS, :BL, :MEMO, :BIN) RETURNING ID");
    // Over ten megabytes, more than one blob segment can hold, so the data must travel in many
    // pieces. The extra 7 bytes make the last piece a short one.
    QByteArray bin(10 * 1024 * 1024 + 7, '\0');
    // The pattern repeats every 251 bytes, which does not line up with power-of-two buffer sizes,
    // so a lost or swapped piece would show in the comparison.
    for (qsizetype i = 0; i < bin.size(); ++i)
        bin[i] = char(i * 31 % 251);
    const QString text = QStringLiteral("Ação, coração, pão — água");
    ins.setParam("S", -32768);
    ins.setParam("I", 2147483647);
    ins.setParam("B", qlonglong(-9223372036854775807LL));
    // The largest raw value, 922337203685477.5807, fills the 64-bit storage of a NUMERIC(18,4)
    // column. Passing through a double would lose its last digits.
    ins.setParam("N", QVariant::fromValue(Decimal::fromRaw(INT64_MAX)));
    ins.setParam("N2", QStringLiteral("1.234,56"));
    ins.setParam("F", 1.0 / 3);
    // 2.5 is exact in a 32-bit FLOAT, so it can be compared after the round trip; a value such as
    // 0.1 could not.
    ins.setParam("R", 2.5);
    // The column is CHAR(5), which the database pads with spaces; the read below expects the text
    // without them.
    ins.setParam("C", QStringLiteral("SÃO"));
    ins.setParam("V", text);
    ins.setParam("D", QStringLiteral("05/02/2024"));
    ins.setParam("TM", QTime(23, 59, 58, 123));
    ins.setParam("TS", QStringLiteral("29/02/2024 13:45:10"));
    ins.setParam("BL", true);
    ins.setParam("MEMO", text.repeated(1000));
    ins.setParam("BIN", bin);
    ins.exec();
    // The row from RETURNING stays readable on the same Query after exec().
    const int id = ins.fieldByName("ID").asInteger();
    EXPECT_EQ(id, 1);

    Query nulls(tr);
    // S is never given a value, and an unset parameter goes in as NULL. The other columns are left
    // out and are null too.
    nulls.setSql("INSERT INTO T (S) VALUES (:S)");
    nulls.exec();

    Query q(tr);
    q.setSql("SELECT * FROM T ORDER BY ID");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("S").asInteger(), -32768);
    EXPECT_EQ(q.fieldByName("I").asInteger(), 2147483647);
    EXPECT_EQ(q.fieldByName("B").asLargeInt(), -9223372036854775807LL);
    EXPECT_EQ(q.fieldByName("N").asDecimal(), Decimal::fromRaw(INT64_MAX));
    EXPECT_EQ(q.fieldByName("N").dataType(), FieldType::Numeric);
    EXPECT_EQ(q.fieldByName("N2").asDecimal(), *Decimal::parse(u"1234.56"));
    EXPECT_DOUBLE_EQ(q.fieldByName("F").asFloat(), 1.0 / 3);
    EXPECT_DOUBLE_EQ(q.fieldByName("R").asFloat(), 2.5);
    EXPECT_EQ(q.fieldByName("C").asString(), QStringLiteral("SÃO"));
    EXPECT_EQ(q.fieldByName("V").asString(), text);
    EXPECT_EQ(q.fieldByName("D").asDate(), QDate(2024, 2, 5));
    EXPECT_EQ(q.fieldByName("TM").asTime(), QTime(23, 59, 58, 123));
    EXPECT_EQ(q.fieldByName("TS").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_TRUE(q.fieldByName("BL").asBoolean());
    EXPECT_EQ(q.fieldByName("MEMO").asString(), text.repeated(1000));
    EXPECT_EQ(q.fieldByName("BIN").asBytes(), bin);
    q.next();
    ASSERT_FALSE(q.eof());
    for (const char *col : {"S", "I", "B", "N", "F", "C", "V", "D", "TM", "TS", "BL", "MEMO", "BIN"}) {
        EXPECT_TRUE(q.fieldByName(col).isNull()) << col;
    }
    // Reading a null does not throw: it gives a zero Decimal and an empty string, so only isNull()
    // tells null from zero.
    EXPECT_EQ(q.fieldByName("N").asDecimal(), Decimal());
    EXPECT_EQ(q.fieldByName("V").asString(), QString());
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_F(QueryTest, NumericExtremesAndOverflow)
{
    Query ins(transaction());
    ins.setSql("INSERT INTO T (N, N2, S) VALUES (:N, :N2, :S)");
    ins.setParam("N", QVariant::fromValue(Decimal::fromRaw(INT64_MIN)));
    // -9999999,99 is -999999999 in hundredths, nine digits, the most that NUMERIC(9,2) declares.
    ins.setParam("N2", QStringLiteral("-9999999,99"));
    ins.setParam("S", 1);
    ins.exec();
    Query q(transaction());
    q.setSql("SELECT N, N2 FROM T");
    q.open();
    EXPECT_EQ(q.field(0).asDecimal(), Decimal::fromRaw(INT64_MIN));
    EXPECT_EQ(q.field(1).asDecimal().toString(), QStringLiteral("-9999999.99"));

    // Only S changes; the other two parameters keep their values from the first exec(). A SMALLINT
    // ends at 32767.
    ins.setParam("S", 40000);
    try {
        ins.exec();
        FAIL() << "a SMALLINT of 40000 was accepted";
    } catch (const DbError &e) {
        // The over-long text in ErrorsCarryTheStatusVector carries the same code, so the code
        // alone does not tell the two failures apart.
        EXPECT_EQ(e.code(), 335544321);
    }
}

// A NUMERIC(18,6) column keeps six decimals both ways; a NUMERIC(18,4) column and an
// expression over the six-decimal one keep four, as they always have.
TEST_F(QueryTest, SixDecimalColumnsKeepTheirScale)
{
    ddl("CREATE TABLE PRECO (ID INTEGER NOT NULL PRIMARY KEY, P6 NUMERIC(18,6), P4 NUMERIC(18,4))");
    // Each value is written to both columns, and p6 and p4 are the texts expected back. In the
    // half case 0.12345 goes to 0.1234 in P4, because the 4 is even.
    const struct {
        const char *caso;
        QVariant valor;
        const char *p6, *p4;
    } casos[] = {
        {"text with seven decimals", QStringLiteral("1,2345675"), "1.234568", "1.2346"},
        {"ten decimals with a point", QStringLiteral("0.1234567891"), "0.123457", "0.1235"},
        {"six-decimal value", QVariant::fromValue(*Decimal::parse(u"2.000001", Decimal::MaxScale)), "2.000001", "2"},
        {"half at the fifth decimal to even", QVariant::fromValue(*Decimal::parse(u"0.123450", Decimal::MaxScale)),
         "0.12345", "0.1234"},
        {"double", 3.141593, "3.141593", "3.1416"},
        {"negative", QStringLiteral("-7,000005"), "-7.000005", "-7"},
        {"largest of six decimals", QStringLiteral("9223372036854,775807"), "9223372036854.775807", "9223372036854.7758"},
    };
    int id = 0;
    for (const auto &c : casos) {
        Query ins(transaction());
        // One parameter feeds two columns of different scale, so it has to be rounded for each
        // column separately.
        ins.setSql("INSERT INTO PRECO (ID, P6, P4) VALUES (:ID, :P, :P)");
        ins.setParam("ID", ++id);
        ins.setParam("P", c.valor);
        ins.exec();
        Query q(transaction());
        q.setSql("SELECT P6, P4, P6 * 1 AS EXPRESSAO FROM PRECO WHERE ID = :ID");
        q.setParam("ID", id);
        q.open();
        EXPECT_EQ(q.field(0).asDecimal().toString(), QString::fromLatin1(c.p6)) << c.caso;
        EXPECT_EQ(q.field(1).asDecimal().toString(), QString::fromLatin1(c.p4)) << c.caso;
        // The expression is expected at four decimals, rounded half to even from the stored P6:
        // 1.234568 gives 1.2346, and 0.12345 gives 0.1234.
        EXPECT_EQ(q.field(2).asDecimal(), q.field(0).asDecimal().rounded(4, Decimal::Rounding::HalfEven)) << c.caso;
    }
    Query big(transaction());
    // P4 is left out because it could hold this number; the refusal can then come only from the
    // six-decimal column.
    big.setSql("INSERT INTO PRECO (ID, P6) VALUES (99, :P)");
    big.setParam("P", QStringLiteral("9223372036855"));
    EXPECT_THROW(big.exec(), DataError) << "13 whole digits do not fit six decimals";
}

TEST_F(QueryTest, DateTextIsDayFirstAndRepeatedNamesBindOnce)
{
    Query ins(transaction());
    // D appears twice but counts as one parameter, hence the count of 2 with V. The one value
    // fills both a DATE and a TIMESTAMP column.
    ins.setSql("INSERT INTO T (D, TS, V) VALUES (:D, :D, :V)");
    // Day first: this is 12 November, not 11 December. The query below looks it up with a QDate to
    // confirm the stored day.
    ins.setParam("D", QStringLiteral("12/11/2026"));
    ins.setParam("V", QStringLiteral("x"));
    EXPECT_EQ(ins.params().count(), 2);
    ins.exec();
    Query q(transaction());
    q.setSql("SELECT D, TS FROM T WHERE D = :D");
    q.setParam("D", QDate(2026, 11, 12));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asDate(), QDate(2026, 11, 12));
    // A date without a time becomes midnight in the TIMESTAMP column.
    EXPECT_EQ(q.field(1).asDateTime(), QDateTime(QDate(2026, 11, 12), QTime(0, 0)));

    // The impossible date is accepted by setParam() and refused only when open() converts it for
    // the column.
    q.setParam("D", QStringLiteral("31/02/2026"));
    EXPECT_THROW(q.open(), DataError);
}

TEST_F(QueryTest, SqlLinesCanBeReplaced)
{
    Query ins(transaction());
    ins.setSql("INSERT INTO T (I) VALUES (:I)");
    for (int i = 1; i <= 5; ++i) {
        ins.setParam("I", i * 10);
        ins.exec();
    }
    Query q(transaction());
    q.sql() << "SELECT SUM(I) FROM T" << "WHERE I > :MIN";
    q.setParam("MIN", 20);
    EXPECT_EQ(q.singleValue().toLongLong(), 120);
    // Replacing the line also replaces the parameters: MAX now exists and MIN is gone, so setting
    // MIN throws below. The rows under 30 give 10 + 20 = 30.
    q.sql()[1] = "WHERE I < :MAX";
    q.setParam("MAX", 30);
    EXPECT_EQ(q.singleValue().toLongLong(), 30);
    EXPECT_THROW(q.setParam("MIN", 1), DataError);

    Query upd(transaction());
    upd.setSql("UPDATE T SET I = I + 1 WHERE I >= :I");
    upd.setParam("I", 30);
    // exec() returns the number of rows changed, here those holding 30, 40 and 50.
    EXPECT_EQ(upd.exec(), 3);
}

TEST_F(QueryTest, ReturningGivesTheKeyTheTriggerAssigned)
{
    // Another writer takes the expected number first: the insert must report the real key.
    Query gen(transaction());
    // A step of 0 reads the generator without advancing it, so adding 1 predicts the next key.
    gen.setSql("SELECT GEN_ID(GEN_T, 0) + 1 FROM RDB$DATABASE");
    const qlonglong expected = gen.singleValue().toLongLong();
    db.executeImmediate("INSERT INTO T (V) VALUES ('other')");
    Query ins(transaction());
    // The ID sent here is overwritten by the trigger. The other row has already used the expected
    // number, so RETURNING must give expected + 1.
    ins.setSql("INSERT INTO T (ID, V) VALUES (:ID, :V) RETURNING ID");
    ins.setParam("ID", expected);
    ins.setParam("V", QStringLiteral("mine"));
    ins.exec();
    EXPECT_EQ(ins.fieldByName("ID").asLargeInt(), expected + 1);
}

TEST_F(QueryTest, ErrorsCarryTheStatusVector)
{
    Query q(transaction());
    q.setSql("SELECT * FROM NAO_EXISTE");
    try {
        q.open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), 335544569);
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_EQ(e.category(), DbError::Category::MissingObject);
        QStringList lines = e.message().split(QStringLiteral("\r\n"));
        // An assertion that stops the test, because the next lines index up to lines[3].
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[2], QStringLiteral("Table unknown"));
        EXPECT_EQ(lines[3], QStringLiteral("NAO_EXISTE"));
        EXPECT_EQ(e.sql(), QStringLiteral("SELECT * FROM NAO_EXISTE"));
    }
    // The row gets ID 1 from the trigger, as the first number of the generator, which agrees with
    // the 1 written here.
    Query ins(transaction());
    ins.setSql("INSERT INTO T (ID) VALUES (1)");
    ins.exec();
    // With the trigger active the second insert would be given a new number and no duplicate could
    // arise.
    ddl("ALTER TRIGGER T_BI INACTIVE");
    transaction().commit();
    Query dup(transaction());
    dup.setSql("INSERT INTO T (ID) VALUES (1)");
    try {
        dup.exec();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), 335544665);
        EXPECT_EQ(e.category(), DbError::Category::UniqueViolation);
    }
    Query longText(transaction());
    // ID 2 is free, so the only thing wrong with this row is six characters in a CHAR(5).
    longText.setSql("INSERT INTO T (ID, C) VALUES (2, :C)");
    longText.setParam("C", QStringLiteral("ABCDEF"));
    try {
        longText.exec();
        FAIL();
    } catch (const DbError &e) {
        // Firebird 3 wraps it in a DSQL error: the truncation code follows.
        EXPECT_TRUE(e.hasCode(335544321)) << e.message().toStdString();
        EXPECT_EQ(e.category(), DbError::Category::Truncation);
    }
}

TEST_F(QueryTest, NoWaitConflictRaisesAtOnce)
{
    db.executeImmediate("INSERT INTO T (I) VALUES (1)");
    // A second Database object on the same file gives the second writer its own connection and
    // transaction.
    Database other;
    other.setPath(db.path());
    Transaction tr1(db);
    Transaction tr2(other);
    Query a(tr1);
    a.setSql("UPDATE T SET I = 2");
    // The update stays uncommitted, so tr1 still holds the row when b tries to change it.
    a.exec();
    Query b(tr2);
    b.setSql("UPDATE T SET I = 3");
    try {
        // This must fail at once. Both writers run in one thread and tr1 commits only further
        // down, so a transaction that waited for the lock would never get past this line.
        b.exec();
        FAIL() << "second writer was not refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isLockConflict());
        EXPECT_TRUE(e.hasCode(335544451) || e.hasCode(335544345));
        EXPECT_TRUE(e.message().contains(QStringLiteral("number is "))) << e.message().toStdString();
    }
    tr1.commit();
    tr2.rollback();
}

TEST_F(QueryTest, CommitRetainingKeepsTheCursor)
{
    for (int i = 0; i < 3; ++i)
        db.executeImmediate(QStringLiteral("INSERT INTO T (I) VALUES (%1)").arg(i));
    Query q(transaction());
    q.setSql("SELECT I FROM T ORDER BY I");
    q.open();
    Query upd(transaction());
    upd.setSql("UPDATE T SET V = 'x' WHERE I = 0");
    upd.exec();
    // A plain commit would close the cursor of q. The retaining form keeps it open, so the next
    // two reads go on to rows 1 and 2.
    transaction().commitRetaining();
    q.next();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 1);
    q.next();
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

TEST_F(QueryTest, LazyConnectAndHooks)
{
    Database lazy;
    lazy.setPath(db.path());
    int connects = 0, disconnects = 0;
    lazy.setAfterConnect([&](Database &) { ++connects; });
    lazy.setAfterDisconnect([&](Database &) { ++disconnects; });
    // Setting the path does not connect; the first query that runs does.
    EXPECT_FALSE(lazy.connected());
    {
        Transaction t(lazy);
        Query q(t);
        q.setSql("SELECT COUNT(*) FROM T");
        EXPECT_EQ(q.singleValue().toLongLong(), 0);
        EXPECT_TRUE(lazy.connected());
        // Disconnecting under a live transaction ends it, but the Transaction and Query objects
        // remain usable.
        lazy.disconnect();
        EXPECT_FALSE(t.active());
        EXPECT_EQ(q.singleValue().toLongLong(), 0); // reconnects and prepares again
    }
    lazy.disconnect();
    // One connection for the first singleValue() and one for the second, each closed by an
    // explicit disconnect().
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(disconnects, 2);
}

} // namespace
