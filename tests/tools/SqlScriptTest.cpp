/*
 * Checks how SqlScript cuts a script into statements, how it classes each one, and what line it
 * reports when something is left open. The split cases are a parameter table compared as whole
 * lists, so text, line, kind, number and order of the statements count together. The two PrintTo
 * functions only shape what a failing comparison prints.
 */
#include "SqlScript.h"

#include <gtest/gtest.h>

#include <ostream>

using Kind = SqlStatement::Kind;

// googletest finds this by argument-dependent lookup, so it has to stand in the namespace of
// SqlStatement; inside the unnamed namespace below it would not be found and failures would print
// raw bytes or the like.
void PrintTo(const SqlStatement &s, std::ostream *out)
{
    *out << "{line " << s.line << ", kind " << int(s.kind) << ", \"" << s.sql.toStdString() << "\"}";
}

namespace {

struct SplitCase {
    const char *name;
    const char *text;
    std::vector<SqlStatement> expected;
};

void PrintTo(const SplitCase &c, std::ostream *out)
{
    *out << c.name;
}

// Takes the line first so that the tables read in script order; the fields of SqlStatement are
// filled in another order, text before line.
SqlStatement st(int line, const char *sql, Kind kind)
{
    return {QString::fromUtf8(sql), line, kind};
}

class SqlScriptSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(SqlScriptSplit, splitsIntoStatements)
{
    EXPECT_EQ(SqlScript::split(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

const SplitCase splitCases[] = {
    {"plain",
     "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n",
     {st(1, "CREATE TABLE A (X INTEGER)", Kind::Definition), st(2, "INSERT INTO A VALUES (1)", Kind::Data)}},
    {"lastStatementWithoutTerminator",
     "DELETE FROM A;\n\n  UPDATE A SET X = 2  \n",
     {st(1, "DELETE FROM A", Kind::Data), st(3, "UPDATE A SET X = 2", Kind::Data)}},
    {"emptyStatementsAndBlankText", ";;\n  ;\n\n", {}},
    {"setTermAroundProcedure",
     "SET TERM ^ ;\n"
     "CREATE PROCEDURE P AS\n"
     "BEGIN\n"
     "  X = 1;\n"
     "END^\n"
     "SET TERM ; ^\n"
     "INSERT INTO A VALUES (1);",
     {st(2, "CREATE PROCEDURE P AS\nBEGIN\n  X = 1;\nEND", Kind::Definition),
      st(7, "INSERT INTO A VALUES (1)", Kind::Data)}},
    {"setTermLowerCaseWithLongTerminator",
     "set term !! ;\nEXECUTE BLOCK AS BEGIN END !!\nset  term ;!!\nCOMMIT;",
     {st(2, "EXECUTE BLOCK AS BEGIN END", Kind::Data), st(4, "COMMIT", Kind::Commit)}},
    {"commentsBetweenStatementsAreDropped",
     "-- first; not a statement\n"
     "CREATE TABLE A (X INTEGER); /* a; b\n"
     "   c */ INSERT INTO A VALUES (1);\n"
     "-- trailing comment; with 'quote",
     {st(2, "CREATE TABLE A (X INTEGER)", Kind::Definition), st(3, "INSERT INTO A VALUES (1)", Kind::Data)}},
    {"commentsInsideAStatementAreKept",
     "CREATE TABLE A ( -- key; 'x\n  X INTEGER /* ; */);",
     {st(1, "CREATE TABLE A ( -- key; 'x\n  X INTEGER /* ; */)", Kind::Definition)}},
    {"terminatorInsideLiterals",
     "INSERT INTO A VALUES ('a;b', 'it''s; ok', '--', '/*');\nDELETE FROM A;",
     {st(1, "INSERT INTO A VALUES ('a;b', 'it''s; ok', '--', '/*')", Kind::Data), st(2, "DELETE FROM A", Kind::Data)}},
    {"terminatorInsideQuotedIdentifiers",
     "CREATE TABLE \"A;B\" (\"x\"\";y\" INTEGER);",
     {st(1, "CREATE TABLE \"A;B\" (\"x\"\";y\" INTEGER)", Kind::Definition)}},
    {"multiLineLiteralCountsItsLines",
     "INSERT INTO A VALUES ('one\ntwo;\nthree');\nDELETE FROM A;",
     {st(1, "INSERT INTO A VALUES ('one\ntwo;\nthree')", Kind::Data), st(4, "DELETE FROM A", Kind::Data)}},
    {"alternativeQuoteLiteral",
     "INSERT INTO A VALUES (q'{it's; here}'); INSERT INTO A VALUES (Q'#a;#');",
     {st(1, "INSERT INTO A VALUES (q'{it's; here}')", Kind::Data), st(1, "INSERT INTO A VALUES (Q'#a;#')", Kind::Data)}},
    {"identifierEndingInQIsNotALiteral",
     "UPDATE A SET Q = 'x;y' WHERE SEQ='z';",
     {st(1, "UPDATE A SET Q = 'x;y' WHERE SEQ='z'", Kind::Data)}},
    {"windowsLineEnds",
     "DELETE FROM A;\r\nDELETE FROM B;\r\n",
     {st(1, "DELETE FROM A", Kind::Data), st(2, "DELETE FROM B", Kind::Data)}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SqlScriptSplit, testing::ValuesIn(splitCases),
                         [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

TEST(SqlScript, classifiesStatements)
{
    // The first word does not settle the kind: SET GENERATOR changes the database and is a
    // Definition, while SET NAMES is a ClientSetting.
    const struct {
        const char *sql;
        Kind kind;
    } cases[] = {
        {"CREATE TABLE A (X INTEGER)", Kind::Definition},
        {"create or alter procedure P as begin end", Kind::Definition},
        {"RECREATE VIEW V AS SELECT 1 FROM RDB$DATABASE", Kind::Definition},
        {"GRANT ALL ON A TO PUBLIC", Kind::Definition},
        {"SET GENERATOR GEN_A TO 10", Kind::Definition},
        {"SET STATISTICS INDEX IX_A", Kind::Definition},
        {"insert into A values (1)", Kind::Data},
        {"UPDATE OR INSERT INTO A (X) VALUES (1) MATCHING (X)", Kind::Data},
        {"MERGE INTO A USING B ON A.X = B.X WHEN MATCHED THEN DELETE", Kind::Data},
        {"\n  DELETE FROM A", Kind::Data},
        {"EXECUTE PROCEDURE P", Kind::Data},
        {"EXECUTE BLOCK AS BEGIN END", Kind::Data},
        {"COMMIT WORK", Kind::Commit},
        {"SET SQL DIALECT 3", Kind::ClientSetting},
        {"SET NAMES UTF8", Kind::ClientSetting},
        {"set autoddl on", Kind::ClientSetting},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlScript::classify(QString::fromUtf8(c.sql)), c.kind) << c.sql;
}

TEST(SqlScript, reportsWhatIsLeftOpenAtTheLineWhereItOpened)
{
    const struct {
        const char *text;
        int line;
    } cases[] = {
        {"DELETE FROM A;\n\nINSERT INTO A VALUES ('open;\n);\n", 3},
        {"DELETE FROM A;\nCREATE TABLE \"A (X INTEGER);", 2},
        {"DELETE FROM A; /* not closed;\nDELETE FROM B;", 1},
        {"\n\nINSERT INTO A VALUES (q'{x}');\nINSERT INTO A VALUES (q'(x]');", 4},
        {"CREATE TABLE A (X INTEGER);\nSET TERM ;", 2},
    };
    for (const auto &c : cases) {
        try {
            SqlScript::split(QString::fromUtf8(c.text));
            // Reached only when split returns normally; without it a script that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const SqlScriptError &e) {
            EXPECT_EQ(e.line(), c.line) << c.text << "\n" << e.message().toStdString();
        }
    }
}

} // namespace
