// The login dialog and the start login: keypad, barcode capture, the check of
// the typed login by mode, the temporary login of TDM::CheckLogin, the picker.
#include "staff/StaffTerminal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "staff/Login.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "shell/ui/ProgramStartUp.h"
#include "shell/ui/u101_Splash.h"
#include "staff/ui/u501_Login.h"
#include "staff/ui/u501_MainLogin.h"
#include "staff/ui/u502_MngUsers.h"

namespace {

// Drives the login dialog through real button clicks and key presses. Two local users exist, and
// B2 is already logged in as the cashier. A login that goes through as A1 therefore shows as
// CnUserID turning from B2 to A1, while a refused or verify-only one leaves B2 in place.
class LoginWindowTest : public StaffTerminalTest {
protected:
    void SetUp() override
    {
        StaffTerminalTest::SetUp();
        // A skip or a fatal assertion in the base SetUp ends just that function, so it is checked
        // again here. Without this the rows below would be added to a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Has the typed login checked against the local rows added below, so most cases need no
        // head office.
        gConfig.localyn = QStringLiteral("1");
        AddLocal({.number = "A1", .login = "11", .password = "1111", .barcode = "880011", .name = "가나",
                  .rights = Rights("YJTPHKMSGU")});
        AddLocal({.number = "B2", .login = "22", .password = "2222", .barcode = "880022", .name = "다라",
                  .rights = Rights("Y")});
        // The starting login. B2 holds the single right Y, so a permission flag that turns on
        // later must have come from A1.
        ApplyStaffLogin({"B2", "다라", Rights("Y")}, lmCashier);
        login = std::make_unique<TF501_Login>();
        // TDM::CheckLogin is given no window, so the dialog has to be reachable through this
        // global.
        F501_Login = login.get();
    }

    void TearDown() override
    {
        // Cleared before the window is destroyed, so the global does not point at a dead dialog.
        // googletest runs TearDown after a skipped or failed SetUp too, where login is still null
        // and the reset does nothing.
        F501_Login = nullptr;
        login.reset();
        StaffTerminalTest::TearDown();
    }

    // Tags 0 to 9 are the digit keys. 501 confirms, 503 moves to the next edit, 504 empties the
    // current edit and 505 deletes its last character. Of the negative tags, -1 closes, -2 opens
    // the password change and -4 opens the user picker.
    void Click(int tag) { QTest::mouseClick(login->Button(tag), Qt::LeftButton); }
    // Pass digits only: digitValue() gives -1 for any other character, and -1 is the tag of the
    // close button.
    void Type(const QString& digits)
    {
        for (QChar c : digits)
            Click(c.digitValue());
    }

    ModalAnswers::Script script;
    std::unique_ptr<TF501_Login> login;
};

// 503 walks id, password, barcode and back to the id. Each edit keeps its text on the way round,
// so the "98" is still there at the end.
TEST_P(LoginWindowTest, KeypadTypesIntoTheCurrentEdit)
{
    login->show();
    EXPECT_EQ(login->CurrEdit, login->edt_ID);
    Type("123");
    EXPECT_EQ(login->edt_ID->text(), QStringLiteral("123"));
    // Takes one character off the end: "123" becomes "12".
    Click(505);
    EXPECT_EQ(login->edt_ID->text(), QStringLiteral("12"));
    Click(503);
    EXPECT_EQ(login->CurrEdit, login->edt_PWD);
    Type("98");
    Click(503);
    EXPECT_EQ(login->CurrEdit, login->edt_Barcode);
    Type("7");
    Click(504);
    EXPECT_TRUE(login->edt_Barcode->text().isEmpty());
    Click(503);
    EXPECT_EQ(login->CurrEdit, login->edt_ID);
    EXPECT_EQ(login->edt_PWD->text(), QStringLiteral("98"));
    EXPECT_TRUE(login->psBarCode.isEmpty());   // the keypad does not feed the barcode capture
}

// An id with neither password nor barcode is too little to check, so the dialog asks for more and
// stays open.
TEST_P(LoginWindowTest, ConfirmWithoutEnoughInputAsksForIt)
{
    login->show();
    Type("11");
    // The answer must be queued before the click, because the message box opens and is answered
    // inside it.
    ModalAnswers::Push("PosDialog", mrCancel);
    Click(501);
    EXPECT_TRUE(login->isVisible());
    ASSERT_EQ(ModalAnswers::AskedDialogs().size(), 1);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].message, QStringLiteral("사용자 정보를 정확하게 입력해주세요"));
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].kind, dtInfo);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].delay, 2000);
}

// The full path of a keypad login: id, next edit, password, confirm. The user, the permissions and
// LastLogin are all set by the time the window has closed.
TEST_P(LoginWindowTest, CashierLoginByKeypad)
{
    login->piLoginMod = lmCashier;
    login->show();
    Type("11");
    Click(503);
    Type("1111");
    Click(501);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), mrOk);
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("A1"));
    EXPECT_EQ(gConfig.CnUserName, QStringLiteral("가나"));
    // Comes from A1's rights; under B2 this flag is off, as the verify-only case shows.
    EXPECT_TRUE(gConfig.PmsMAUG);
    EXPECT_TRUE(gConfig.CnTempID.isEmpty());
    // Asserted, not just expected, because the next line dereferences it.
    ASSERT_TRUE(login->LastLogin);
    EXPECT_EQ(login->LastLogin->UIADNB, QStringLiteral("A1"));
    // closing empties all but the id
    EXPECT_EQ(login->edt_ID->text(), QStringLiteral("11"));
    EXPECT_TRUE(login->edt_PWD->text().isEmpty());
    EXPECT_TRUE(login->edt_Barcode->text().isEmpty());
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
}

// The password differs from the right one in its last digit, 1112 against 1111. The refusal leaves
// the cashier B2 logged in and sets no LastLogin.
TEST_P(LoginWindowTest, WrongPasswordKeepsTheWindowAndTheFields)
{
    login->show();
    Type("11");
    Click(503);
    Type("1112");
    ModalAnswers::Push("PosDialog", mrCancel);
    Click(501);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("사용자 ID가 일치하지 않거나 비밀번호가 맞지 않습니다.")});
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("B2"));
    EXPECT_FALSE(login->LastLogin);
}

// With login type 1 the barcode alone is enough, so Enter at the end of a scan logs in without the
// confirm key.
TEST_P(LoginWindowTest, ScannedBarcodeLogsInAtOnceWithBarcodeOnly)
{
    gConfig.LoginType = QLatin1Char('1');
    login->show();
    // A scan arrives as ordinary key presses in whichever edit has the focus, here the id. The
    // digits are gathered in psBarCode on the side, and Enter marks their end.
    QTest::keyClicks(login->edt_ID, QStringLiteral("880011"));
    EXPECT_EQ(login->psBarCode, QStringLiteral("880011"));
    QTest::keyClick(login->edt_ID, Qt::Key_Return);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), mrOk);
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("A1"));
}

// With login type 2 Enter moves the captured digits into the barcode edit and empties the capture.
// The login then waits for the password and the confirm key.
TEST_P(LoginWindowTest, ScannedBarcodeWaitsForThePasswordWithBarcodeAndPassword)
{
    gConfig.LoginType = QLatin1Char('2');
    login->show();
    QTest::keyClicks(login->edt_Barcode, QStringLiteral("880011"));
    QTest::keyClick(login->edt_Barcode, Qt::Key_Return);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->edt_Barcode->text(), QStringLiteral("880011"));
    EXPECT_TRUE(login->psBarCode.isEmpty());
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("B2"));

    // Points the keypad at the password edit directly, in place of pressing 503 until it is
    // reached.
    login->CurrEdit = login->edt_PWD;
    Type("1111");
    Click(501);
    EXPECT_EQ(login->result(), mrOk);
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("A1"));
}

TEST_P(LoginWindowTest, EnterCopiesOnlyTheScannedDigits)
{
    // Under type 2 Enter does not log in, so the window stays open for all the steps below.
    gConfig.LoginType = QLatin1Char('2');
    login->show();
    // digits from the keypad do not count; Enter then empties the barcode
    login->edt_Barcode->setText(QStringLiteral("123"));
    Type("45");
    // The capture is empty at this point, and Enter copies it over the "123" set above.
    QTest::keyClick(login->edt_ID, Qt::Key_Return);
    EXPECT_TRUE(login->edt_Barcode->text().isEmpty());
    // letters do not enter the capture
    QTest::keyClicks(login->edt_ID, QStringLiteral("A8B8"));
    EXPECT_EQ(login->psBarCode, QStringLiteral("88"));
    // Enter in the password edit does nothing
    QTest::keyClicks(login->edt_PWD, QStringLiteral("77"));
    QTest::keyClick(login->edt_PWD, Qt::Key_Return);
    // Had the password edit fed the capture, it would now read "8877"; had its Enter been taken as
    // the end of a scan, the capture would be empty.
    EXPECT_EQ(login->psBarCode, QStringLiteral("88"));
    EXPECT_TRUE(login->edt_Barcode->text().isEmpty());
    EXPECT_TRUE(login->isVisible());
}

// Verifying checks the password of an id that is already filled in and reports through the result
// alone. A1 passes here, yet neither the cashier, the temporary login nor the permissions change.
TEST_P(LoginWindowTest, VerifyOnlyChangesNoLoginField)
{
    login->piLoginMod = lmVerify;
    login->edt_ID->setText(QStringLiteral("11"));
    login->edt_CasherName->setText(QStringLiteral("가나"));
    login->show();
    // With the id given, the window opens on the password, so the digits below go there without
    // pressing 503.
    EXPECT_EQ(login->CurrEdit, login->edt_PWD);
    Type("1111");
    Click(501);
    EXPECT_EQ(login->result(), mrOk);
    EXPECT_EQ(login->edt_ID->text(), QStringLiteral("11"));
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("B2"));
    EXPECT_TRUE(gConfig.CnTempID.isEmpty());
    // A cashier login as A1 would have turned PmsMAUG on.
    EXPECT_FALSE(gConfig.PmsMAUG || gConfig.PmtMAUG);
}

// Being offline outweighs localyn: even with "0" the local rows decide.
TEST_P(LoginWindowTest, AnOfflineTerminalLogsInLocallyWhateverLocalyn)
{
    gConfig.localyn = QStringLiteral("0");
    gConfig.CnChkSerIn = false;
    login->show();
    Type("22");
    Click(503);
    Type("2222");
    Click(501);
    // B2 was the cashier from the start, so this result is what tells that the login went through.
    EXPECT_EQ(login->result(), mrOk);
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("B2"));
}

// Runs a wrong login, a right one by barcode and one that ends in a database error, then searches
// the log of all three. Each attempt uses its own password or barcode, so a leak can be traced to
// its step.
TEST_P(LoginWindowTest, NoCredentialReachesTheLog)
{
    gConfig.LoginType = QLatin1Char('1');
    login->show();
    // Clicking an edit makes it the one the keypad types into.
    QTest::mouseClick(login->edt_ID, Qt::LeftButton);
    Type("11");
    QTest::mouseClick(login->edt_PWD, Qt::LeftButton);
    Type("1119");
    QTest::mouseClick(login->edt_Barcode, Qt::LeftButton);
    ModalAnswers::Push("PosDialog", mrCancel);
    Click(501);   // wrong
    // Empties the password and then the id left from the refused attempt, so that the scan below
    // is what logs in.
    QTest::mouseClick(login->edt_PWD, Qt::LeftButton);
    Click(504);
    QTest::mouseClick(login->edt_ID, Qt::LeftButton);
    Click(504);
    QTest::keyClicks(login->edt_ID, QStringLiteral("880011"));
    QTest::keyClick(login->edt_ID, Qt::Key_Return);   // right, by barcode
    ASSERT_EQ(login->result(), mrOk);
    // Makes the next check fail inside the database. The dialog has to catch that and log it as a
    // CheckLogin error without the typed values.
    DM->LocalConnection().close();
    login->show();
    // Set directly rather than by keypad, so the count of logged digit lines below stays at the
    // two of the first id.
    login->edt_ID->setText(QStringLiteral("11"));
    login->edt_PWD->setText(QStringLiteral("1118"));
    ModalAnswers::Push("PosDialog", mrCancel);
    Click(501);   // a database error

    const QString log = home->Log();
    EXPECT_TRUE(log.contains(QStringLiteral("TF501_Login:확 인")));
    EXPECT_TRUE(log.contains(QStringLiteral("TF501_Login.CheckLogin Error:")));
    // Both wrong passwords, the barcode, the right password and the mark of a stored password
    // verifier.
    for (const char* secret : {"1119", "1118", "880011", "1111", "argon2id"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret;
    // Pressed digits are logged one a line: only the id's two.
    EXPECT_EQ(log.count(QRegularExpression(QStringLiteral("TF501_Login:[0-9]$"),
                                           QRegularExpression::MultilineOption)),
              2)
        << log.toStdString();
}

TEST_P(LoginWindowTest, CheckLoginAsksForATemporaryLoginThroughTheDialog)
{
    // Leftovers of an earlier use. TDM::CheckLogin must empty both edits and switch the mode
    // before it shows the dialog, which the callback below checks.
    login->edt_ID->setText(QStringLiteral("22"));
    login->edt_PWD->setText(QStringLiteral("stale"));
    login->piLoginMod = lmCashier;
    // The callback runs while the dialog counts as open and plays the user. It calls the check
    // itself, and the queued mrOk then stands for the closing of the window.
    ModalAnswers::Push("TF501_Login", mrOk, [](QObject* w) {
        auto* dlg = qobject_cast<TF501_Login*>(w);
        ASSERT_TRUE(dlg);
        EXPECT_TRUE(dlg->edt_ID->text().isEmpty());
        EXPECT_TRUE(dlg->edt_PWD->text().isEmpty());
        EXPECT_EQ(dlg->piLoginMod, lmTemporary);
        dlg->edt_ID->setText(QStringLiteral("11"));
        dlg->edt_PWD->setText(QStringLiteral("1111"));
        EXPECT_TRUE(dlg->CheckLogin());
    });
    EXPECT_TRUE(DM->CheckLogin(6, true));
    EXPECT_EQ(gConfig.CnTempID, QStringLiteral("A1"));
    // The temporary login is kept beside the cashier's and does not replace it.
    EXPECT_EQ(gConfig.CnUserID, QStringLiteral("B2"));
    {
        // The temporary login lasts no longer than this scope: A1 before the block, empty after
        // it.
        TTempLoginScope scope;
    }
    EXPECT_TRUE(gConfig.CnTempID.isEmpty());

    // When the dialog is cancelled, a message follows and the caller gets false.
    ModalAnswers::Push("TF501_Login", mrCancel);
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->CheckLogin(6, true));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("로그인 해주세요.")});
}

TEST_P(LoginWindowTest, PickerFillsNameAndId)
{
    // Must come before the picker is built, since its constructor lists the users and takes the
    // local copy when offline.
    gConfig.CnChkSerIn = false;
    TF502_MngUsers picker;
    F502_MngUsers = &picker;
    // Buttons count from 0, so 1 is the second user, B2 with login 22.
    ModalAnswers::Push("TF502_MngUsers", mrOk, [](QObject* w) { qobject_cast<TF502_MngUsers*>(w)->PressUser(1); });
    login->show();
    Click(-4);
    EXPECT_EQ(picker.piMode, 2);
    EXPECT_EQ(login->edt_CasherName->text(), QStringLiteral("다라"));
    EXPECT_EQ(login->edt_ID->text(), QStringLiteral("22"));

    // Cancelling the picker does not bring back the earlier choice; it empties both name and id.
    ModalAnswers::Push("TF502_MngUsers", mrCancel);
    Click(-4);
    EXPECT_TRUE(login->edt_CasherName->text().isEmpty());
    EXPECT_TRUE(login->edt_ID->text().isEmpty());

    // the password change opens the window on the typed id and name
    login->edt_ID->setText(QStringLiteral("11"));
    login->edt_CasherName->setText(QStringLiteral("가나"));
    ModalAnswers::Push("TF502_MngUsers", mrCancel);
    Click(-2);
    EXPECT_EQ(picker.piMode, 0);
    EXPECT_EQ(picker.lb_ID->text(), QStringLiteral("11"));
    EXPECT_EQ(picker.lb_Name->text(), QStringLiteral("가나"));
    // The picker is a local about to go out of scope, so the global must not keep its address.
    F502_MngUsers = nullptr;
}

TEST_P(LoginWindowTest, CloseButtonCancels)
{
    login->show();
    Click(-1);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), mrCancel);
}

TEST_P(LoginWindowTest, EscapeCancels)
{
    login->show();
    QTest::keyClick(login->edt_ID, Qt::Key_Escape);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), mrCancel);
}

// TEST_P bodies run only once their suite is instantiated with parameters, which is done here.
KV_DATABASE_TEST_SUITE(LoginWindowTest);

// --- The start login --------------------------------------------------------

class MainLoginTest : public ::testing::Test {
protected:
    ChannelTestHome home;
    ModalAnswers::Script script;
};

// Counts of 8, 15 and 25 give one, two and three pages, which fits ten notices a page. Paging
// stops at either end instead of wrapping round.
TEST_F(MainLoginTest, NoticePagesFollowTheCount)
{
    TF501_MainLogin w;
    // The window is not shown in this test, so isVisible() would be false throughout.
    // isVisibleTo() asks whether the panel would show if pan_Note did.
    auto page = [&w] {
        return w.Panel158->isVisibleTo(w.pan_Note) ? 1 : w.Panel170->isVisibleTo(w.pan_Note) ? 2 : 3;
    };
    w.AlrimAllCount = 25;
    EXPECT_EQ(page(), 1);
    w.NextPage();
    EXPECT_EQ(page(), 2);
    w.NextPage();
    EXPECT_EQ(page(), 3);
    w.NextPage();
    EXPECT_EQ(page(), 3);
    w.PreviousPage();
    EXPECT_EQ(page(), 2);
    w.PreviousPage();
    w.PreviousPage();
    EXPECT_EQ(page(), 1);

    w.AlrimAllCount = 8;
    w.NextPage();
    EXPECT_EQ(page(), 1);
    w.AlrimAllCount = 15;
    w.NextPage();
    w.NextPage();
    EXPECT_EQ(page(), 2);
}

// Offline both calls return without doing anything.
TEST_F(MainLoginTest, NoticesNeedTheHeadOffice)
{
    TF501_MainLogin w;
    gConfig.CnChkSerIn = false;
    w.Alrim();
    EXPECT_EQ(w.AlrimAllCount, 0);
    w.ReadNotice(0);
    EXPECT_EQ(w.piOpt, 0);
    // online with a head office that does not answer: logged, nothing shown
    gConfig.CnChkSerIn = true;
    w.Alrim();
    EXPECT_EQ(w.AlrimAllCount, 0);
    EXPECT_TRUE(home.Log().contains(QStringLiteral("TF501_MainLogin.Alrim Error:")));
}

// Its cancel ends the program: Escape leaves it open.
TEST_F(MainLoginTest, EscapeClosesNothing)
{
    TF501_MainLogin w;
    w.show();
    QTest::keyClick(w.edt_ID, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainLoginTest, LogsInTheCashierAtTheHeadOffice)
{
    home.StartHeadOffice();
    ASSERT_TRUE(DM->SDB_Open());
    gConfig.CnChkSerIn = true;
    // With "0" and the terminal online, the login is checked at the head office.
    gConfig.localyn = QStringLiteral("0");
    TF501_MainLogin w;
    w.show();
    w.edt_ID->setText(QLatin1String(kDemoManager.login));
    w.CurrEdit = w.edt_PWD;
    // Turns each character into its key tag, so the password must consist of digits.
    for (const char* c = kDemoManager.password; *c; ++c)
        w.Press(*c - '0');
    w.Press(501);
    EXPECT_EQ(w.result(), mrOk);
    EXPECT_EQ(gConfig.CnUserID, QLatin1String(kDemoManager.number));
    EXPECT_TRUE(gConfig.PmsHAUG);
    EXPECT_TRUE(home.Log().contains(QStringLiteral("TF501_MainLogin:확 인")));
}

// After wrong passwords the head office holds the login locked: the staff
// are told so and for how long, and a manager lets them try again.
TEST_F(MainLoginTest, ALockedLoginSaysSoAndAManagerLetsTheStaffTryAgain)
{
    home.StartHeadOffice();
    ASSERT_TRUE(DM->SDB_Open());
    gConfig.CnChkSerIn = true;
    gConfig.localyn = QStringLiteral("0");
    TF501_MainLogin w;
    w.show();
    const auto login = [&](const char* password) {
        w.edt_ID->setText(QStringLiteral("200"));
        w.edt_PWD->setText(QLatin1String(password));
        // Clears the result of the attempt before, so an mrOk read later can only come from this
        // one.
        w.setResult(0);
        w.Press(501);
    };
    // Five wrong passwords set the lock, each with one message. After that even the right password
    // 5678 is refused.
    for (int i = 0; i < 5; ++i) {
        ModalAnswers::Push("PosDialog", mrCancel);
        login("0000");
    }
    const auto manager = [](const QString& text) {
        // Captures the text by value, because the callback runs later, when the input box opens
        // and the argument is gone.
        return [text](QObject* o) { o->findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(text); };
    };
    // The first round fails the manager check and the second passes it.
    for (const char* managerPassword : {"0000", kDemoManager.password}) {
        // Drops the dialogs recorded so far, so the count below starts at zero for each round.
        ModalAnswers::Clear();
        ModalAnswers::Push("PosDialog", mrCancel);   // the refusal
        ModalAnswers::Push("PosDialog", mrYes);      // a manager lets the staff member try again
        ModalAnswers::Push("TfrmMyInputBox", mrOk, manager(QLatin1String(kDemoManager.login)));
        ModalAnswers::Push("TfrmMyInputBox", mrOk, manager(QLatin1String(managerPassword)));
        ModalAnswers::Push("PosDialog", mrCancel);
        login("5678");
        // Holds in the second round too: the manager lifts the lock but does not log the staff
        // member in, who has to try again.
        EXPECT_NE(w.result(), mrOk);
        const QList<ModalAnswers::Asked> asked = ModalAnswers::AskedDialogs();
        // The refusal, the question and the outcome; the two input boxes are not counted here.
        ASSERT_EQ(asked.size(), 3) << managerPassword;
        EXPECT_TRUE(asked[0].message.startsWith(QStringLiteral("로그인이 잠겼습니다. 비밀번호를 여러 번 잘못 입력하여 ")))
            << asked[0].message.toStdString();
        EXPECT_TRUE(asked[0].message.contains(QStringLiteral("초 동안"))) << asked[0].message.toStdString();
        // Compares pointers, not text. This works because the second entry of the loop's list is
        // that very pointer.
        EXPECT_EQ(asked[2].message, QString::fromUtf8(managerPassword == kDemoManager.password
                                                          ? "잠금을 풀었습니다. 다시 로그인하세요."
                                                          : "관리자 확인에 실패했습니다."));
        EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
    }
    ModalAnswers::Clear();
    ModalAnswers::Begin();
    // No answer is queued, as a login after the unlock should raise no message.
    login("5678");
    EXPECT_EQ(w.result(), mrOk);
    EXPECT_FALSE(home.Log().contains(QStringLiteral("5678")));
}

// --- The start login of the program start ------------------------------------------

TEST(StartLogin, PassesOnlyWithTheStartLoginsOk)
{
    ModalAnswers::Script script;
    TF101_Splash splash;
    splash.show();
    ProgramStartUp steps(QString(), &splash);
    // Builds the window by its class name and sets the global that StartLogin() relies on.
    steps.CreateWindow(QStringLiteral("TF501_MainLogin"));
    ASSERT_TRUE(F501_MainLogin);

    ModalAnswers::Push("TF501_MainLogin", mrCancel);
    EXPECT_FALSE(steps.StartLogin());
    // The splash makes way for the login and comes back only when the login was confirmed.
    EXPECT_FALSE(splash.isVisible());

    ModalAnswers::Push("TF501_MainLogin", mrOk);
    EXPECT_TRUE(steps.StartLogin());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());

    steps.FreeStartWindows();
    EXPECT_FALSE(F501_MainLogin);
}

}  // namespace
