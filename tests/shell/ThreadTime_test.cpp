#include "ChannelTestHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class ThreadTimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        gShowOnlineState = [this](bool online) {
            shown << online;
            onInterfaceThread = onInterfaceThread && QThread::currentThread() == qApp->thread();
        };
    }

    // Lets the interface thread run what is handed to it until `count` checks
    // showed their result (or a generous deadline passes).
    void RunUntilShown(int count)
    {
        QDeadlineTimer deadline(30s);
        while (shown.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    }

    ChannelTestHome t;
    QList<bool> shown;
    bool onInterfaceThread = true;
};

TEST_F(ThreadTimeTest, OfflineCheckShowsOfflineWithoutAskingTheHeadOffice)
{
    t.echoResult = TPingResult::Error;
    gConfig.CnChkSerIn = true;
    TThreadTime check;
    check.timechk();
    EXPECT_EQ(shown, QList<bool>{false});
    EXPECT_FALSE(gConfig.CnChkSerIn);
    // No channel is open: a head-office check would have logged its failure.
    EXPECT_FALSE(t.Log().contains(QStringLiteral("GetSEVer_yn")));
}

TEST_F(ThreadTimeTest, OnlineCheckAsksTheHeadOffice)
{
    t.StartHeadOffice();
    ASSERT_TRUE(t.dm->SDB_Open());
    TThreadTime check;
    check.timechk();
    EXPECT_EQ(shown, QList<bool>{true});

    t.OnHeadOffice(QStringLiteral("DELETE FROM F0000"));
    check.timechk();
    EXPECT_EQ(shown, QList<bool>({true, false}));
}

TEST_F(ThreadTimeTest, CheckWithoutDataModuleOrWithAFailingHookIsHarmless)
{
    TThreadTime check;
    DM = nullptr;
    check.timechk();
    EXPECT_TRUE(shown.isEmpty());
    DM = t.dm.get();

    gShowOnlineState = [](bool) { throw std::runtime_error("icon gone"); };
    EXPECT_NO_THROW(check.timechk());
    EXPECT_TRUE(t.Log().contains(QStringLiteral("TThreadTime.timechk Error:icon gone")));
}

TEST_F(ThreadTimeTest, ThreadHandsEveryCheckToTheInterfaceThread)
{
    TThreadTime check(1ms);
    check.start();
    RunUntilShown(3);
    check.Stop();
    EXPECT_TRUE(check.isFinished());
    EXPECT_GE(shown.size(), 3);
    EXPECT_TRUE(onInterfaceThread);
    EXPECT_GE(t.echoes.size(), 3);

    const qsizetype afterStop = shown.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), afterStop);
}

TEST_F(ThreadTimeTest, StopEndsAWaitForTheInterfaceThread)
{
    TThreadTime check(1h);
    check.start();
    // The interface thread runs nothing here: the thread waits for it until Stop.
    QThread::msleep(20);
    check.Stop();
    EXPECT_TRUE(check.isFinished());
    EXPECT_TRUE(shown.isEmpty());   // a check handed over after the stop does not run
}

TEST_F(ThreadTimeTest, StopEndsTheSleep)
{
    TThreadTime check(1h);
    check.start();
    RunUntilShown(1);
    ASSERT_EQ(shown.size(), 1);
    check.Stop();   // would otherwise take an hour
    EXPECT_TRUE(check.isFinished());
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(ThreadTimeTest, OneThreadForTheProgram)
{
    ThreadTime();
    TThreadTime* const first = gTimeCheck;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isRunning());
    ThreadTime();
    EXPECT_EQ(gTimeCheck, first);
    RunUntilShown(1);
    EXPECT_EQ(shown.size(), 1);   // the first check runs at once, the next after 5 s
    StopThreadTime();
    EXPECT_EQ(gTimeCheck, nullptr);
}

} // namespace
