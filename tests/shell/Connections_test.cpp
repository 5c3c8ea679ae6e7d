#include "ChannelTestHome.h"

#include "localdb/uKV_DataModuleU.h"
#include "platform/RpcClient.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <mutex>
#include <thread>

namespace {

// A head office that answers every call with one fixed body and keeps the
// last request, for what the stand-in cannot show: what went over the wire.
class RecordingHeadOffice {
public:
    // Returns only once the server accepts calls, so a test can put Port() into the settings
    // straight away.
    explicit RecordingHeadOffice(std::string answer) : answer_(std::move(answer))
    {
        server_.Post("/BIN", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // A body that is not a JSON object leaves last_ empty, so lookups in it give empty
            // strings.
            last_ = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
            res.set_content(answer_, "application/json");
        });
        // Binding happens on the caller's thread, before listening starts, so port_ is settled
        // before the other thread exists and needs no lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Wait for the listening loop: it must be running before a test calls it or the destructor
        // stops it.
        while (!server_.is_running())
            std::this_thread::yield();
    }
    // stop() makes listen_after_bind return, which lets join finish. The join must come before the
    // members go, since the handler uses answer_, mutex_ and last_, and destroying a joinable
    // std::thread ends the process.
    ~RecordingHeadOffice()
    {
        server_.stop();
        thread_.join();
    }
    QString Port() const { return QString::number(port_); }
    QJsonObject Last() const
    {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string answer_;
    // Guards last_, which the server's threads write while the test reads it. Mutable because
    // Last() is const and still has to lock.
    mutable std::mutex mutex_;
    QJsonObject last_;
};

// GoogleTest builds a new fixture for each test, so settings, log, clock and home folder start
// afresh and are put back afterwards. Loops inside one test do share them.
class ConnectionsTest : public testing::Test {
protected:
    ChannelTestHome t;
    TDM& dm() { return *t.dm; }
};

// --- SDB_Open -------------------------------------------------------------

TEST_F(ConnectionsTest, ChannelIsPreparedFromTheSettingsWithoutCallingAnything)
{
    struct Case {
        const char* server;
        const char* port;
        const char* url;
    };
    const Case cases[] = {
        {"192.168.0.100", "9999", "http://192.168.0.100:9999/BIN"},
        {"https://ho.example.test", "443", "https://ho.example.test:443/BIN"},
    };
    gConfig.CompanyCode = QStringLiteral("1001");
    gConfig.StoreCode = QStringLiteral("0002");
    gConfig.PosID = QStringLiteral("03");
    // The second pass opens again on the same data module, so it also shows that SDB_Open takes up
    // changed settings.
    for (const Case& c : cases) {
        gConfig.CnServerIP = QString::fromUtf8(c.server);
        gConfig.CnServerPort = QString::fromUtf8(c.port);
        ASSERT_TRUE(dm().SDB_Open());
        ASSERT_TRUE(dm().ROChannel);
        EXPECT_EQ(dm().ROChannel->Url(), QString::fromUtf8(c.url));
        EXPECT_EQ(dm().ROChannel->UserAgent(), QStringLiteral("KV_1001_0002_03"));
    }
    EXPECT_EQ(t.Log(), QString());
}

TEST_F(ConnectionsTest, UnusableChannelSettingsFailAndLogWithoutTheKey)
{
    // Opening first with good settings gives the failing call below a channel to drop.
    ASSERT_TRUE(dm().SDB_Open());
    // Ports end at 65535, so this is a number but not a port.
    gConfig.CnServerPort = QStringLiteral("99999");
    EXPECT_FALSE(dm().SDB_Open());
    EXPECT_FALSE(dm().ROChannel);   // the old channel is gone, not kept half-valid
    EXPECT_TRUE(t.Log().contains(QStringLiteral("TDM.SDB_Open Error:the head-office port is not a port number")));

    gConfig.CnServerPort = QStringLiteral("9999");
    // A line break in the key would begin a new header line in the request. The setting is
    // refused, and the log must not quote any part of it.
    gConfig.CnTerminalKey = QStringLiteral("leaked-part\r\nX-Other: 1");
    EXPECT_FALSE(dm().SDB_Open());
    EXPECT_FALSE(t.Log().contains(QStringLiteral("leaked-part")));
}

// --- GetIntyn -------------------------------------------------------------

TEST_F(ConnectionsTest, EchoDecidesTheInternetPartOfTheCheck)
{
    struct Case {
        TPingResult echo;
        bool online;
    };
    const Case cases[] = {
        {TPingResult::Reply, true},
        {TPingResult::NoReply, true},   // a silent time-out is no error: the head office decides
        {TPingResult::Error, false},
    };
    gInstall.CheckHost = QStringLiteral("check.example.test");
    for (const Case& c : cases) {
        t.echoResult = c.echo;
        // Start the flag at the opposite of the expected value, so the check after the call proves
        // that GetIntyn wrote it.
        gConfig.CnChkSerIn = !c.online;
        EXPECT_EQ(dm().GetIntyn(), c.online);
        EXPECT_EQ(gConfig.CnChkSerIn, c.online);
    }
    // One echo per call: three cases, three entries.
    ASSERT_EQ(t.echoes.size(), 3);
    EXPECT_EQ(t.echoes[0].host, QStringLiteral("check.example.test"));
    EXPECT_EQ(t.echoes[0].timeoutMs, 100);
    EXPECT_EQ(t.echoes[0].payloadBytes, 1024);
}

TEST_F(ConnectionsTest, FailureOutsideTheEchoLeavesTheFlagAndLogs)
{
    // Replaces the fixture's echo. Unlike TPingResult::Error, which turns the flag off, an
    // exception makes GetIntyn return false with the flag as it was, hence the preset true.
    InstallPing([](const QString&, int, int) -> TPingResult { throw std::runtime_error("no echo client"); });
    gConfig.CnChkSerIn = true;
    EXPECT_FALSE(dm().GetIntyn());
    EXPECT_TRUE(gConfig.CnChkSerIn);
    EXPECT_TRUE(t.Log().contains(QStringLiteral("TDM.GetIntyn Error:no echo client")));
}

TEST_F(ConnectionsTest, RealEchoToThisMachine)
{
    if (PingHost(QStringLiteral("localhost"), 1000, 1024) == TPingResult::Error)
        GTEST_SKIP() << "no ICMP datagram socket here (net.ipv4.ping_group_range)";
    // Takes the fixture's fake echo away, so GetIntyn uses the real one. A time-out without a
    // reply would pass too, since NoReply counts as online.
    InstallPing(nullptr);
    gInstall.CheckHost = QStringLiteral("localhost");
    EXPECT_TRUE(dm().GetIntyn());
    EXPECT_TRUE(gConfig.CnChkSerIn);
}

// --- GetSEVer_yn against the stand-in -----------------------------------

TEST_F(ConnectionsTest, RegisteredTerminalIsOnline)
{
    t.StartHeadOffice();
    ASSERT_TRUE(dm().SDB_Open());
    ASSERT_TRUE(dm().GetIntyn());
    EXPECT_TRUE(dm().GetSEVer_yn());
    EXPECT_TRUE(gConfig.CnChkSerIn);
    EXPECT_EQ(t.Log(), QString());
}

TEST_F(ConnectionsTest, TerminalMissingFromTheConfigurationTableWorksLocally)
{
    t.StartHeadOffice();
    // Removes the row that registers this terminal while its key stays valid. The server check
    // therefore gets an answer and returns true, but turns the flag off: the return value tells
    // whether the check worked, the flag whether the terminal is online.
    t.OnHeadOffice(QStringLiteral("DELETE FROM F0000 WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID = '99'"));
    ASSERT_TRUE(dm().SDB_Open());
    ASSERT_TRUE(dm().GetIntyn());
    EXPECT_TRUE(dm().GetSEVer_yn());
    EXPECT_FALSE(gConfig.CnChkSerIn);
}

TEST_F(ConnectionsTest, RefusedKeyTurnsTheTerminalLocalAndLogsWithoutKeys)
{
    t.StartHeadOffice();
    gConfig.CnTerminalKey = QStringLiteral("wrong-key-5d1f0a");
    ASSERT_TRUE(dm().SDB_Open());
    ASSERT_TRUE(dm().GetIntyn());
    EXPECT_FALSE(dm().GetSEVer_yn());
    EXPECT_FALSE(gConfig.CnChkSerIn);
    const QString log = t.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("TDM.GetSEVer_yn Error:")));
    EXPECT_TRUE(log.contains(QStringLiteral("HTTP 401")));
    EXPECT_FALSE(log.contains(QStringLiteral("wrong-key-5d1f0a")));
    EXPECT_FALSE(log.contains(kTestTerminalKey));
}

TEST_F(ConnectionsTest, HeadOfficeDownTurnsTheTerminalLocalAndLogs)
{
    t.StartHeadOffice();
    ASSERT_TRUE(dm().SDB_Open());
    t.headOffice.reset();   // the server is gone; the address now refuses
    // Even a silent echo passes GetIntyn, so the failure below comes from the head-office check
    // alone.
    t.echoResult = TPingResult::NoReply;
    ASSERT_TRUE(dm().GetIntyn());
    EXPECT_FALSE(dm().GetSEVer_yn());
    EXPECT_FALSE(gConfig.CnChkSerIn);
    EXPECT_TRUE(t.Log().contains(QStringLiteral("TDM.GetSEVer_yn Error:could not connect to the head office")));
}

// A head office at the wrong address or port, or something else answering
// there, leaves the terminal offline as a start without a network does.
TEST_F(ConnectionsTest, AHeadOfficeThatCannotAnswerTheCheckLeavesTheTerminalLocal)
{
    // Accepts the connection and answers the call normally, but the body is no JSON, so the check
    // has to fail on the content rather than on the connection.
    RecordingHeadOffice notAHeadOffice("<html>no head office here</html>");
    const struct {
        const char* what;
        QString address;
        QString port;
    } cases[] = {
        {"wrong port", QStringLiteral("127.0.0.1"), ChannelTestHome::ClosedPort()},
        {"wrong address", QStringLiteral("127.0.0.9"), ChannelTestHome::ClosedPort()},
        {"another server", QStringLiteral("127.0.0.1"), notAHeadOffice.Port()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must write its own error line; one left by the case before would satisfy the
        // log check.
        QFile::remove(gsLogFile);
        gConfig.CnServerIP = c.address;
        gConfig.CnServerPort = c.port;
        ASSERT_TRUE(dm().SDB_Open());
        ASSERT_TRUE(dm().GetIntyn());
        EXPECT_TRUE(gConfig.CnChkSerIn);   // the echo alone
        EXPECT_FALSE(dm().GetSEVer_yn());
        EXPECT_FALSE(gConfig.CnChkSerIn);
        EXPECT_TRUE(t.Log().contains(QStringLiteral("TDM.GetSEVer_yn Error:"))) << t.Log().toStdString();
    }
}

TEST_F(ConnectionsTest, WithoutChannelTheServerCheckFailsAndWorksLocally)
{
    // No SDB_Open here, so there is no channel. The flag starts as true to show that the failed
    // check turns it off.
    gConfig.CnChkSerIn = true;
    EXPECT_FALSE(dm().GetSEVer_yn());
    EXPECT_FALSE(gConfig.CnChkSerIn);
    EXPECT_TRUE(t.Log().contains(QStringLiteral("TDM.GetSEVer_yn Error:the head-office channel is not open")));
}

TEST_F(ConnectionsTest, IdentityReachesTheCountOnlyAsBoundValues)
{
    // A count of 1 in the shape of a query result, which GetSEVer_yn takes as a registered
    // terminal.
    RecordingHeadOffice server(R"({"columns":["cnt"],"rows":[[1]]})");
    gConfig.CnServerPort = server.Port();
    // The quote and the semicolon would end a text literal if the code were pasted into the
    // statement.
    gConfig.CompanyCode = QStringLiteral("9'1;");
    gConfig.StoreCode = QStringLiteral("0002");
    gConfig.PosID = QStringLiteral("03");
    ASSERT_TRUE(dm().SDB_Open());
    EXPECT_TRUE(dm().GetSEVer_yn());
    EXPECT_TRUE(gConfig.CnChkSerIn);

    const QJsonObject request = server.Last();
    const QString sql = request.value("sql").toString();
    EXPECT_TRUE(sql.contains(QStringLiteral("F0000")));
    for (const char* value : {"9'1;", "0002", "03"})
        EXPECT_FALSE(sql.contains(QLatin1String(value))) << sql.toStdString();
    QStringList values;
    for (const QJsonValue& p : request.value("params").toArray())
        values << p.toObject().value("value").toString();
    // The order matters as well: company, store, then terminal. The odd company code arrives
    // unchanged.
    EXPECT_EQ(values, QStringList({"9'1;", "0002", "03"}));
}

// --- Clock ------------------------------------------------------------------

TEST_F(ConnectionsTest, ServerTimeSetsTheClock)
{
    t.StartHeadOffice();   // in this process it reads the same (fake) clock
    t.clock.time = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 789));
    ASSERT_TRUE(dm().SDB_Open());
    EXPECT_TRUE(dm().GetSrvTime());
    // The fake clock stands still between the server's reading and the set, so the time can be
    // compared exactly, down to the 789 milliseconds.
    ASSERT_EQ(t.clock.sets.size(), 1);
    EXPECT_EQ(t.clock.sets[0], QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 789)));
}

TEST_F(ConnectionsTest, RefusedClockChangeStillCountsAsSuccess)
{
    t.StartHeadOffice();
    // The fake still records the attempt before it refuses, so sets has one entry although its
    // time does not change.
    t.clock.refuse = true;
    ASSERT_TRUE(dm().SDB_Open());
    EXPECT_TRUE(dm().GetSrvTime());
    EXPECT_EQ(t.clock.sets.size(), 1);
    EXPECT_EQ(t.Log(), QString());
}

TEST_F(ConnectionsTest, ServerTimeFailuresLeaveTheClockAlone)
{
    struct Case {
        std::string answer;
        const char* logged;
    };
    // Three ways to answer without a usable time: all columns but a month 13, the right columns
    // with no row, and a row that lacks the hour and everything after it.
    const Case cases[] = {
        {R"({"columns":["YY","MM","DD","HH","NN","SS","MS"],"rows":[[2024,13,1,0,0,0,0]]})", "no valid time"},
        {R"({"columns":["YY","MM","DD","HH","NN","SS","MS"],"rows":[]})", "sent no time"},
        {R"({"columns":["YY","MM","DD"],"rows":[[2024,1,1]]})", "TDM.GetSrvTime Error:"},
    };
    for (const Case& c : cases) {
        RecordingHeadOffice server(c.answer);
        gConfig.CnServerPort = server.Port();
        ASSERT_TRUE(dm().SDB_Open());
        EXPECT_FALSE(dm().GetSrvTime());
        // Shows that the call did reach the server, so the failure lies in its answer.
        EXPECT_EQ(server.Last().value("proc").toString(), QStringLiteral("GP_SELECT_SERVER_TIME"));
        EXPECT_TRUE(t.Log().contains(QLatin1String(c.logged))) << c.logged;
    }
    EXPECT_TRUE(t.clock.sets.isEmpty());

    // Last case: no server at all, so the call fails on the connection.
    gConfig.CnServerPort = ChannelTestHome::ClosedPort();
    ASSERT_TRUE(dm().SDB_Open());
    EXPECT_FALSE(dm().GetSrvTime());
    EXPECT_TRUE(t.clock.sets.isEmpty());
}

// Neither a channel nor a local database is open here, and both calls still return true.
TEST_F(ConnectionsTest, LocalTimeLeavesTheClockAsItIs)
{
    EXPECT_TRUE(dm().GetlocTime());
    EXPECT_TRUE(t.clock.sets.isEmpty());
    EXPECT_TRUE(dm().lf_insert_LocalSync());
}

// --- LDB_Open ----------------------------------------------------------------

TEST(LocalDbSettings, NamesOfThisMachineMeanTheEmbeddedFile)
{
    TMyConfig c;
    c.CnLocalDBName = QStringLiteral("KVLB");
    c.CnLocalID = QStringLiteral("sa");
    c.CnLocalPW = QStringLiteral("pw");
    // Letter case and surrounding blanks do not count, and an empty address means this machine
    // too.
    for (const char* ip : {"", "127.0.0.1", "localhost", "LocalHost", "::1", "(local)", ".", " 127.0.0.1 "}) {
        c.CnLocalIP = QString::fromUtf8(ip);
        const TDbSettings s = LocalDbSettings(c);
        EXPECT_TRUE(IsSqlite(s)) << ip;
        EXPECT_EQ(s.databaseName, QStringLiteral("KVLB"));
        EXPECT_TRUE(s.password.isEmpty()) << "an embedded file needs no password";
    }
}

TEST(LocalDbSettings, OtherAddressesNameAServer)
{
    struct Case {
        const char* ip;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"192.168.0.10", "192.168.0.10", 5432},
        {"main-till", "main-till", 5432},
        {"192.168.0.10,6543", "192.168.0.10", 6543},
        {"127.0.0.1,5433", "127.0.0.1", 5433},
    };
    TMyConfig c;
    c.CnLocalDBName = QStringLiteral("KVLB");
    c.CnLocalID = QStringLiteral("kv");
    c.CnLocalPW = QStringLiteral("pw");
    for (const Case& k : cases) {
        c.CnLocalIP = QString::fromUtf8(k.ip);
        const TDbSettings s = LocalDbSettings(c);
        EXPECT_FALSE(IsSqlite(s)) << k.ip;
        EXPECT_EQ(s.host, QString::fromUtf8(k.host));
        EXPECT_EQ(s.port, k.port);
        EXPECT_EQ(s.databaseName, QStringLiteral("KVLB"));
        EXPECT_EQ(s.user, QStringLiteral("kv"));
        EXPECT_EQ(s.password, QStringLiteral("pw"));
    }
}

TEST(LocalDbSettings, UnusableNamesAreRefused)
{
    // The first four pair a good address with a bad name: a path, a slash, nothing, a blank. The
    // rest pair a good name with a bad address: a port that is no number, port 0, two commas, a
    // backslash, a slash, and a port without a host.
    const std::pair<const char*, const char*> cases[] = {
        {"127.0.0.1", "../KVLB"},   {"127.0.0.1", "a/b"}, {"127.0.0.1", ""},
        {"127.0.0.1", "KV LB"},     {"host,port", "KVLB"}, {"host,0", "KVLB"},
        {"host,1,2", "KVLB"},       {"srv\\SQLEXPRESS", "KVLB"}, {"/tmp/x", "KVLB"},
        {",5432", "KVLB"},
    };
    for (const auto& [ip, name] : cases) {
        TMyConfig c;
        c.CnLocalIP = QString::fromUtf8(ip);
        c.CnLocalDBName = QString::fromUtf8(name);
        EXPECT_THROW(LocalDbSettings(c), std::invalid_argument) << ip << " " << name;
    }
}

TEST_F(ConnectionsTest, EmbeddedDatabaseReopensWithItsProcedureTable)
{
    EXPECT_FALSE(dm().LocalConnection().isOpen());
    ASSERT_TRUE(dm().LDB_Open(false));
    EXPECT_TRUE(QFileInfo::exists(t.Home() + QStringLiteral("KVLB.db")));
    {
        // The inner block ends this query before the next LDB_Open, so no statement is still using
        // the connection when it is reopened.
        QSqlQuery q(dm().LocalConnection());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO KV_PROCEDURE (PROC_NAME, PROC_TEXT) VALUES ('GP_X_LOCAL', 'SELECT 1')")));
    }
    ASSERT_TRUE(dm().LDB_Open(false));
    // Fetched again after the reopening rather than kept from before it.
    QSqlDatabase db = dm().LocalConnection();
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.driverName(), QStringLiteral("QSQLITE"));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT PROC_TEXT FROM KV_PROCEDURE WHERE PROC_NAME = 'GP_X_LOCAL'")));
    ASSERT_TRUE(q.next());   // reopening keeps what the table holds
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("SELECT 1"));
    EXPECT_EQ(t.Log(), QString());
}

// A sale committed is on the disk (each commit flushed), and the log is not
// folded into the file at SQLite's default of 1,000 pages.
TEST_F(ConnectionsTest, EmbeddedDatabaseFlushesEachCommitAndFoldsItsLogRarely)
{
    ASSERT_TRUE(dm().LDB_Open(false));
    QSqlQuery q(dm().LocalConnection());
    const auto pragma = [&](const char* name) {
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA ") + QLatin1String(name)) && q.next()) << name;
        return q.value(0).toInt();
    };
    EXPECT_EQ(pragma("synchronous"), 2);   // FULL
    EXPECT_GT(pragma("wal_autocheckpoint"), 1000);
    // A commit of 1,500 pages stays in the log: the file does not grow by it.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (v BLOB)")));
    const qint64 before = QFileInfo(t.Home() + QStringLiteral("KVLB.db")).size();
    // One transaction makes all the rows a single commit; otherwise each insert would commit on
    // its own.
    ASSERT_TRUE(dm().LocalConnection().transaction());
    // Two blobs of 3,000 bytes do not fit in a 4,096-byte page, so each row takes a page of its
    // own: 1,500 rows make about 1,500 pages, or 6.1 MB.
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (zeroblob(3000))")));
    ASSERT_TRUE(dm().LocalConnection().commit());
    // 1,000 pages are 4,096,000 bytes. The log must hold more than that and the main file must
    // have grown by less; had the commit been folded in, the file would have grown by about 6.1
    // MB.
    EXPECT_GT(QFileInfo(t.Home() + QStringLiteral("KVLB.db-wal")).size(), 1000 * 4096);
    EXPECT_LT(QFileInfo(t.Home() + QStringLiteral("KVLB.db")).size(), before + 1000 * 4096);
    EXPECT_EQ(t.Log(), QString());
}

// The local tables come with the schema upgrade of the first online start:
// before it there is no till to open, and the log names what is missing.
TEST_F(ConnectionsTest, LocalTablesAreCheckedWhenOpenedForWork)
{
    // The argument decides whether the tables are checked: the same new file opens with false and
    // is refused with true.
    ASSERT_TRUE(dm().LDB_Open(false));
    EXPECT_FALSE(dm().LDB_Open(true));
    EXPECT_TRUE(t.Log().contains(QStringLiteral("TDM.LDB_Open Error:the local table TBLMST is missing")))
        << t.Log().toStdString();

    // Local version 0 makes the upgrade start from the beginning, so it creates the tables that
    // the check looks for.
    gConfig.CnLocalVer = 0;
    TDMU dmu([this] { return dm().LocalConnection(); }, [] { return true; });
    dmu.UpdateLocalTable();
    // Clears the error logged above, so the empty log below speaks for the second opening only.
    QFile::remove(gsLogFile);
    EXPECT_TRUE(dm().LDB_Open(true));
    EXPECT_EQ(t.Log(), QString());

    // Dropping one table from a complete set shows that the check goes beyond TBLMST, the first
    // one it missed.
    QSqlQuery(dm().LocalConnection()).exec(QStringLiteral("DROP TABLE TBLMMO_BACKUP"));
    EXPECT_FALSE(dm().LDB_Open(true));
    EXPECT_TRUE(t.Log().contains(QStringLiteral("the local table TBLMMO_BACKUP is missing")));
}

TEST_F(ConnectionsTest, UnreachableServerFailsAndLogsWithoutThePassword)
{
    // The port after the comma makes this a database server although the address is this machine.
    // Nobody listens there, so opening fails, with the fixture's password among the settings that
    // must stay out of the log.
    gConfig.CnLocalIP = QStringLiteral("127.0.0.1,") + ChannelTestHome::ClosedPort();
    EXPECT_FALSE(dm().LDB_Open(false));
    EXPECT_FALSE(dm().LocalConnection().isOpen());
    const QString log = t.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("TDM.LDB_Open Error:"))) << log.toStdString();
    EXPECT_FALSE(log.contains(kTestLocalPassword));
}

TEST_F(ConnectionsTest, UnusableLocalNameFailsAndLogs)
{
    gConfig.CnLocalDBName = QStringLiteral("../outside");
    EXPECT_FALSE(dm().LDB_Open(true));
    EXPECT_TRUE(t.Log().contains(QStringLiteral("TDM.LDB_Open Error:the local database name is no plain file name")));
    // The name would have led one folder above the temporary home; nothing may be created there.
    EXPECT_FALSE(QFileInfo::exists(t.Home() + QStringLiteral("../outside.db")));
}

} // namespace
