/*
 * Runs SQL texts through the named-parameter parser and compares both the rewritten text and the
 * names it collected.
 */
#include "data/SqlText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *sql;
    const char *expected;
    // Names in order of appearance, comma-joined, with case and repeats kept: "X,OLD_K,X" stands
    // for three markers.
    const char *markers;
};

TEST(SqlText, NamedParametersBecomeMarkers)
{
    // Colons in literals, quoted identifiers, comments and array bounds such as A[1:2] are no
    // parameters.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b", "SELECT * FROM T WHERE A = ? AND B = ?", "A,b"},
        {"UPDATE T SET X = :X WHERE K = :OLD_K AND X <> :X", "UPDATE T SET X = ? WHERE K = ? AND X <> ?", "X,OLD_K,X"},
        {"SELECT ':A' FROM T WHERE N = :N", "SELECT ':A' FROM T WHERE N = ?", "N"},
        {"SELECT 'it''s :no' FROM T", "SELECT 'it''s :no' FROM T", ""},
        {"SELECT \"A:B\" FROM T -- :c\nWHERE X=:X /* :d */", "SELECT \"A:B\" FROM T -- :c\nWHERE X=? /* :d */", "X"},
        {"SELECT CAST('12:30' AS TIME), A[1:2] FROM T", "SELECT CAST('12:30' AS TIME), A[1:2] FROM T", ""},
        {"WHERE D = :\"Data Inicial\"", "WHERE D = ?", "Data Inicial"},
        {"WHERE C = :CÓDIGO", "WHERE C = ?", "CÓDIGO"},
    };
    for (const Case &c : cases) {
        ParsedSql p = parseNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(p.markers.join(u','), QString::fromUtf8(c.markers)) << c.sql;
    }
}

TEST(SqlText, ParamCheckOffKeepsText)
{
    // Here :X is the block's own variable, so a marker in its place would break the statement.
    QString block = QStringLiteral("EXECUTE BLOCK AS DECLARE X INT; BEGIN SELECT 1 FROM RDB$DATABASE INTO :X; END");
    ParsedSql p = parseNamedParams(block, false);
    EXPECT_EQ(p.sql, block);
    EXPECT_TRUE(p.markers.isEmpty());
}

} // namespace
