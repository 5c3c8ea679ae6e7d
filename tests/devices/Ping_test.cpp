// TCM::CheckPing and TCM::CheckPingWhile with a stand-in echo and scripted
// answers; the one real echo goes to localhost.
#include "platform/Ping.h"

#include "config/InstallSettings.h"
#include "platform/ModalAnswers.h"
#include "platform/TestLogFile.h"
#include "platform/uKV_Common.h"

#include <QList>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The dialog text is compared in full, so a change of wording has to be made here as well.
const QString kQuestion = QStringLiteral("인터넷 연결 상태가 원할하지 않습니다. 다시한번 연결 상태를 확인하시겠습니까?");

// Replaces the program-wide echo function and install settings for each test, so no packet is sent
// and the answers come from results_ in order.
class CheckPingTest : public ::testing::Test {
protected:
    struct Call {
        QString host;
        int timeoutMs;
        int payloadBytes;
    };

    void SetUp() override
    {
        savedInstall_ = gInstall;
        gInstall.CheckHost = "check.example";
        InstallPing([this](const QString& host, int timeoutMs, int payloadBytes) {
            calls_.append({host, timeoutMs, payloadBytes});
            // takeFirst needs a list that isn't empty, so a used-up script answers NoReply. A row
            // with no echoes therefore describes a host that never answers.
            return results_.isEmpty() ? TPingResult::NoReply : results_.takeFirst();
        });
    }
    void TearDown() override
    {
        // The installed function points at this fixture, so it has to be taken out before the
        // fixture is destroyed.
        InstallPing({});
        gInstall = savedInstall_;
    }

    QList<TPingResult> results_;   // the echo's answers in turn; NoReply when used up
    QList<Call> calls_;
    TTestLogFile log_;
    TInstallSettings savedInstall_;
};

TEST_F(CheckPingTest, SendsOneEchoOf128BytesToTheCheckHost)
{
    results_ = {TPingResult::Reply, TPingResult::NoReply};
    TCM cm;
    EXPECT_TRUE(cm.CheckPing());
    EXPECT_FALSE(cm.CheckPing());
    ASSERT_EQ(calls_.size(), 2);
    EXPECT_EQ(calls_[0].host, "check.example");
    EXPECT_EQ(calls_[0].timeoutMs, 2000);
    EXPECT_EQ(calls_[0].payloadBytes, 128);
    // A host that doesn't answer is an ordinary result and leaves no log entry, unlike an echo
    // that can't be sent.
    EXPECT_TRUE(log_.text().isEmpty());
}

TEST_F(CheckPingTest, AnEchoThatCannotBeSentFailsAndIsLoggedOnce)
{
    results_ = {TPingResult::Reply, TPingResult::Error, TPingResult::Error, TPingResult::Reply, TPingResult::Error};
    TCM cm;
    EXPECT_TRUE(cm.CheckPing());
    EXPECT_FALSE(cm.CheckPing());
    EXPECT_FALSE(cm.CheckPing());
    // Two errors in a row are logged once; the reply further down ends the run, so the error after
    // it is logged again.
    EXPECT_EQ(log_.text().count("TCM.CheckPing Error:"), 1);
    EXPECT_TRUE(log_.text().contains("\"check.example\"")) << log_.text().toStdString();
    EXPECT_TRUE(cm.CheckPing());    // working again: the next failure is news
    EXPECT_FALSE(cm.CheckPing());
    EXPECT_EQ(log_.text().count("TCM.CheckPing Error:"), 2);
}

TEST_F(CheckPingTest, CheckPingWhileAsksAfterEachFailedEcho)
{
    // Each failed echo asks one question, and anything but Yes ends the loop. After eleven
    // failures it ends even though every answer was Yes, and a reply to the eleventh echo needs
    // only ten questions. An Error counts as a failed echo just as NoReply does.
    const struct Case {
        const char* title;
        QList<TPingResult> echoes;
        QList<int> answers;
        bool result;
        int pings;
    } cases[] = {
        {"answered at once", {TPingResult::Reply}, {}, true, 1},
        {"No at the first question", {}, {mrNo}, false, 1},
        {"dialog closed without a choice", {}, {mrCancel}, false, 1},
        {"Yes, then an answer", {TPingResult::NoReply, TPingResult::Reply}, {mrYes}, true, 2},
        {"Yes, Yes, then No", {TPingResult::Error}, {mrYes, mrYes, mrNo}, false, 3},
        {"eleven failures", {}, QList<int>(11, mrYes), false, 11},
        {"answered at the eleventh", QList<TPingResult>(10, TPingResult::NoReply) << TPingResult::Reply,
         QList<int>(10, mrYes), true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ModalAnswers::Script script;
        for (int answer : c.answers)
            ModalAnswers::Push("PosDialog", answer);
        results_ = c.echoes;
        calls_.clear();

        EXPECT_EQ(TCM().CheckPingWhile(), c.result);
        EXPECT_EQ(calls_.size(), c.pings);
        // Every scripted answer was used, and the next check shows that no dialog came up without
        // one.
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
        const QList<ModalAnswers::Asked> asked = ModalAnswers::AskedDialogs();
        ASSERT_EQ(asked.size(), c.answers.size());
        for (const ModalAnswers::Asked& a : asked) {
            EXPECT_EQ(a.message, kQuestion);
            EXPECT_EQ(a.kind, dtYesNo);
        }
    }
}

TEST(CheckPing, LocalhostAnswersARealEcho)
{
    bool allowed = false;
    // Either kind of ICMP socket is enough for the real echo; the test only finds out whether one
    // can be opened and closes it at once.
    for (int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            allowed = true;
        }
    }
    if (!allowed)
        GTEST_SKIP() << "no ICMP socket here: the group is outside net.ipv4.ping_group_range and there is no "
                        "CAP_NET_RAW";
    const TInstallSettings saved = gInstall;
    gInstall.CheckHost = "localhost";
    // No fixture restores the settings here. EXPECT lets the test go on after a failure, so the
    // next line still puts them back.
    EXPECT_TRUE(TCM().CheckPing());
    gInstall = saved;
}

}  // namespace
