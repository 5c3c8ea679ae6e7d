/*
 * Sends lines through UpdateLog into a log folder under a temporary home and compares the files
 * byte for byte. A clock that the tests set by hand makes the time stamps and the file's day known
 * in advance. The first line names the file by the day and leaves the name in gsLogFile, which
 * later lines go on using. The home folder, that name and the clock are global to the process, so
 * the fixture sets them up before each test and undoes it afterwards.
 */
#include "platform/Log.h"

#include "platform/SystemClock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Time stands still until a test moves it, so a stamp never depends on how fast the test runs.
class FixedClock : public SystemClock {
public:
    QDateTime now() const override { return time; }
    bool set(const QDateTime& t) override
    {
        time = t;
        return true;
    }
    QDateTime time;
};

class LogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The folder has to be there beforehand: UpdateLog makes files but no folders, as a later
        // test shows.
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("log")));
        savedHome = gsHomeDir;
        savedFile = gsLogFile;
        gsHomeDir = home.path() + u'/';
        // With a name left over from earlier, the next line would go to that file instead of one
        // named by the day.
        gsLogFile.clear();
        clock.time = QDateTime(QDate(2013, 5, 2), QTime(10, 20, 30));
        InstallClock(&clock);
    }
    void TearDown() override
    {
        // The installed clock is a member of this fixture and must be taken out before it is
        // destroyed.
        InstallClock(nullptr);
        gsHomeDir = savedHome;
        gsLogFile = savedFile;
    }

    QString logPath(const char* day) const
    {
        return home.path() + QStringLiteral("/log/") + QLatin1String(day) + QStringLiteral(".log");
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir home;
    FixedClock clock;
    QString savedHome;
    QString savedFile;
};

TEST_F(LogTest, NamesTheFileByTheDayAndAppendsUtf8Lines)
{
    UpdateLog(QStringLiteral("TF201_Main:영업"));
    clock.time = clock.time.addSecs(1);
    UpdateLog(QStringLiteral("TDM.EndSale Error:timeout"));
    EXPECT_EQ(gsLogFile, logPath("20130502"));
    EXPECT_EQ(read(logPath("20130502")),
        QByteArray("[2013-05-02 10:20:30]  TF201_Main:\xEC\x98\x81\xEC\x97\x85\n"
                   "[2013-05-02 10:20:31]  TDM.EndSale Error:timeout\n"));
}

TEST_F(LogTest, KeepsTheStartDaysFileAfterMidnight)
{
    clock.time = QDateTime(QDate(2013, 5, 2), QTime(23, 59, 59));
    UpdateLog(QStringLiteral("before"));
    clock.time = QDateTime(QDate(2013, 5, 3), QTime(0, 0, 1));
    UpdateLog(QStringLiteral("after"));
    EXPECT_EQ(read(logPath("20130502")),
        QByteArray("[2013-05-02 23:59:59]  before\n[2013-05-03 00:00:01]  after\n"));
    // The day is looked at only when the file gets its name; after that just the stamps move on to
    // May 3.
    EXPECT_FALSE(QFile::exists(logPath("20130503")));
}

TEST_F(LogTest, WritesMidnightWithItsTime)
{
    // A format that leaves out a time of zero would write the date alone here.
    clock.time = QDateTime(QDate(2013, 5, 3), QTime(0, 0));
    UpdateLog(QStringLiteral("x"));
    EXPECT_EQ(read(logPath("20130503")), QByteArray("[2013-05-03 00:00:00]  x\n"));
}

TEST_F(LogTest, UsesTheFileNamedAtStartUp)
{
    gsLogFile = home.path() + QStringLiteral("/log/chosen.log");
    UpdateLog(QStringLiteral("x"));
    EXPECT_EQ(read(gsLogFile), QByteArray("[2013-05-02 10:20:30]  x\n"));
    EXPECT_FALSE(QFile::exists(logPath("20130502")));
}

// The file stays open between lines; a file taken away in between (removed,
// or moved aside) is made again under its name for the next line.
TEST_F(LogTest, AFileTakenAwayBetweenLinesIsMadeAgain)
{
    UpdateLog(QStringLiteral("first"));
    // On POSIX systems an open file follows its rename, so without a look at the name "second"
    // would end up in old.log.
    ASSERT_TRUE(QFile::rename(logPath("20130502"), logPath("old")));
    UpdateLog(QStringLiteral("second"));
    EXPECT_EQ(read(logPath("old")), QByteArray("[2013-05-02 10:20:30]  first\n"));
    EXPECT_EQ(read(logPath("20130502")), QByteArray("[2013-05-02 10:20:30]  second\n"));
    // The mask covers the rights of group and others, which a file made anew must not have either.
    EXPECT_EQ(QFile::permissions(logPath("20130502")) & 0x0077, QFileDevice::Permissions());
    ASSERT_TRUE(QFile::remove(logPath("20130502")));
    UpdateLog(QStringLiteral("third"));
    EXPECT_EQ(read(logPath("20130502")), QByteArray("[2013-05-02 10:20:30]  third\n"));
}

TEST_F(LogTest, ALineBreakInTheTextCannotStartALineOfItsOwn)
{
    UpdateLog(QStringLiteral("ERROR: syntax\nLINE 1\r\n[2013-05-02 00:00:00]  forged\rend"));
    EXPECT_EQ(read(logPath("20130502")),
        QByteArray("[2013-05-02 10:20:30]  ERROR: syntax LINE 1 [2013-05-02 00:00:00]  forged end\n"));
}

TEST_F(LogTest, ALineThatCannotBeWrittenIsLostQuietly)
{
    gsLogFile = home.path() + QStringLiteral("/missing/folder/x.log");
    EXPECT_NO_THROW(UpdateLog(QStringLiteral("lost")));
    EXPECT_FALSE(QFile::exists(gsLogFile));
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/missing")).exists());
}

TEST_F(LogTest, LinesOfSeveralThreadsStayWhole)
{
    constexpr int Threads = 8;
    constexpr int Lines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < Lines; ++i)
                UpdateLog(QStringLiteral("thread %1 line %2 주문").arg(t).arg(i));
        });
    for (std::thread& th : threads)
        th.join();
    const QStringList lines = QString::fromUtf8(read(logPath("20130502"))).split(u'\n', Qt::SkipEmptyParts);
    // 8 threads with 200 lines each make 1600. The count finds lost lines and the pattern below
    // finds mixed ones; the order between threads is left open.
    ASSERT_EQ(lines.size(), Threads * Lines);
    static const QRegularExpression whole(QStringLiteral("^\\[2013-05-02 10:20:30\\]  thread \\d line \\d+ 주문$"));
    for (const QString& line : lines)
        EXPECT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}

} // namespace
