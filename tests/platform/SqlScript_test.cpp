/*
 * Tests the two steps that prepare an SQL script: Split cuts it into statements at semicolons, and
 * Bind turns the named parameters of a statement into question marks and lists their names. Both
 * have to tell code from strings, quoted names and comments, so most cases put a semicolon or a
 * colon where it must not count. Each step has a table of cases and one test body that runs them.
 */
#include "platform/SqlScript.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct SplitCase {
    const char* name;
    QString script;
    QStringList statements;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SqlScriptSplit : public ::testing::TestWithParam<SplitCase> {};

// Split never fails: an unclosed string simply runs to the end of the script and stays in one
// statement.
TEST_P(SqlScriptSplit, CutsOnlyAtSemicolonsOfCode)
{
    EXPECT_EQ(SqlScript::Split(GetParam().script), GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlScriptSplit,
    ::testing::Values(
        SplitCase{"Plain", "SELECT 1; SELECT 2", {"SELECT 1", "SELECT 2"}},
        SplitCase{"TrailingSemicolonAndBlanks", "  SELECT 1 ;\n\n ;  ", {"SELECT 1"}},
        SplitCase{"InString", "INSERT INTO t VALUES ('a;b'); SELECT 1", {"INSERT INTO t VALUES ('a;b')", "SELECT 1"}},
        SplitCase{"DoubledQuote", "SELECT 'it''s; fine'; SELECT 2", {"SELECT 'it''s; fine'", "SELECT 2"}},
        SplitCase{"QuotedName", "SELECT 1 AS \"a;\"\"b\"; SELECT 2", {"SELECT 1 AS \"a;\"\"b\"", "SELECT 2"}},
        SplitCase{"LineComment", "SELECT 1 -- not here; nor here\n; SELECT 2", {"SELECT 1 -- not here; nor here", "SELECT 2"}},
        SplitCase{"BlockComment", "SELECT /* ; */ 1; SELECT 2", {"SELECT /* ; */ 1", "SELECT 2"}},
        SplitCase{"NestedBlockComment", "SELECT /* a /* ; */ ; */ 1; SELECT 2", {"SELECT /* a /* ; */ ; */ 1", "SELECT 2"}},
        SplitCase{"CommentOnlyStatementsDropped", "-- heading;\n/* block; */ SELECT 1; -- tail", {"SELECT 1"}},
        SplitCase{"EscapeString", "SELECT E'a\\'; b'; SELECT 2", {"SELECT E'a\\'; b'", "SELECT 2"}},
        SplitCase{"BackslashInPlainString", "SELECT 'a\\'; SELECT 2", {"SELECT 'a\\'", "SELECT 2"}},
        SplitCase{"NameEndingInE", "SELECT nome'x'; SELECT 2", {"SELECT nome'x'", "SELECT 2"}},
        SplitCase{"DollarQuote", "SELECT $$a;b$$; SELECT $t$ $$; $t$", {"SELECT $$a;b$$", "SELECT $t$ $$; $t$"}},
        SplitCase{"DollarParameterIsNoQuote", "SELECT $1; SELECT $2", {"SELECT $1", "SELECT $2"}},
        SplitCase{"DollarInsideName", "SELECT a$$b; SELECT 2", {"SELECT a$$b", "SELECT 2"}},
        SplitCase{"UnterminatedStringRunsToEnd", "SELECT 'a; SELECT 2", {"SELECT 'a; SELECT 2"}},
        SplitCase{"Korean", "INSERT INTO t VALUES ('폐점; 정산'); SELECT '확인'", {"INSERT INTO t VALUES ('폐점; 정산')", "SELECT '확인'"}},
        SplitCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

struct BindCase {
    const char* name;
    QString statement;
    QString text;
    // In the order of the question marks, with a repeated name listed again, because the marks are
    // bound by position.
    QStringList parameters;
    friend void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }
};

class SqlScriptBind : public ::testing::TestWithParam<BindCase> {};

TEST_P(SqlScriptBind, ReplacesNamedParametersOfCode)
{
    const SqlScript::BoundStatement bound = SqlScript::Bind(GetParam().statement);
    EXPECT_EQ(bound.text, GetParam().text);
    EXPECT_EQ(bound.parameters, GetParam().parameters);
}

// A double colon is a cast, and a digit after a colon makes a slice, so neither starts a
// parameter. Comments are removed: the one holding :C leaves a blank beside the blank before it,
// hence two ahead of the line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlScriptBind,
    ::testing::Values(
        BindCase{"Several", "SELECT * FROM f WHERE a = :A_CMCD AND b=:a_buut", "SELECT * FROM f WHERE a = ? AND b=?", {"A_CMCD", "a_buut"}},
        BindCase{"Repeated", "SELECT :X, :X", "SELECT ?, ?", {"X", "X"}},
        BindCase{"CastIsNoParameter", "SELECT :X::integer, a::text FROM t", "SELECT ?::integer, a::text FROM t", {"X"}},
        BindCase{"InStringOrNameOrComment", "SELECT ':A', \":B\" -- :C\n, :D /* :E */",
                 "SELECT ':A', \":B\"  \n, ?", {"D"}},
        BindCase{"NumberAfterColonIsNoParameter", "SELECT a[1:2]", "SELECT a[1:2]", {}},
        BindCase{"AtEnd", "DELETE FROM t WHERE k=:K", "DELETE FROM t WHERE k=?", {"K"}}),
    [](const ::testing::TestParamInfo<BindCase>& info) { return std::string(info.param.name); });

} // namespace
