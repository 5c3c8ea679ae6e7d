// Staff passwords cannot be guessed at speed through the head office: the
// login, the password change and the notice board's post passwords count
// failures per staff member and per terminal, lock them for a while, log each
// failure without what was typed, and let the right password in once the lock
// has ended. The time is a test clock, never the machine's.
#include "CallingTerminal.h"
#include "HeadOfficeSchema.h"
#include "NoticeBoard.h"
#include "PasswordAttempts.h"
#include "StaffPasswords.h"
#include "staff/StaffUsersPassword.h"
#include "platform/ProcedureRunner.h"
#include "platform/SystemClock.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QSqlQuery>

namespace {

class TestClock : public SystemClock {
public:
    QDateTime now() const override { return time; }
    QDateTime time = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
};

class PasswordAttemptsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InstallClock(&clock);
        QSqlDatabase db = Connection();
        ASSERT_NO_THROW(ApplySchema(db, SourcePath("/headoffice/schema")));
        RegisterStaffPasswords();
        RegisterNoticeBoard();
        runner.emplace(db, ScriptFolder(SourcePath("/headoffice/procedures")));
    }

    void TearDown() override
    {
        InstallClock(nullptr);
        DatabaseTest::TearDown();
    }

    // A call as terminal 9999/9999/<terminal> makes it: the row count, or -1 when refused.
    int Call(const char* procedure, const TProcParams& params, const char* terminal = "99")
    {
        const TerminalId who{QStringLiteral("9999"), QStringLiteral("9999"), QString::fromLatin1(terminal)};
        const CallingTerminalScope caller(who);
        const PasswordAttemptsScope scope(attempts);
        try {
            const TRowSet rows = runner->Call(QString::fromLatin1(procedure), params);
            if (rows.ColumnIndex(QStringLiteral("RESULT")) >= 0)
                return rows.Value(0, QStringLiteral("RESULT")).toString() == u"OK" ? 1 : 0;
            return rows.RowCount();
        } catch (const ProcedureError& e) {
            lastError = QString::fromUtf8(e.what());
            return -1;
        }
    }

    int Login(const char* user, const char* password, const char* terminal = "99")
    {
        return Call(StaffLoginProcedure,
                    {Param("@A_CMCD", "9999"), Param("@A_STCD", "9999"), Param("@A_USER", user),
                     Param("@A_PWD", password), Param("@A_BAR", "")},
                    terminal);
    }

    int ChangePassword(const char* user, const char* password, const char* terminal = "99")
    {
        return Call(StaffPasswordProcedure,
                    {Param("@A_CMCD", "9999"), Param("@A_STCD", "9999"), Param("@A_USID", user),
                     Param("@A_PASS", password), Param("@A_NWPW", password)},
                    terminal);
    }

    void Wait(qint64 secs) { clock.time = clock.time.addSecs(secs); }

    TestClock clock;
    PasswordAttempts attempts;
    std::optional<ProcedureRunner> runner;
    QString lastError;
};

TEST_P(PasswordAttemptsTest, AStaffMemberIsLockedAfterFiveWrongPasswordsAndGetsInWhenTheLockEnds)
{
    testing::internal::CaptureStderr();
    for (const char* wrong : {"0001", "0002", "0003", "0004"})
        EXPECT_EQ(Login("100", wrong), 0) << wrong;
    EXPECT_EQ(Login("100", "1234"), 1);   // the right one starts afresh
    for (const char* wrong : {"0005", "0006", "0007", "0008", "0009"})
        EXPECT_EQ(Login("100", wrong), 0) << wrong;
    EXPECT_EQ(Login("100", "1234"), -1) << "locked: not even the right password is checked";
    EXPECT_TRUE(lastError.contains(QStringLiteral("로그인이 잠겼습니다. 비밀번호를 여러 번 잘못 입력하여 30초 동안")))
        << lastError.toStdString();
    EXPECT_EQ(Login("200", "5678"), 1) << "another staff member of the terminal";
    Wait(29);
    EXPECT_EQ(Login("100", "1234"), -1);
    Wait(1);
    EXPECT_EQ(Login("100", "0010"), 0);   // the lock ended; this failure locks for twice as long
    Wait(59);
    EXPECT_EQ(Login("100", "1234"), -1);
    Wait(1);
    EXPECT_EQ(Login("100", "1234"), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("GP_SELECT_F0050_POS_LOGIN: wrong password of staff 100 of 9999/9999 from terminal 9999/9999/99"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("locked for 30 s"), std::string::npos) << log;
    for (const char* typed : {"0001", "0005", "0009", "0010", "1234"})
        EXPECT_EQ(log.find(typed), std::string::npos) << typed;
}

TEST_P(PasswordAttemptsTest, ATerminalTryingManyStaffIsLockedAndOthersAreNot)
{
    testing::internal::CaptureStderr();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Login(i % 2 ? "100" : "200", "0000"), 0) << i;   // each staff member 5 times: both locked
    EXPECT_EQ(Login("100", "1234", "97"), 1) << "the staff member's failures at 99 do not hold at 97";
    Wait(20);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Login(QByteArray::number(900 + i).constData(), "0000", "98"), 0) << i;
    Wait(10);   // the staff member's lock has ended, terminal 98's has not
    EXPECT_EQ(Login("100", "1234", "98"), -1) << "terminal 98 is locked";
    EXPECT_EQ(Login("100", "1234", "97"), 1);
    testing::internal::GetCapturedStderr();
}

// A second terminal of the store trying a manager's password again and again
// locks the manager out of that terminal only.
TEST_P(PasswordAttemptsTest, OneTerminalsWrongPasswordsDoNotLockAStaffMemberOutOfTheOthers)
{
    testing::internal::CaptureStderr();
    for (int round = 0; round < 12; ++round) {
        const int answer = Login("100", "0000", "98");
        EXPECT_TRUE(answer == 0 || answer == -1) << round;
        EXPECT_EQ(Login("100", "1234", "99"), 1) << round;
        Wait(40);
    }
    EXPECT_EQ(Login("100", "1234", "98"), -1);
    EXPECT_TRUE(lastError.contains(QStringLiteral("로그인이 잠겼습니다."))) << lastError.toStdString();
    EXPECT_TRUE(lastError.contains(QStringLiteral("분"))) << lastError.toStdString();
    testing::internal::GetCapturedStderr();
}

TEST_P(PasswordAttemptsTest, AManagerLetsALockedStaffMemberTryAgainEverywhere)
{
    testing::internal::CaptureStderr();
    const auto unlock = [&](const char* manager, const char* password) {
        return Call(StaffUnlockProcedure, {Param("@A_CMCD", "9999"), Param("@A_STCD", "9999"), Param("@A_USER", "200"),
                                           Param("@A_MGR", manager), Param("@A_MGRPWD", password)},
                    "97");
    };
    for (const char* terminal : {"98", "99"}) {
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Login("200", "0000", terminal), 0) << terminal << i;
        EXPECT_EQ(Login("200", "5678", terminal), -1) << terminal;
    }
    EXPECT_EQ(unlock("100", "0000"), 0) << "a wrong manager password";
    EXPECT_EQ(unlock("200", "5678"), 0) << "a cashier is no manager";
    EXPECT_EQ(Login("200", "5678", "99"), -1);
    EXPECT_EQ(unlock("100", "1234"), 1);
    EXPECT_EQ(Login("200", "5678", "98"), 1);
    EXPECT_EQ(Login("200", "5678", "99"), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("manager 100 let staff 200 of 9999/9999 try again"), std::string::npos) << log;
    EXPECT_EQ(log.find("1234"), std::string::npos) << log;
}

TEST_P(PasswordAttemptsTest, PasswordChangesAndBoardPasswordsAreHeldTheSameWay)
{
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ChangePassword("100", "0000"), 0) << i;
    EXPECT_EQ(ChangePassword("100", "1234"), -1);
    EXPECT_EQ(Login("100", "1234"), -1) << "the same staff member";
    Wait(30);
    EXPECT_EQ(ChangePassword("100", "1234"), 1);

    QSqlQuery q(Connection());
    ASSERT_TRUE(q.exec("INSERT INTO F4503 (CBCMCD, CBNUMB, CBSEQ, CBBUUT, CBADNB, CBTITL, CBCONT, CBWRER, CBPSWD) "
                       "VALUES ('9999', 901, 0, '9999', '00000100', 't', 'c', 'w', '" + HashPassword("77").toLatin1()
                       + "')"));
    const auto remove = [&](const char* password) {
        return Call(BoardDeleteProcedure, {Param("@A_CMCD", "9999"), Param("@A_NUMB", 901), Param("@A_SEQ", 0),
                                           Param("@A_ADNB", "00000100"), Param("@A_PASSWORD", password)});
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(remove("00"), -1) << i;
        EXPECT_TRUE(lastError.contains(QStringLiteral("wrong password"))) << lastError.toStdString();
    }
    EXPECT_EQ(remove("77"), -1);
    EXPECT_TRUE(lastError.contains(QStringLiteral("초 동안"))) << lastError.toStdString();
    QSqlQuery kept(Connection());
    ASSERT_TRUE(kept.exec("SELECT COUNT(*) FROM F4503 WHERE CBNUMB = 901") && kept.next());
    EXPECT_EQ(kept.value(0).toInt(), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("GP_DELETE_F4503_COMMUNITYBOARD: wrong password of staff 00000100"), std::string::npos) << log;
    EXPECT_EQ(log.find("0000 "), std::string::npos) << log;
}

KV_DATABASE_TEST_SUITE(PasswordAttemptsTest);

}  // namespace
