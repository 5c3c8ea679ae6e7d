// The program itself, started as a separate process offscreen with a home
// folder of its own.
#include "localdb/uKV_DataModuleU.h"
#include "platform/IniDocument.h"
#include "platform/LocalDatabase.h"
#include "staff/StaffUsersPassword.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <httplib.h>

#include <thread>

namespace {

const QString kProgram = BuildPath("/KV_ROVPos");
const QString kCipherLibrary = BuildPath("/dll/EnTavro.Dll");

// A head office on loopback that knows no terminal: every call gets 401, so
// the program starts offline without any traffic leaving the machine.
class RefusingHeadOffice {
public:
    RefusingHeadOffice()
    {
        server_.Post("/BIN", [](const httplib::Request&, httplib::Response& res) {
            res.status = 401;
            res.set_content(R"({"error":"unknown terminal"})", "application/json");
        });
        // The system picks a free port, so test runs side by side do not collide. Binding before
        // the thread starts means Port() is right as soon as the object exists.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~RefusingHeadOffice()
    {
        // stop() makes listen_after_bind return; only then can join() end. Destroying the thread
        // unjoined would abort the test program.
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Gives each test its own refusing head office and its own temporary home, so no log, setting or
// table passes from one test to the next.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // QFile::copy creates no folders, so InstallCipherLibrary needs this one to exist.
        QDir(home.path()).mkpath("dll");
        // Every address the program may reach is on this machine.
        QFile install(home.filePath("install.ini"));
        // The file object is local to SetUp, so the text is flushed and closed before a test
        // starts the program.
        ASSERT_TRUE(install.open(QIODevice::WriteOnly));
        install.write(QString("[INSTALL]\nHeadOfficeAddress=127.0.0.1\nHeadOfficePort=%1\n"
                              "TerminalKey=not-known-there\nCheckHost=localhost\n")
                          .arg(headOffice.Port())
                          .toUtf8());
    }

    // The local tables an earlier online start made: without them an offline
    // start ends before the login.
    void MakeLocalTables()
    {
        TDbSettings local;
        local.databaseName = QStringLiteral("KVLB");
        {
            // The inner block ends the life of db, and of the copy held by the lambda, before the
            // connection is closed below; Qt expects no QSqlDatabase object to be left on a
            // connection that is removed.
            QSqlDatabase db = OpenDatabase(local, QStringLiteral("program-test-local"), home.path() + '/');
            TDMU dmu([db] { return db; }, [] { return true; });
            ASSERT_TRUE(dmu.UpdateLocalTable());
        }
        CloseDatabase(QStringLiteral("program-test-local"));
    }

    void InstallCipherLibrary()
    {
        ASSERT_TRUE(QFile::copy(kCipherLibrary, home.filePath("dll/EnTavro.Dll")));
    }

    // Starts the program on the test's home without needing a display. The caller owns the
    // process; if a test leaves early, the QProcess destructor kills it.
    void Start(QProcess& p)
    {
        p.setProgram(kProgram);
        p.setArguments({"--home", home.path()});
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start();
        ASSERT_TRUE(p.waitForStarted());
    }

    // Joins the text of every log file in the home. Before the program has made the folder the
    // list is empty, and so is the result.
    QString Log() const
    {
        QString all;
        for (const QString& f : QDir(home.filePath("log")).entryList({"*.log"})) {
            QFile file(home.filePath("log/" + f));
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    // Reads the whole log again every 50 ms until the text turns up, or gives false after ms
    // milliseconds. The text may be any part of a line.
    bool WaitForLog(const QString& line, int ms = 20000) const
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (Log().contains(line))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    RefusingHeadOffice headOffice;
    QTemporaryDir home;
};

TEST_F(ProgramTest, StartsOfflineToTheStartLoginAndKeepsASecondCopyOut)
{
    InstallCipherLibrary();
    MakeLocalTables();
    QProcess first;
    Start(first);
    // The start stops at the staff login, which nobody answers here.
    ASSERT_TRUE(WaitForLog("로그인 정보 확인중...")) << Log().toStdString();
    // Still running shows that the program waits at the login and did not log the line and then
    // end.
    EXPECT_EQ(first.state(), QProcess::Running);

    const QString log = Log();
    EXPECT_TRUE(log.contains("인터넷연결이 안되 local 작업 으로 변환 합니다..")) << log.toStdString();
    EXPECT_TRUE(log.contains("포인트사용창  생성중..."));
    // Of these folders SetUp makes only dll.
    for (const char* folder : {"dll", "sign", "log", "media", "sign.back"})
        EXPECT_TRUE(QDir(home.filePath(folder)).exists()) << folder;
    // Every line has the log's form: "[yyyy-MM-dd hh:mm:ss]  text".
    for (const QString& line : log.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(QRegularExpression(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\]  \S)").match(line).hasMatch())
            << line.toStdString();

    // Same home as the first copy, which is still running; the second must end by itself.
    QProcess second;
    Start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    // Checked apart from the exit code, which means nothing after a crash.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(Log().count("프로그램 DLL 로딩중..."), 1);   // the second copy wrote nothing

    // Asks the program to end instead of killing it, so the wait below also tests that it obeys
    // while at the login.
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(10000));
}

TEST_F(ProgramTest, MissingCipherLibraryEndsTheStartSilently)
{
    // InstallCipherLibrary is left out on purpose: the dll folder exists but is empty.
    QProcess p;
    Start(p);
    ASSERT_TRUE(p.waitForFinished(20000));
    // The failed start still exits with 0, so only the log tells it from a good one.
    EXPECT_EQ(p.exitCode(), 0);
    const QString log = Log();
    EXPECT_TRUE(log.contains("EnTavro.Dll모듈 로드 실패")) << log.toStdString();
    EXPECT_TRUE(log.contains("프로그램 시작에 실패했습니다."));
}

}  // namespace

namespace {

// The installation's secrets set from the command line: asked twice, only the
// hash written, the other lines of install.ini kept; a mismatch or an empty
// value writes nothing.
TEST_F(ProgramTest, TheSecretOptionsStoreOnlyTheHashOfWhatWasTypedTwice)
{
    // Each typed text is the whole standard input, one line per question. The cases are two
    // matching entries, one of them in Hangul, then a mismatch, two empty lines, and an input that
    // ends before the second entry.
    const struct {
        const char* option;
        const char* key;
        const char* typed;
        int exitCode;
        const char* stored;   // null: nothing stored
    } cases[] = {
        {"--set-admin-password", "AdminPasswordHash", "관리자7\n관리자7\n", 0, "관리자7"},
        {"--set-console-code", "ConsoleCodeHash", "2580\n2580\n", 0, "2580"},
        {"--set-admin-password", "AdminPasswordHash", "1234\n1235\n", 1, nullptr},
        {"--set-console-code", "ConsoleCodeHash", "\n\n", 1, nullptr},
        {"--set-console-code", "ConsoleCodeHash", "2580\n", 1, nullptr},
    };
    const QString path = home.filePath("install.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option + std::string(" ") + c.typed);
        TIniDocument before = TIniDocument::Load(path);
        // Clears the key first, since the cases share one install.ini. Without this the mismatch
        // case would find the hash stored by the first case and fail.
        before.SetValue("INSTALL", QLatin1String(c.key), "");
        before.Save(path);
        QProcess p;
        p.setProgram(kProgram);
        p.setArguments({"--home", home.path(), QLatin1String(c.option)});
        p.start();
        ASSERT_TRUE(p.waitForStarted());
        p.write(c.typed);
        // Ends the input, so in the last case the second question meets the end of input instead
        // of waiting for more.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), c.exitCode) << p.readAllStandardError().toStdString();
        const TIniDocument after = TIniDocument::Load(path);
        // A key that is absent and one that is empty both count as nothing stored.
        const QString hash = after.Value("INSTALL", QLatin1String(c.key)).value_or(QString());
        // Checked in failing cases too: a line the option has no business with must survive.
        EXPECT_EQ(after.Value("INSTALL", "HeadOfficePort"), QString::number(headOffice.Port()));
        if (!c.stored) {
            EXPECT_EQ(hash, QString());
            continue;
        }
        EXPECT_TRUE(hash.startsWith(u'$')) << hash.toStdString();
        EXPECT_FALSE(hash.contains(QString::fromUtf8(c.stored)));
        // The hash must also be usable: the password check has to accept the typed text against
        // it.
        EXPECT_TRUE(VerifyPassword(QString::fromUtf8(c.stored), hash));
    }
    EXPECT_FALSE(QDir(home.filePath("log")).exists());   // no start ran
}

}  // namespace
