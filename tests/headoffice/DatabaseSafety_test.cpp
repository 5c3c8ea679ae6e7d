// The stand-in's hold on its database: it reconnects a lost connection, will
// not run on a PostgreSQL superuser or with a free-query role that can do
// more than read, and keeps its files to its owner.
#include "FreeQuery.h"
#include "HeadOfficeFixture.h"

#include <QFileInfo>

namespace {

class DatabaseSafetyTest : public HeadOfficeTest {
protected:
    // Ends every other session on the test database (the stand-in's workers).
    void EndServerSessions()
    {
        QSqlQuery q(Connection());
        ASSERT_TRUE(q.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                           "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    }

    void ExpectServing(const char* after)
    {
        EXPECT_EQ(Status(Post(Sql("SELECT COUNT(*) AS N FROM F0000"))), 200) << after;
        EXPECT_EQ(Status(Post(Call("GP_INSERT_T_NOTE", {P("A_GRP", "string", "0001")}))), 200) << after;
    }
};

TEST_P(DatabaseSafetyTest, WorkersReconnectAfterTheirSessionsEnd)
{
    if (!IsPostgres())
        GTEST_SKIP() << "an SQLite file connection cannot be lost";
    for (int round = 0; round < 3; ++round) {
        // Every worker has both of its connections open.
        for (int i = 0; i < 8; ++i)
            ExpectServing("warming up");
        EndServerSessions();
        for (int i = 0; i < 8; ++i)
            ExpectServing("after the sessions ended");
    }
}

// A procedure that ends its own session part-way: the first time after its
// insert, or at its COMMIT (a deferred trigger), counting its runs.
class LostSessionTest : public DatabaseSafetyTest {
protected:
    void SetUp() override
    {
        DatabaseSafetyTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!IsPostgres())
            GTEST_SKIP() << "an SQLite file connection cannot be lost";
        ExecAll({"CREATE SEQUENCE T_RUNS",
                 "CREATE TABLE T_AT_COMMIT (N INTEGER)",
                 "CREATE FUNCTION t_end_session() RETURNS trigger LANGUAGE plpgsql AS $$ "
                 "BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$",
                 "CREATE CONSTRAINT TRIGGER t_end_at_commit AFTER INSERT ON T_AT_COMMIT "
                 "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION t_end_session()"});
        if (HasFatalFailure())
            return;
        WriteFile("procedures/GP_INSERT_T_NOTE_ENDING_ONCE.sql",
                  "INSERT INTO T_NOTE (NTGRP, NTTEXT) VALUES (:A_GRP, 'once');\n"
                  "SELECT pg_terminate_backend(pg_backend_pid()) AS ENDED WHERE nextval('T_RUNS') = 1;\n");
        WriteFile("procedures/GP_INSERT_T_AT_COMMIT.sql", "INSERT INTO T_AT_COMMIT (N) SELECT nextval('T_RUNS');\n");
    }

    int Runs() { return Count("SELECT last_value FROM T_RUNS"); }
};

TEST_P(LostSessionTest, ACallWhoseSessionEndsBeforeItsCommitRunsOnceMoreOnANewOne)
{
    EXPECT_EQ(Status(Post(Call("GP_INSERT_T_NOTE_ENDING_ONCE", {P("A_GRP", "string", "lost")}))), 200);
    EXPECT_EQ(Runs(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM T_NOTE WHERE NTGRP = 'lost'"), 1);
}

TEST_P(LostSessionTest, ACallWhoseSessionEndsAtItsCommitIsNotRunAgain)
{
    // Whether the COMMIT took cannot be known: running it again could store a sale twice.
    EXPECT_EQ(Status(Post(Call("GP_INSERT_T_AT_COMMIT"))), 500);
    EXPECT_EQ(Runs(), 1);
    ExpectServing("after a session ended at a commit");
}

TEST_P(DatabaseSafetyTest, AFreeQueryEndingSessionsDoesNotStopTheServer)
{
    if (!IsPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    for (int i = 0; i < 3; ++i) {
        Post(Sql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()"));
        Post(Sql("SELECT pg_terminate_backend(pg_backend_pid())"));
        ExpectServing("after a free query ended sessions");
    }
}

TEST_P(DatabaseSafetyTest, AFreeQueryTakesNoLocksAndReadsNoServerStatistics)
{
    if (!IsPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    const char* refused[] = {
        "SELECT count(pg_try_advisory_lock(i)) FROM generate_series(1000000, 1000100) i",
        "SELECT count(pg_catalog.\"pg_advisory_lock\"(i)) FROM generate_series(2000000, 2000100) i",
        "SELECT relname, n_live_tup FROM pg_stat_user_tables",
        "SELECT pg_sleep(0.1)",
    };
    for (const char* sql : refused) {
        const auto answer = Post(Sql(sql));
        EXPECT_EQ(Status(answer), 403) << sql;
        EXPECT_TRUE(Answer(answer).value("error").toString().contains("is not allowed")) << sql;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory'"), 0);
    ExpectServing("after the refused queries");
}

// What a session keeps past a ROLLBACK: its advisory locks, and a failed
// query's prepared statement.
TEST_P(DatabaseSafetyTest, AFreeQueryLeavesItsReaderSessionAsItFoundIt)
{
    if (!IsPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    TDbSettings settings = Db().Settings();
    settings.user = QStringLiteral("kv_test_reader");
    FreeQueryReader reader(settings, QStringLiteral("free-query-session-test"), QString());
    QSqlDatabase owner = Connection();
    const TerminalId who{QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("99")};
    auto held = [&](const char* sql) {
        QSqlQuery q(reader.Database());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    };
    ASSERT_EQ(held("SELECT COUNT(*) FROM (SELECT pg_advisory_lock(7), pg_advisory_lock_shared(8)) x"), 1);
    EXPECT_NO_THROW(reader.Run(owner, who, QStringLiteral("SELECT COUNT(*) FROM F0000"), {}));
    EXPECT_EQ(held("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()"), 0);
    EXPECT_THROW(reader.Run(owner, who, QStringLiteral("SELECT 1 / (COUNT(*) - COUNT(*)) FROM F0000"), {}),
                 std::runtime_error);
    EXPECT_EQ(held("SELECT COUNT(*) FROM pg_prepared_statements"), 0);
}

TEST_P(DatabaseSafetyTest, RefusesSuperusersAndReaderRolesThatCanDoMore)
{
    if (!IsPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    struct Case {
        const char* owner;
        const char* reader;
        const char* why;
    };
    const Case cases[] = {
        {"postgres", "", "a superuser owner"},
        {"", "postgres", "a superuser reader"},
        {"", "kv_test", "the owner as reader"},
        {"", "no_such_role", "a reader role that does not exist"},
    };
    for (const Case& c : cases) {
        HeadOfficeOptions options = Options();
        if (*c.owner)
            options.database.user = QString::fromLatin1(c.owner);
        options.readerUser = QString::fromLatin1(c.reader);
        HeadOfficeServer refused(options);
        EXPECT_THROW(refused.Start(), std::runtime_error) << c.why;
    }
    // The started server still answers.
    ExpectServing("after the refused starts");
}

TEST_P(DatabaseSafetyTest, KeepsItsFilesToItsOwner)
{
    if (IsPostgres())
        GTEST_SKIP() << "the server's files are PostgreSQL's";
    ExpectServing("writing");
    const QString database = Db().SqliteFolder() + Db().Settings().databaseName + ".db";
    for (const QString& file : {database, database + "-wal", database + "-shm", files.filePath("server.secret")}) {
        if (!QFile::exists(file))
            continue;
        EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, 0) << file.toStdString();
    }
}

KV_DATABASE_TEST_SUITE(DatabaseSafetyTest);
KV_DATABASE_TEST_SUITE(LostSessionTest);

}  // namespace
