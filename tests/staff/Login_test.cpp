/*
 * Checks how staff log in at the till and what a login then permits. LoginAllowed decides from
 * gConfig.LoginType which combinations of id, password and barcode count, and FindStaffLogin looks
 * the person up, locally when its last argument is false and at the head office when it is true.
 * ApplyStaffLogin copies the person into gConfig, either as cashier or as temporary user, and
 * HasRight and DM->CheckLogin judge by those fields until DM->UnCheckLogin clears the temporary
 * ones. Since gConfig is global, tests that change it must restore it or start from a known login.
 */
#include "StaffTerminal.h"

#include "platform/RowSet.h"
#include "staff/Login.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

namespace {

// --- Which logins the login type allows ----------------------------------------

TEST(LoginAllowed, FollowsTheLoginTypeOnEveryPath)
{
    struct Case {
        char type;
        const char* id;
        const char* password;
        const char* barcode;
        bool allowed;
    };
    const Case cases[] = {
        // an id and a password always
        {'0', "11", "pw", "", true}, {'1', "11", "pw", "", true}, {'2', "11", "pw", "", true},
        {'2', "11", "", "", false}, {'2', "", "pw", "", false},
        // a barcode alone only with "barcode only"
        {'1', "", "", "880011", true}, {'2', "", "", "880011", false}, {'0', "", "", "880011", false},
        // a barcode and a password with "1" and "2"
        {'1', "", "pw", "880011", true}, {'2', "", "pw", "880011", true},
        // "0" ignores the barcode: the id and password decide
        {'0', "11", "pw", "880011", true}, {'0', "", "pw", "880011", false},
    };
    // The whole configuration is saved and put back after the loop. The loop uses EXPECT, which
    // carries on after a failed row, so the restore is still reached.
    const TMyConfig saved = gConfig;
    for (const Case& c : cases) {
        gConfig.LoginType = QLatin1Char(c.type);
        EXPECT_EQ(LoginAllowed({c.id, c.password, c.barcode}), c.allowed)
            << c.type << " id=" << c.id << " pw=" << c.password << " bar=" << c.barcode;
    }
    gConfig = saved;
}

// --- Local logins, on each engine ----------------------------------------------

class LocalLoginTest : public StaffTerminalTest {
protected:
    void SetUp() override
    {
        StaffTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.localyn = QStringLiteral("1");
        // Number, login id, password and barcode differ within each row, so the staff number that
        // comes back shows which row was matched and not merely that one was.
        AddLocal({.number = "A1", .login = "11", .password = "1111", .barcode = "880011", .name = "가나",
                  .rights = Rights("YK")});
        AddLocal({.number = "B2", .login = "22", .password = "2222", .barcode = "880022", .name = "다라",
                  .rights = Rights("Y")});
        // no Y right: never logs in locally
        AddLocal({.number = "C3", .login = "33", .password = "3333", .barcode = "880033", .name = "마바",
                  .rights = Rights("KMS")});
        // another company
        AddLocal({.company = "8888", .number = "D4", .login = "44", .password = "4444", .barcode = "880044",
                  .name = "사아", .rights = Rights("Y")});
        // a second staff member with the login id "22": the password tells them apart
        AddLocal({.number = "E5", .login = "22", .password = "5555", .barcode = "880055", .name = "자차",
                  .rights = Rights("YM")});
    }
};

TEST_P(LocalLoginTest, TableOfLogins)
{
    struct Case {
        char type;
        const char* id;
        const char* password;
        const char* barcode;
        const char* found;   // staff number, or "" for none
    };
    // In the last row the id and password belong to A1 and the barcode to B2. Finding A1 proves
    // that the barcode was left out, not just tolerated.
    const Case cases[] = {
        {'2', "11", "1111", "", "A1"},
        {'2', "11", "1112", "", ""},          // wrong password
        {'2', "99", "1111", "", ""},          // unknown id
        {'2', "11", "", "", ""},              // no password
        {'1', "", "", "880011", "A1"},        // barcode alone, barcode only
        {'2', "", "", "880011", ""},          // barcode alone needs the password with "2"
        {'0', "", "", "880011", ""},          // no barcode logins
        {'2', "", "1111", "880011", "A1"},    // barcode and password
        {'2', "", "2222", "880011", ""},      // barcode and someone else's password
        {'1', "", "1111", "880011", "A1"},
        {'2', "", "", "889999", ""},          // unknown barcode
        {'2', "33", "3333", "", ""},          // without the Y right
        {'1', "", "", "880033", ""},
        {'2', "44", "4444", "", ""},          // another company
        {'2', "22", "2222", "", "B2"},        // the same id, told apart by the password
        {'2', "22", "5555", "", "E5"},
        {'0', "11", "1111", "880022", "A1"},  // "0": the barcode does not count
    };
    for (const Case& c : cases) {
        gConfig.LoginType = QLatin1Char(c.type);
        std::optional<TStaffLogin> who;
        // A refused login is an empty result, not an exception; exceptions are kept for lookups
        // that could not be carried out.
        ASSERT_NO_THROW(who = FindStaffLogin({c.id, c.password, c.barcode}, false));
        // QString() and an empty string compare equal, so "" in the found column matches the case
        // where nobody was found.
        EXPECT_EQ(who ? who->UIADNB : QString(), QString::fromLatin1(c.found))
            << c.type << " id=" << c.id << " pw=" << c.password << " bar=" << c.barcode;
    }
}

TEST_P(LocalLoginTest, ReadsNameAndTheTenRights)
{
    // Two people share the id 22. The name and the M right must come from E5, the row whose
    // password fits; B2 has another name and only Y.
    const std::optional<TStaffLogin> who = FindStaffLogin({"22", "5555", ""}, false);
    ASSERT_TRUE(who);
    EXPECT_EQ(who->ABNAME, QStringLiteral("자차"));
    EXPECT_EQ(who->rights, Rights("YM"));
}

TEST_P(LocalLoginTest, NullRightsCountAsMissing)
{
    // A1 starts with Y and K. Setting K to NULL must take that right away, and a NULL J must
    // neither grant anything nor make the login fail.
    Exec(QStringLiteral("UPDATE F0050 SET UIJAUG = NULL, UIKAUG = NULL WHERE UIADNB = 'A1'"));
    const std::optional<TStaffLogin> who = FindStaffLogin({"11", "1111", ""}, false);
    ASSERT_TRUE(who);
    EXPECT_EQ(who->rights, Rights("Y"));
}

TEST_P(LocalLoginTest, ARowWithoutVerifierTakesNoPassword)
{
    // The row has the Y right, so a refusal cannot come from missing rights.
    AddLocal({.number = "F6", .login = "66", .password = "", .barcode = "880066", .rights = Rights("Y")});
    EXPECT_FALSE(FindStaffLogin({"66", "anything", ""}, false));
    EXPECT_FALSE(FindStaffLogin({"66", "", ""}, false));
}

TEST_P(LocalLoginTest, TypedValuesAreParametersNotSql)
{
    // Pasted into the statement, the quote would close the literal and the OR would be read as
    // SQL. As a parameter the whole text is just an id that nobody has.
    EXPECT_FALSE(FindStaffLogin({"11' OR '1'='1", "x", ""}, false));
    // Type 1 is needed here: with the others a barcode alone finds nobody anyway, and the check
    // would prove nothing.
    gConfig.LoginType = QLatin1Char('1');
    EXPECT_FALSE(FindStaffLogin({"", "", "' OR UIYAUG = 1 OR '"}, false));
    // The five rows added in SetUp are still there.
    EXPECT_EQ(LocalCount(), 5);
}

TEST_P(LocalLoginTest, NoSecretReachesTheLog)
{
    gConfig.LoginType = QLatin1Char('1');
    ASSERT_TRUE(FindStaffLogin({"11", "1111", ""}, false));
    ASSERT_FALSE(FindStaffLogin({"11", "7777", ""}, false));
    ASSERT_TRUE(FindStaffLogin({"", "", "880022"}, false));
    DM->LocalConnection().close();   // a failing login logs its error
    // Id, password and barcode are all given, so an error text that quoted the login's values
    // would put them into the log read below.
    EXPECT_ANY_THROW(FindStaffLogin({"11", "1111", "880011"}, false));
    const QString log = home->Log();
    // The list covers an accepted password, a wrong one, a barcode that logged in alone and the
    // barcode of the failed lookup.
    for (const char* secret : {"1111", "7777", "880022", "880011"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret;
}

TEST_P(LocalLoginTest, TheTableKeepsNoPasswordInTheClear)
{
    const QStringList values = LocalValues();
    // QStringList::contains compares whole entries, so this looks for a field that equals a
    // password.
    for (const char* password : {"1111", "2222", "3333", "4444", "5555"})
        EXPECT_FALSE(values.contains(QLatin1String(password))) << password;
    // This is the prefix of an Argon2id hash in its encoded text form.
    EXPECT_TRUE(LocalText("UIPPAS", "A1").startsWith(QStringLiteral("$argon2id$")));
}

KV_DATABASE_TEST_SUITE(LocalLoginTest);

// --- Logins at the head office -----------------------------------------------

class HeadOfficeLoginTest : public StaffTerminalTest {
protected:
    void SetUp() override
    {
        StaffTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The head office is started only after the base class has set up its database without a
        // skip or failure.
        StartHeadOffice();
    }
};

TEST_P(HeadOfficeLoginTest, TableOfDemoStaffLogins)
{
    struct Case {
        char type;
        QString id;
        QString password;
        QString barcode;
        QString found;
    };
    const QString manager = QLatin1String(kDemoManager.number);
    const QString cashier = QLatin1String(kDemoCashier.number);
    // The refused password rows pair one demo person's login or barcode with the other's password.
    // Both halves are valid by themselves, so the lookup has to check that they belong to the same
    // person.
    const Case cases[] = {
        {'2', kDemoManager.login, kDemoManager.password, "", manager},
        {'2', kDemoCashier.login, kDemoCashier.password, "", cashier},
        {'2', kDemoManager.login, kDemoCashier.password, "", ""},   // wrong password
        {'2', "999", "1234", "", ""},                             // unknown staff
        {'1', "", "", kDemoCashier.barcode, cashier},             // barcode only
        {'2', "", "", kDemoCashier.barcode, ""},                  // barcode alone refused with "2"
        {'0', "", "", kDemoCashier.barcode, ""},                  // and with "0"
        {'2', "", kDemoManager.password, kDemoManager.barcode, manager},
        {'2', "", kDemoCashier.password, kDemoManager.barcode, ""},
    };
    for (const Case& c : cases) {
        gConfig.LoginType = QLatin1Char(c.type);
        std::optional<TStaffLogin> who;
        // The argument true sends the lookup to the head office; the expected results per login
        // type are the same as for the local table.
        ASSERT_NO_THROW(who = FindStaffLogin({c.id, c.password, c.barcode}, true));
        EXPECT_EQ(who ? who->UIADNB : QString(), c.found)
            << c.type << " id=" << c.id.toStdString() << " bar=" << c.barcode.toStdString();
    }
}

TEST_P(HeadOfficeLoginTest, DemoManagerHasEveryRightAndTheCashierFew)
{
    const std::optional<TStaffLogin> manager = FindStaffLogin({kDemoManager.login, kDemoManager.password, ""}, true);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->ABNAME, QString::fromUtf8(kDemoManager.name));
    // The string names all ten rights, so the comparison fails if a single one is missing.
    EXPECT_EQ(manager->rights, Rights("YJTPHKMSGU"));
    const std::optional<TStaffLogin> cashier = FindStaffLogin({kDemoCashier.login, kDemoCashier.password, ""}, true);
    ASSERT_TRUE(cashier);
    EXPECT_EQ(cashier->rights, Rights("YK"));   // sales and taking the money
}

TEST_P(HeadOfficeLoginTest, StaffOfAnotherStoreAreNotFound)
{
    // Id, password and the Y right are all in order; the store code is what must keep this person
    // out.
    home->OnHeadOffice(StaffInsertText({.number = "X1", .login = "71", .password = "7171", .rights = Rights("Y"),
                                        .store = "1234"}));
    EXPECT_FALSE(FindStaffLogin({"71", "7171", ""}, true));
}

// The password goes to the head office, which checks it; what comes back is
// the staff member without a verifier. Only the staff list (for the local
// copy, so that logins work offline) carries verifiers, of this store alone.
TEST_P(HeadOfficeLoginTest, NoAnswerButTheStaffListCarriesAVerifier)
{
    // This person of another store is added so that the row count of the staff list below can show
    // whether the list is limited to this store.
    home->OnHeadOffice(StaffInsertText({.number = "X1", .login = "71", .password = "7171", .rights = Rights("Y"),
                                        .store = "1234"}));
    // The procedure is called directly because FindStaffLogin passes on only the number, name and
    // rights, and would hide an extra column in the answer.
    const TRowSet login = DM->ServerProc(QStringLiteral("GP_SELECT_F0050_POS_LOGIN"),
                                         {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                          Param(QStringLiteral("@A_STCD"), gConfig.StoreCode),
                                          Param(QStringLiteral("@A_USER"), QLatin1String(kDemoManager.login)),
                                          Param(QStringLiteral("@A_PWD"), QLatin1String(kDemoManager.password)),
                                          Param(QStringLiteral("@A_BAR"), QString())});
    ASSERT_EQ(login.RowCount(), 1);
    // An index of -1 means that the column is absent altogether, not that it is present and empty.
    EXPECT_EQ(login.ColumnIndex(QStringLiteral("UIPPAS")), -1);

    const TRowSet staff = DM->ServerProc(QStringLiteral("GP_SELECT_F0050_POS_USERLIST_local"),
                                         {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                          Param(QStringLiteral("@A_STCD"), gConfig.StoreCode)});
    // Without the limit to this store the added person would make it three.
    ASSERT_EQ(staff.RowCount(), 2);
    for (int r = 0; r < staff.RowCount(); ++r) {
        EXPECT_EQ(staff.Value(r, QStringLiteral("UIBUUT")).toString(), gConfig.StoreCode);
        EXPECT_TRUE(staff.Value(r, QStringLiteral("UIPPAS")).toString().startsWith(QLatin1String("$argon2")));
    }
}

TEST_P(HeadOfficeLoginTest, AnUnreachableHeadOfficeIsAnError)
{
    // With the head office gone the lookup must throw. An empty result would look like a wrong
    // password to the caller.
    home->headOffice.reset();
    EXPECT_ANY_THROW(FindStaffLogin({kDemoManager.login, kDemoManager.password, ""}, true));
}

KV_DATABASE_TEST_SUITE(HeadOfficeLoginTest);

// --- What a login puts into gConfig ----------------------------------------------

class LoginFieldsTest : public ::testing::Test {
protected:
    // Starting from a default configuration makes sure that a field found filled below was filled
    // by ApplyStaffLogin.
    void SetUp() override { saved = gConfig; gConfig = TMyConfig{}; }
    void TearDown() override { gConfig = saved; }
    TMyConfig saved;
};

TEST_F(LoginFieldsTest, EachModeFillsItsOwnFields)
{
    const TStaffLogin who{"N1", "이름", Rights("YTMU")};
    // lmVerify only confirms who somebody is: neither the cashier's nor the temporary user's
    // fields change.
    ApplyStaffLogin(who, lmVerify);
    EXPECT_TRUE(gConfig.CnUserID.isEmpty());
    EXPECT_TRUE(gConfig.CnTempID.isEmpty());
    // The second argument of HasRight picks the set of rights: false for the cashier, true for the
    // temporary user.
    for (int m = 0; m < 10; ++m)
        EXPECT_FALSE(HasRight(m, false) || HasRight(m, true)) << m;

    ApplyStaffLogin(who, lmCashier);
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("N1"));
    EXPECT_EQ(gConfig.CnUserName, QStringLiteral("이름"));
    EXPECT_TRUE(gConfig.CnTempID.isEmpty());
    EXPECT_TRUE(gConfig.PmsYAUG && gConfig.PmsTAUG && gConfig.PmsMAUG && gConfig.PmsUAUG);
    EXPECT_FALSE(gConfig.PmsJAUG || gConfig.PmsPAUG || gConfig.PmsHAUG || gConfig.PmsKAUG || gConfig.PmsSAUG ||
                 gConfig.PmsGAUG);

    // A temporary login is kept beside the cashier's and does not replace it.
    ApplyStaffLogin({"N2", "임시", Rights("JG")}, lmTemporary);
    EXPECT_EQ(gConfig.CnTempID, QStringLiteral("N2"));
    EXPECT_EQ(gConfig.CnTempName, QStringLiteral("임시"));
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("N1"));
    // JG and YTMU have no letter in common, so mixing up the two sets would show at once. Right 0,
    // Y, must be true for the cashier and false for the temporary user.
    for (int m = 0; m < 10; ++m) {
        EXPECT_EQ(HasRight(m, true), Rights("JG")[m]) << m;
        EXPECT_EQ(HasRight(m, false), Rights("YTMU")[m]) << m;
    }
}

// --- TDM::CheckLogin and TDM::UnCheckLogin -------------------------------------

class CheckLoginTest : public ::testing::Test {
protected:
    // Every test starts with cashier C1, who holds only the Y right.
    void SetUp() override { ApplyStaffLogin({"C1", "캐셔", Rights("Y")}, lmCashier); }
    // The installed prompt captures this fixture, so it must not stay behind when the fixture is
    // destroyed.
    void TearDown() override { InstallTempLoginPrompt(nullptr); }

    // The temporary login window, answered by result; with mrOk it logs who in.
    void Prompt(int result, const TStaffLogin& who = {})
    {
        // result and who are captured by value because the prompt is called after Prompt() has
        // returned.
        InstallTempLoginPrompt([this, result, who] {
            ++prompts;
            // The temporary login has to be in gConfig before mrOk is returned, since CheckLogin
            // judges the right as soon as the prompt is answered.
            if (result == mrOk)
                ApplyStaffLogin(who, lmTemporary);
            return result;
        });
    }

    ChannelTestHome home;
    ModalAnswers::Script script;
    int prompts = 0;
};

TEST_F(CheckLoginTest, RefusalNumbersOfTheTenRights)
{
    for (int m = 0; m < 10; ++m) {
        // Each turn is refused twice: first on the rights of a cashier who has none, then on those
        // of a temporary user who has none.
        ApplyStaffLogin({"C0", "없음", {}}, lmCashier);
        ModalAnswers::Push("PosDialog", mrOk);
        EXPECT_FALSE(DM->CheckLogin(quint8(m), false)) << m;
        ApplyStaffLogin({"T0", "없음", {}}, lmTemporary);
        ModalAnswers::Push("PosDialog", mrOk);
        EXPECT_FALSE(DM->CheckLogin(quint8(m), false)) << m;
        // Ends the temporary login, so that the next turn's first check is decided by the cashier
        // again.
        ASSERT_TRUE(DM->UnCheckLogin());
    }
    QStringList expected;
    // Right m is refused with number 2m + 2 for the cashier and 2m + 1 for the temporary user. For
    // m = 6 the order is 14, then 13.
    for (int m = 0; m < 10; ++m)
        expected << QStringLiteral("권한이 없습니다%1.").arg(2 * m + 2) << QStringLiteral("권한이 없습니다%1.").arg(2 * m + 1);
    EXPECT_EQ(ModalAnswers::AskedMessages(), expected);
    for (const ModalAnswers::Asked& a : ModalAnswers::AskedDialogs()) {
        EXPECT_EQ(a.kind, dtOK);
        EXPECT_EQ(a.delay, 2000);
    }
}

TEST_F(CheckLoginTest, CashierRightsWithoutATemporaryLogin)
{
    EXPECT_TRUE(DM->CheckLogin(0, false));
    ModalAnswers::Push("PosDialog", mrOk);
    // The cashier lacks right 6, and 2 * 6 + 2 gives the 14 in the message.
    EXPECT_FALSE(DM->CheckLogin(6, false));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("권한이 없습니다14.")});
    EXPECT_TRUE(DM->CheckLogin(10, false));
    EXPECT_TRUE(DM->CheckLogin(255, false));
}

TEST_F(CheckLoginTest, CancelledTemporaryLoginTestsNoRight)
{
    Prompt(mrCancel);
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->CheckLogin(6, true));
    EXPECT_EQ(prompts, 1);
    // The message asks for a login and carries no refusal number, because no right was looked at.
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("로그인 해주세요.")});
    // even a right the cashier holds is not granted
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->CheckLogin(0, true));
}

TEST_F(CheckLoginTest, NoPromptInstalledIsACancelledLogin)
{
    // No prompt is installed in this test. CheckLogin then answers as it does for a cancelled
    // login, although the cashier holds right 0.
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->CheckLogin(0, true));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("로그인 해주세요.")});
}

TEST_F(CheckLoginTest, TemporaryUserRightsRuleUntilUnCheckLogin)
{
    // a person lacking M passes the login: refusal 13
    Prompt(mrOk, {"T1", "임시", Rights("YK")});
    // T1 holds Y and K but not M, which is right 6. The number 2 * 6 + 1 = 13 shows that the
    // temporary user's rights were judged.
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->CheckLogin(6, true));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("권한이 없습니다13.")});
    // A refusal does not end the temporary login, so T1 has to be logged out before the next
    // person is tried.
    ASSERT_TRUE(DM->UnCheckLogin());

    // a manager's temporary login grants what the cashier lacks ...
    Prompt(mrOk, {"M1", "매니저", Rights("YJTPHKMSGU")});
    // No answer is queued, since a granted right asks nothing.
    EXPECT_TRUE(DM->CheckLogin(6, true));
    EXPECT_EQ(gConfig.CnTempID, QStringLiteral("M1"));
    // ... and stays in force for checks without a login ...
    EXPECT_TRUE(DM->CheckLogin(8, false));
    // ... until it is ended: then the cashier's own rights count again
    ASSERT_TRUE(DM->UnCheckLogin());
    EXPECT_TRUE(gConfig.CnTempID.isEmpty());
    EXPECT_TRUE(gConfig.CnTempName.isEmpty());
    for (int m = 0; m < 10; ++m)
        EXPECT_FALSE(HasRight(m, true)) << m;
    ModalAnswers::Push("PosDialog", mrOk);
    // The number is now 2 * 8 + 2 = 18, the cashier's form, so the manager's rights no longer
    // count.
    EXPECT_FALSE(DM->CheckLogin(8, false));
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("권한이 없습니다18."));
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("C1"));
}

TEST_F(CheckLoginTest, TempLoginScopeEndsTheTemporaryLogin)
{
    Prompt(mrOk, {"M1", "매니저", Rights("YJTPHKMSGU")});
    {
        // The scope ends the temporary login in its destructor, so this also happens when the
        // block is left early, as by the ASSERT below.
        TTempLoginScope scope;
        ASSERT_TRUE(DM->CheckLogin(6, true));
        // Inside the block the login must still be in force; the scope may clear it only on
        // leaving.
        EXPECT_FALSE(gConfig.CnTempID.isEmpty());
    }
    EXPECT_TRUE(gConfig.CnTempID.isEmpty());
    EXPECT_FALSE(gConfig.PmtMAUG);
}

}  // namespace
