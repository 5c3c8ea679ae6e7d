/*
 * Tests password verifiers on their own first, then the exchange of staff rows between a head
 * office and the terminal's local F0050. The fixture starts the head office before each list test,
 * while the local table begins empty, so tests that compare the local copy first call
 * RefreshStaffList or add rows themselves. Later steps read the copy back by staff number, or log
 * in against the head office, to see which side changed. Stopping the head office stands for a
 * lost connection.
 */
#include "StaffTerminal.h"

#include "staff/Login.h"
#include "staff/StaffUsers.h"
#include "staff/StaffUsersPassword.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// --- Password verifiers -------------------------------------------------------

TEST(StaffPasswords, VerifierMatchesOnlyItsPassword)
{
    const QString verifier = HashPassword(QStringLiteral("1234"));
    EXPECT_TRUE(verifier.startsWith(QStringLiteral("$argon2id$")));
    // libsodium's crypto_pwhash_STRBYTES is 128 with the closing zero, so 127 characters is the
    // longest text it can write.
    EXPECT_LE(verifier.size(), 127);   // fits the widened UIPPAS
    EXPECT_FALSE(verifier.contains(QStringLiteral("1234")));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("1234"), verifier));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("12345"), verifier));
    EXPECT_FALSE(VerifyPassword(QString(), verifier));
    // salted: the same password gives another verifier each time
    EXPECT_NE(HashPassword(QStringLiteral("1234")), verifier);
}

// The memory a verifier's check takes, in KiB (its "m=" cost); -1 when absent.
int MemoryCostKiB(const QString& verifier)
{
    // The costs stand between two dollar signs, as in "$m=7168,t=5,p=1$". The pattern takes the
    // digits between "$m=" and the comma, here 7168, which is exactly the 7 * 1024 limit.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\$m=(\\d+),")).match(verifier);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every login checks a verifier; its memory cost is the till's peak at that
// moment, so it stays small (more passes make up for it).
TEST(StaffPasswords, VerifierCheckTakesSevenMebibytesAtMost)
{
    const QString verifier = HashPassword(QStringLiteral("1234"));
    EXPECT_GT(MemoryCostKiB(verifier), 0) << verifier.toStdString();
    EXPECT_LE(MemoryCostKiB(verifier), 7 * 1024) << verifier.toStdString();
    // t is the number of passes. The commas on both sides keep the check exact: "t=5" alone would
    // also be found in "t=50".
    EXPECT_TRUE(verifier.contains(QStringLiteral(",t=5,"))) << verifier.toStdString();
}

TEST(StaffPasswords, EmptyOrMalformedVerifiersMatchNothing)
{
    // The second case is the password itself stored as plain text, which must not match by simple
    // comparison. The third has the right prefix but no usable rest, and the last is longer than a
    // verifier can be.
    for (const QString& bad : {QString(), QStringLiteral("1234"), QStringLiteral("$argon2id$broken"),
                               QString(200, QLatin1Char('$'))}) {
        EXPECT_FALSE(VerifyPassword(QStringLiteral("1234"), bad)) << bad.toStdString();
        EXPECT_FALSE(VerifyPassword(QString(), bad)) << bad.toStdString();
    }
}

TEST(StaffPasswords, KoreanPasswordsWork)
{
    // The password is hashed as UTF-8, so the check has to encode it the same way. The wrong
    // password lacks the last syllable, 9 bytes instead of 12, and must not pass as a prefix.
    const QString verifier = CheapVerifier(QStringLiteral("비밀번호"));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("비밀번호"), verifier));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("비밀번"), verifier));
}

// --- The staff list and the local copy ------------------------------------------

class StaffListTest : public StaffTerminalTest {
protected:
    void SetUp() override
    {
        StaffTerminalTest::SetUp();
        // A failed ASSERT or a skip in the base SetUp ends just that function, so it is asked for
        // again here. Going on would start a head office without a usable local database.
        if (IsSkipped() || HasFatalFailure())
            return;
        StartHeadOffice();
    }

    // n more staff of store 9999 at the head office, numbers S01 ...
    void AddHeadOfficeStaff(int n)
    {
        // The numbers are padded to two digits: i = 1 gives S01 with login 501, i = 21 gives S21
        // with login 521. Text order therefore equals number order, and these logins follow the
        // demo logins 100 and 200.
        for (int i = 1; i <= n; ++i) {
            home->OnHeadOffice(StaffInsertText({.number = QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')),
                                                .login = QStringLiteral("5%1").arg(i, 2, 10, QLatin1Char('0')),
                                                .password = QStringLiteral("pw%1").arg(i),
                                                .barcode = QStringLiteral("77%1").arg(i),
                                                .name = QStringLiteral("직원%1").arg(i),
                                                .rights = Rights("YS"),
                                                .duty = QStringLiteral("홀")}));
        }
    }
};

TEST_P(StaffListTest, DemoStaffReachTheLocalCopyWithTheirVerifiers)
{
    const QVector<TStaffEntry> list = RefreshStaffList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QString::fromUtf8(kDemoManager.name));
    EXPECT_EQ(list[0].loginId, QLatin1String(kDemoManager.login));
    EXPECT_EQ(list[0].duty, QStringLiteral("점장"));
    EXPECT_EQ(list[1].loginId, QLatin1String(kDemoCashier.login));

    EXPECT_EQ(LocalCount(), 2);
    EXPECT_EQ(LocalText("UIBUUT", kDemoManager.number), QStringLiteral("9999"));
    // UIPASS and UIPPAS are two columns: the first must stay empty, the second carries the
    // verifier.
    EXPECT_TRUE(LocalText("UIPASS", kDemoManager.number).isEmpty());
    EXPECT_TRUE(VerifyPassword(QLatin1String(kDemoManager.password), LocalText("UIPPAS", kDemoManager.number)));
    EXPECT_EQ(LocalText("UIMAUG", kDemoManager.number).toInt(), 1);
    EXPECT_EQ(LocalText("UIMAUG", kDemoCashier.number).toInt(), 0);
    for (const char* secret : {kDemoManager.password, kDemoCashier.password})
        EXPECT_FALSE(LocalValues().contains(QLatin1String(secret)));

    // the local login now works offline
    gConfig.CnChkSerIn = false;
    // The password is checked against the verifier that the refresh brought over. The result is
    // empty when nobody matches, so it is asserted before it is read.
    const std::optional<TStaffLogin> who =
        FindStaffLogin({kDemoCashier.login, kDemoCashier.password, ""}, DM->UseHeadOffice());
    ASSERT_TRUE(who);
    EXPECT_EQ(who->UIADNB, QLatin1String(kDemoCashier.number));
}

TEST_P(StaffListTest, DemoStaffVerifiersTakeLittleMemoryToCheck)
{
    // These verifiers come with the demo rows and not from a HashPassword call here, so their cost
    // has to be held to the same limit separately.
    RefreshStaffList();
    for (const char* number : {kDemoManager.number, kDemoCashier.number}) {
        const QString verifier = LocalText("UIPPAS", number);
        EXPECT_GT(MemoryCostKiB(verifier), 0) << number;
        EXPECT_LE(MemoryCostKiB(verifier), 7 * 1024) << number;
    }
}

TEST_P(StaffListTest, OnlyTheFirstTwentyAreShownAndCopied)
{
    AddHeadOfficeStaff(21);   // 23 with the demo staff
    const QVector<TStaffEntry> list = RefreshStaffList();
    // The two demo logins and 501 to 518 make 20. That is why 518 comes last and S19 to S21 must
    // be missing from the local table as well.
    ASSERT_EQ(list.size(), kStaffButtons);
    EXPECT_EQ(LocalCount(), kStaffButtons);
    EXPECT_EQ(list.last().loginId, QStringLiteral("518"));
    EXPECT_EQ(LocalCount(QStringLiteral("UIADNB IN ('S19', 'S20', 'S21')")), 0);
}

TEST_P(StaffListTest, LocalRowsAreMatchedOnTheirKey)
{
    // A local row with the manager's login id but another staff number is
    // another person: it is neither overwritten nor removed.
    AddLocal({.number = "L1", .login = kDemoManager.login, .password = "0000", .name = "다른사람",
              .rights = Rights("Y")});
    // The manager's own row, out of date.
    AddLocal({.number = kDemoManager.number, .login = "old", .password = "old", .name = "옛이름",
              .rights = Rights("")});
    RefreshStaffList();
    // L1 stays, the manager's row is updated in place and the cashier's is added: 3 rows. Matching
    // on the login id would have hit L1, which also has login 100.
    EXPECT_EQ(LocalCount(), 3);
    EXPECT_EQ(LocalText("ABNAME", "L1"), QStringLiteral("다른사람"));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("0000"), LocalText("UIPPAS", "L1")));
    EXPECT_EQ(LocalText("ABNAME", kDemoManager.number), QString::fromUtf8(kDemoManager.name));
    EXPECT_EQ(LocalText("UIPUSR", kDemoManager.number), QLatin1String(kDemoManager.login));
    // The outdated row was added without rights, so a 1 here shows that the refresh renews the
    // rights along with name and login.
    EXPECT_EQ(LocalText("UIKAUG", kDemoManager.number).toInt(), 1);
}

TEST_P(StaffListTest, AFailedRefreshChangesNothing)
{
    AddLocal({.number = "L1", .login = "61", .password = "0000", .rights = Rights("Y")});
    // Destroying the head office makes the refresh fail. L1 must survive, so old rows may not be
    // cleared before the new list has arrived.
    home->headOffice.reset();
    EXPECT_ANY_THROW(RefreshStaffList());
    EXPECT_EQ(LocalCount(), 1);
}

TEST_P(StaffListTest, OfflineListIsEveryLocalRowUpToTwenty)
{
    // The 22 rows alternate between two companies, 11 each. A list limited to one company would
    // hold 11 entries, so reaching 20 shows that the company is not a filter.
    for (int i = 0; i < 22; ++i)
        AddLocal({.company = i % 2 ? "9999" : "1111", .number = QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')),
                  .login = QString::number(i), .name = QStringLiteral("사람%1").arg(i), .duty = "주방"});
    const QVector<TStaffEntry> list = LocalStaffList();
    ASSERT_EQ(list.size(), kStaffButtons);
    QSet<QString> ids;
    for (const TStaffEntry& e : list) {
        ids << e.loginId;
        EXPECT_EQ(e.duty, QStringLiteral("주방"));
    }
    // A set drops repeated logins, so 20 ids mean that no row was listed twice.
    EXPECT_EQ(ids.size(), kStaffButtons);
}

// --- Password change ---------------------------------------------------------

TEST_P(StaffListTest, PasswordChangeAtTheHeadOfficeRenewsTheLocalVerifier)
{
    // The refresh puts the cashier's row into the local table; without it there would be no local
    // verifier for the change to renew.
    RefreshStaffList();
    ASSERT_TRUE(ChangeStaffPassword(kDemoCashier.login, kDemoCashier.password, QStringLiteral("2468")));

    // the head office takes the new password only
    EXPECT_TRUE(FindStaffLogin({kDemoCashier.login, "2468", ""}, true));
    EXPECT_FALSE(FindStaffLogin({kDemoCashier.login, kDemoCashier.password, ""}, true));
    // and so does the local copy, at once
    EXPECT_TRUE(VerifyPassword(QStringLiteral("2468"), LocalText("UIPPAS", kDemoCashier.number)));
    EXPECT_FALSE(VerifyPassword(QLatin1String(kDemoCashier.password), LocalText("UIPPAS", kDemoCashier.number)));
    // the manager is untouched
    EXPECT_TRUE(VerifyPassword(QLatin1String(kDemoManager.password), LocalText("UIPPAS", kDemoManager.number)));
    EXPECT_FALSE(home->Log().contains(QStringLiteral("2468")));
}

TEST_P(StaffListTest, RefusedPasswordChangesChangeNothing)
{
    RefreshStaffList();
    // Verifiers are salted, so even storing the same password again would give another text.
    // Comparing the whole text therefore shows that nothing was written.
    const QString before = LocalText("UIPPAS", kDemoCashier.number);
    struct Case {
        const char* id;
        const char* current;
        const char* next;
    };
    const Case cases[] = {
        {kDemoCashier.login, "0000", "2468"},                  // wrong current password
        {"999", kDemoCashier.password, "2468"},                // unknown staff
        {kDemoCashier.login, kDemoCashier.password, ""},       // no new password
        {kDemoCashier.login, kDemoManager.password, "2468"},   // someone else's password
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ChangeStaffPassword(c.id, c.current, c.next)) << c.id << " " << c.current;
    EXPECT_EQ(LocalText("UIPPAS", kDemoCashier.number), before);
    EXPECT_TRUE(FindStaffLogin({kDemoCashier.login, kDemoCashier.password, ""}, true));
}

TEST_P(StaffListTest, UnreachableHeadOfficeIsAnError)
{
    home->headOffice.reset();
    // A refused change returns false, as in the test above, while a head office that can't be
    // reached throws. Callers can tell a wrong password from a lost connection.
    EXPECT_ANY_THROW(ChangeStaffPassword(kDemoCashier.login, kDemoCashier.password, QStringLiteral("2468")));
}

KV_DATABASE_TEST_SUITE(StaffListTest);

}  // namespace
