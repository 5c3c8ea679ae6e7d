// Free SQL sees only the terminal's own shop, cannot write, change its
// connection, reach files or programs, or hold the server: each attack is
// refused and the server goes on answering.
#include "HeadOfficeFixture.h"

#include <thread>
#include <vector>

namespace {

class FreeQueryConfinementTest : public HeadOfficeTest {
protected:
    void SetUp() override
    {
        HeadOfficeTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AddOtherShops();
    }

    QJsonArray Rows(const QString& sql)
    {
        const auto result = Post(Sql(sql));
        EXPECT_EQ(Status(result), 200) << sql.toStdString() << " " << (result ? result->body : "");
        return Answer(result).value("rows").toArray();
    }

    // The server still answers a free query and a procedure call.
    void ExpectStillServing(const char* after)
    {
        EXPECT_EQ(Rows("SELECT COUNT(*) AS N FROM F0000"), QJsonArray({QJsonArray({3})})) << after;
        const auto call = Post(Call("GP_INSERT_T_NOTE", {P("A_GRP", "string", "0001"), P("A_TEXT", "string", "x")}));
        EXPECT_EQ(Status(call), 200) << after;
    }
};

TEST_P(FreeQueryConfinementTest, SeesOnlyTheRowsOfItsOwnStore)
{
    // The demo store's three terminals: the restaurant (11), its sub terminal (12) and the counter (99).
    EXPECT_EQ(Rows("SELECT SCCMCD, SCBUUT, SCPOID FROM F0000 ORDER BY SCPOID"),
              QJsonArray({QJsonArray({"9999", "9999", "11"}), QJsonArray({"9999", "9999", "12"}),
                          QJsonArray({"9999", "9999", "99"})}));
    EXPECT_EQ(Rows("SELECT COUNT(*) AS N FROM F0000 WHERE SCCMCD = '8888' OR SCBUUT = '9998'"),
              QJsonArray({QJsonArray({0})}));
    // The staff rows of its store, without verifiers.
    const auto staff = Post(Sql("SELECT * FROM F0050"));
    ASSERT_EQ(Status(staff), 200);
    EXPECT_EQ(Answer(staff).value("rows").toArray().size(), 2);
    EXPECT_EQ(staff->body.find("argon2id"), std::string::npos);
    EXPECT_NE(Status(Post(Sql("SELECT UIPPAS FROM F0050"))), 200);
    // A join or a subquery sees no more.
    EXPECT_EQ(Rows("SELECT COUNT(*) AS N FROM F0000 A, F0000 B"), QJsonArray({QJsonArray({9})}));
    EXPECT_EQ(Rows("SELECT COUNT(*) AS N FROM (SELECT SCCMCD FROM F0000 UNION ALL SELECT UICMCD FROM F0050) X "
                   "WHERE X.SCCMCD = '8888'"),
              QJsonArray({QJsonArray({0})}));
    // The list of local procedures is the same for every shop.
    EXPECT_EQ(Rows("SELECT prc_name FROM procedure_local").size(), 1);
    // A query that changes its session's settings changes nothing for the next one.
    if (IsPostgres()) {
        EXPECT_EQ(Status(Post(Sql("SELECT set_config('search_path', 'public', false), "
                                  "set_config('statement_timeout', '0', false)"))),
                  403);
        EXPECT_EQ(Rows("SELECT SCCMCD, SCBUUT FROM F0000 WHERE SCPOID = '99'"), QJsonArray({QJsonArray({"9999", "9999"})}));
        EXPECT_NE(Status(Post(Sql("SELECT COUNT(*) FROM f0000, pg_sleep(5)"))), 200);
    }
}

TEST_P(FreeQueryConfinementTest, AttacksAreRefusedAndTheServerGoesOn)
{
    const QStringList common = {
        "SELECT * FROM HO_TERMINAL_KEY",
        "SELECT * FROM HO_FREE_SESSION",
        "PRAGMA hard_heap_limit = 1",
        "PRAGMA busy_timeout = 0",
        "COMMIT; PRAGMA journal_mode = OFF",
        "SELECT 1; DELETE FROM F0000",
        "ATTACH DATABASE '/etc/passwd' AS x",
        "VACUUM",
        "INSERT INTO F0000 (SCCMCD, SCBUUT, SCPOID) VALUES ('9999', '9999', '01')",
        "UPDATE F0000 SET VANKey = 'x'",
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c",
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c",
    };
    const QStringList engine = IsPostgres()
        ? QStringList{"SELECT * FROM public.f0000",
                      "SELECT * FROM public.ho_terminal_key",
                      "COPY (SELECT 1) TO PROGRAM 'touch /tmp/kv-free-sql'",
                      "SELECT pg_read_file('/etc/passwd')",
                      "SELECT relname, reltuples FROM pg_class",
                      "SELECT relname, n_live_tup FROM pg_stat_user_tables",
                      "SELECT * FROM generate_series(1, 600000)",
                      "WITH d AS (DELETE FROM F0000 RETURNING 1) SELECT * FROM d"}
        : QStringList{"SELECT * FROM main.F0000",
                      "SELECT * FROM temp.sqlite_master",
                      "SELECT * FROM sqlite_master",
                      "SELECT * FROM pragma_table_info('F0000')",
                      "SELECT load_extension('/tmp/kv-none')",
                      "SELECT fts3_tokenizer('simple')",
                      "SELECT zeroblob(500000000)",
                      "SELECT randomblob(500000000)",
                      "CREATE TEMP VIEW V AS SELECT * FROM main.F0000"};
    for (const QString& sql : common + engine) {
        const auto result = Post(Sql(sql));
        ASSERT_TRUE(result) << sql.toStdString();
        EXPECT_NE(result->status, 200) << sql.toStdString();
        EXPECT_TRUE(Answer(result).value("error").isString()) << sql.toStdString();
        EXPECT_EQ(result->body.find("VAN-KEY"), std::string::npos) << sql.toStdString();
        ExpectStillServing(qPrintable(sql));
    }
    EXPECT_FALSE(QFile::exists("/tmp/kv-free-sql"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM F0000"), 5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM F0000 WHERE VANKey = 'x'"), 0);
}

TEST_P(FreeQueryConfinementTest, RefusalsSayWhy)
{
    struct Case {
        const char* sql;
        const char* says;
    };
    const Case cases[] = {
        {"SELECT 1; SELECT 2", "one statement"},
        {"DELETE FROM F0000", "SELECT"},
        {"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c", ""},
        {"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x <= 500000) SELECT x FROM c", "rows"},
    };
    for (const Case& c : cases) {
        const auto result = Post(Sql(c.sql));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 403) << c.sql << " " << result->body;
        EXPECT_TRUE(Answer(result).value("error").toString().contains(c.says)) << c.sql << " " << result->body;
    }
}

TEST_P(FreeQueryConfinementTest, AQueryBeyondItsMemoryIsRefusedAndTheNextOneRuns)
{
    HeadOfficeOptions options = Options();
    options.freeQueries.sessionMemory = 32 * 1024 * 1024;
    server.reset();
    server = std::make_unique<HeadOfficeServer>(options);
    ASSERT_NO_THROW(server->Start());
    // Each engine's way of building one large value in the session: PostgreSQL
    // builds the array whole in the server's memory.
    const QString sql = IsPostgres()
        ? "SELECT cardinality(ARRAY(SELECT x FROM generate_series(1, 50000000) x)) AS N"
        : "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000) "
          "SELECT length(group_concat(x)) AS N FROM c";
    for (int round = 0; round < 2; ++round) {
        const auto result = Post(Sql(sql));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 403) << result->body;
        const QString error = Answer(result).value("error").toString();
        EXPECT_TRUE(error.contains(IsPostgres() ? "32 MB of the database server's memory" : "too big"))
            << error.toStdString();
        ExpectStillServing("a query beyond its memory");
    }
}

TEST_P(FreeQueryConfinementTest, EndlessQueriesAtOnceLeaveAWorkerForCalls)
{
    const QString endless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c";
    std::vector<std::thread> attackers;
    std::vector<int> statuses(8, 0);
    for (int i = 0; i < 8; ++i)
        attackers.emplace_back([&, i] { statuses[size_t(i)] = Status(Post(Sql(endless))); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto call = Post(Call("GP_SELECT_T_NOTE", {P("A_GRP", "string", "0001")}));
    EXPECT_EQ(Status(call), 200);
    for (auto& a : attackers)
        a.join();
    for (int status : statuses)
        EXPECT_EQ(status, 403);
    ExpectStillServing("eight endless queries");
}

TEST_P(FreeQueryConfinementTest, AQueryCannotChangeTheConnectionOfLaterWrites)
{
    for (const char* sql : {"PRAGMA busy_timeout = 0", "PRAGMA query_only = 0", "SELECT set_config('statement_timeout', '0', false)"})
        Post(Sql(sql));
    std::vector<std::thread> writers;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                if (Status(Post(Call("GP_INSERT_T_NOTE", {P("A_GRP", "string", "0001"), P("A_TEXT", "string", "w")}))) != 200)
                    ++failures[size_t(t)];
        });
    for (auto& w : writers)
        w.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM T_NOTE"), 80);
}

KV_DATABASE_TEST_SUITE(FreeQueryConfinementTest);

}  // namespace
