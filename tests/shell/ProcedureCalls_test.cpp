/*
 * Checks where procedure calls are sent and what each side does with them. UseHeadOffice picks the
 * side from gConfig; ServerProc and ServerQuery go over the channel and fail with RpcError, while
 * LocalProc and LocalQuery use the local connection and fail with ProcedureError. Local procedures
 * are SQL texts read from the KV_PROCEDURE table, so a test installs its text before calling it.
 * LocalCallsTest prepares the database first, points gConfig at it and only then opens the
 * connection through DM.
 */
#include "ChannelTestHome.h"

#include "platform/RpcClient.h"
#include "localdb/ProcedureCalls.h"
#include "support/TestDatabase.h"

#include <QSqlError>

namespace {

// --- Which side -------------------------------------------------------------

TEST(ProcedureCalls, HeadOfficeOnlyWhenOnlineAndNotLocalByChoice)
{
    ChannelTestHome t;
    struct Case {
        const char* localyn;
        bool online;
        bool headOffice;
    };
    // An empty localyn counts like "0". With "1" the local side is used even when online, and
    // being offline rules out the head office whatever localyn says.
    const Case cases[] = {
        {"0", true, true}, {"", true, true}, {"0", false, false}, {"1", true, false}, {"1", false, false},
    };
    for (const Case& c : cases) {
        gConfig.localyn = QString::fromUtf8(c.localyn);
        gConfig.CnChkSerIn = c.online;
        EXPECT_EQ(t.dm->UseHeadOffice(), c.headOffice) << c.localyn << " " << c.online;
    }
}

// --- Head office ------------------------------------------------------------

TEST(ProcedureCalls, HeadOfficeCallsNeedTheChannel)
{
    // The head office is not started here, so even a valid query has to fail with RpcError instead
    // of returning an empty row set.
    ChannelTestHome t;
    EXPECT_THROW(t.dm->ServerProc(QStringLiteral("GP_SELECT_SERVER_TIME"), {}), RpcError);
    EXPECT_THROW(t.dm->ServerQuery(QStringLiteral("SELECT 1"), {}), RpcError);
}

TEST(ProcedureCalls, HeadOfficeRunsProceduresAndReadOnlyQueries)
{
    ChannelTestHome t;
    t.StartHeadOffice();
    // The head office answers from this clock, which is why the year 2020 and 6 ms can be expected
    // exactly below.
    t.clock.time = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 6));
    ASSERT_TRUE(t.dm->SDB_Open());

    const TRowSet time = t.dm->ServerProc(QStringLiteral("[GP_SELECT_SERVER_TIME]"), {});
    ASSERT_EQ(time.RowCount(), 1);
    EXPECT_EQ(time.FieldByName(QStringLiteral("yy")).AsInteger(), 2020);
    EXPECT_EQ(time.FieldByName(QStringLiteral("ms")).AsInteger(), 6);

    // Parameters match their placeholders without the leading "@" and regardless of case:
    // "@a_buut" fills :A_BUUT. The descending order puts terminal 99 in the first row.
    const TRowSet rows = t.dm->ServerQuery(
        QStringLiteral("SELECT SCPOID FROM F0000 WHERE SCCMCD = :A_CMCD AND SCBUUT = :A_BUUT ORDER BY SCPOID DESC"),
        {Param(QStringLiteral("@A_CMCD"), QStringLiteral("9999")), Param(QStringLiteral("@a_buut"), QStringLiteral("9999"))});
    ASSERT_EQ(rows.RowCount(), 3);   // the demo store's counter (99) and restaurant (11, 12) terminals
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SCPOID")).AsString(), QStringLiteral("99"));

    // ServerQuery refuses a statement that writes; the count afterwards shows that the three rows
    // are still there.
    EXPECT_THROW(t.dm->ServerQuery(QStringLiteral("DELETE FROM F0000"), {}), RpcError);
    EXPECT_EQ(t.dm->ServerQuery(QStringLiteral("SELECT COUNT(*) AS N FROM F0000"), {})
                  .FieldByName(QStringLiteral("N")).AsInteger(),
              3);
    EXPECT_THROW(t.dm->ServerProc(QStringLiteral("GP_NOT_THERE"), {}), RpcError);
}

// --- Local database, on each engine -----------------------------------------

class LocalCallsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before Db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        home = std::make_unique<ChannelTestHome>();
        const TDbSettings& s = Db().Settings();
        gConfig.CnLocalDBName = s.databaseName;
        if (IsPostgres()) {
            // Host and port share one setting, separated by a comma: host "db" with port 5432
            // becomes "db,5432".
            gConfig.CnLocalIP = s.host + ',' + QString::number(s.port);
            gConfig.CnLocalID = s.user;
            gConfig.CnLocalPW = s.password;
        } else {
            gsHomeDir = Db().SqliteFolder();
            gConfig.CnLocalIP = QStringLiteral("127.0.0.1");
        }
        ASSERT_TRUE(DM->LDB_Open(false)) << home->Log().toStdString();
        // NOT NULL on CCCMCD is what makes the second insert in FailingTwinChangesNothing fail,
        // and four decimals hold the Currency amounts exactly.
        Exec("CREATE TABLE T_CASH (CCCMCD VARCHAR(4) NOT NULL, CCAMT NUMERIC(19,4))");
    }

    void TearDown() override
    {
        home.reset();   // closes the local connection before the database goes
        DatabaseTest::TearDown();
    }

    void Exec(const QString& sql)
    {
        QSqlQuery q(Connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // Stores a procedure text under its name; KV_PROCEDURE must exist by then. Binding the values
    // lets the text contain quotes and semicolons without escaping.
    void Install(const QString& name, const QString& text)
    {
        QSqlQuery q(Connection());
        q.prepare(QStringLiteral("INSERT INTO KV_PROCEDURE (PROC_NAME, PROC_TEXT) VALUES (?, ?)"));
        q.addBindValue(name);
        q.addBindValue(text);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Held by pointer so that it is built after the base SetUp and destroyed before the base
    // TearDown. It stays null when SetUp returns early, and reset() then does nothing.
    std::unique_ptr<ChannelTestHome> home;
};

TEST_P(LocalCallsTest, LocalConnectionIsTheEngineOfTheSettings)
{
    EXPECT_TRUE(DM->LocalConnection().isOpen());
    EXPECT_EQ(DM->LocalConnection().driverName(), IsPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));
}

// The name is stored in lower case and called in mixed case with ";1" appended, so lookup ignores
// case and that suffix. The text is split into statements without cutting at the semicolon inside
// the comment, and the rows returned are those of the final SELECT. The second pass therefore sees
// two rows and a total of 24691.3578.
TEST_P(LocalCallsTest, TwinsRunFromTheProcedureTable)
{
    Install(QStringLiteral("gp_upsert_t_cash_local"),
            QStringLiteral("INSERT INTO T_CASH (CCCMCD, CCAMT) VALUES (:A_CMCD, CAST(:A_AMT AS NUMERIC(19,4)));\n"
                           "-- the sum so far; a ';' in a comment\n"
                           "SELECT COUNT(*) AS CNT, SUM(CCAMT) AS TOTAL FROM T_CASH WHERE CCCMCD = :A_CMCD;"));
    const Currency amount = *Currency::fromText("12345.6789");
    TRowSet rows;
    for (int i = 0; i < 2; ++i) {
        rows = DM->LocalProc(QStringLiteral("GP_UPSERT_T_CASH_local;1"),
                             {Param(QStringLiteral("@a_CMCD"), QStringLiteral("9999")),
                              Param(QStringLiteral("@A_AMT"), amount)});
    }
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Cnt")).AsInteger(), 2);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Total")).AsCurrency(), amount * 2);
}

TEST_P(LocalCallsTest, MissingTwinIsAnError)
{
    // Caught by hand instead of with EXPECT_THROW so that the message can be checked too.
    try {
        DM->LocalProc(QStringLiteral("GP_SELECT_NOTHING_local"), {});
        FAIL() << "no error";
    } catch (const ProcedureError& e) {
        EXPECT_NE(std::string(e.what()).find("procedure not found"), std::string::npos) << e.what();
    }
}

TEST_P(LocalCallsTest, FailingTwinChangesNothing)
{
    Install(QStringLiteral("GP_INSERT_T_CASH_LOCAL"),
            QStringLiteral("INSERT INTO T_CASH (CCCMCD, CCAMT) VALUES (:A_CMCD, 1);\n"
                           "INSERT INTO T_CASH (CCCMCD, CCAMT) VALUES (NULL, 2);"));
    EXPECT_THROW(DM->LocalProc(QStringLiteral("GP_INSERT_T_CASH_LOCAL"), {Param(QStringLiteral("A_CMCD"), QStringLiteral("9999"))}),
                 ProcedureError);
    // The first insert was valid by itself, so a count of 0 shows that the statements of one
    // procedure are undone together.
    EXPECT_EQ(DM->LocalQuery(QStringLiteral("SELECT COUNT(*) AS N FROM T_CASH"), {})
                  .FieldByName(QStringLiteral("N")).AsInteger(),
              0);
}

TEST_P(LocalCallsTest, LocalQueriesReadAndWrite)
{
    // The quote in O'Ne shows that values are passed as data and cannot end the SQL literal; the
    // four characters just fit the column. Unlike ServerQuery, LocalQuery accepts an INSERT.
    DM->LocalQuery(QStringLiteral("INSERT INTO T_CASH (CCCMCD, CCAMT) VALUES (:A_CMCD, CAST(:A_AMT AS NUMERIC(19,4)))"),
                   {Param(QStringLiteral("@A_CMCD"), QStringLiteral("O'Ne")), Param(QStringLiteral("@A_AMT"), Currency(500))});
    const TRowSet rows = DM->LocalQuery(QStringLiteral("SELECT CCAMT FROM T_CASH WHERE CCCMCD = :A_CMCD"),
                                        {Param(QStringLiteral("@A_CMCD"), QStringLiteral("O'Ne"))});
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("CCAMT")).AsCurrency(), Currency(500));
}

TEST_P(LocalCallsTest, WithoutLocalConnectionCallsFail)
{
    // With the named connection closed, even SELECT 1 has to raise ProcedureError rather than give
    // an empty result.
    CloseDatabase(QLatin1String(kLocalConnectionName));
    EXPECT_THROW(DM->LocalProc(QStringLiteral("GP_X_LOCAL"), {}), ProcedureError);
    EXPECT_THROW(DM->LocalQuery(QStringLiteral("SELECT 1"), {}), ProcedureError);
}

// TEST_P bodies run only for the parameters a suite is instantiated with, so a new local test in
// this suite has to hold on both PostgreSQL and SQLite.
KV_DATABASE_TEST_SUITE(LocalCallsTest);

} // namespace
