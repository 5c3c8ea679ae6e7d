// The user picker and password window, the administrator password prompt and
// the input box.
#include "staff/StaffTerminal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "config/InstallSettings.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "staff/StaffUsersPassword.h"
#include "shell/ui/InputBox.h"
#include "shell/ui/InputBoxWindow.h"
#include "staff/ui/u401_TavroPassword.h"
#include "staff/ui/u502_MngUsers.h"

namespace {

// Each test builds its own window instead of sharing one from the fixture, because the constructor
// already loads the user list. The head office or the offline flag must be set up before that.
class MngUsersTest : public StaffTerminalTest {
protected:
    // Uses the same tags as the login keypad: digits, 501 to confirm, 503 for the next edit and
    // 505 to delete one character.
    void Key(TF502_MngUsers& w, int tag) { QTest::mouseClick(w.Key(tag), Qt::LeftButton); }
    void Type(TF502_MngUsers& w, const char* digits)
    {
        for (const char* c = digits; *c; ++c)
            Key(w, *c - '0');
    }
    ModalAnswers::Script script;
};

// Building the window online fetches the two demo users, puts them on the buttons in order and
// writes them to the local table. Buttons beyond the list stay blank.
TEST_P(MngUsersTest, OnlineCreationFillsTheButtonsAndTheLocalCopy)
{
    StartHeadOffice();
    TF502_MngUsers w;
    EXPECT_EQ(w.btn_LoginList[0]->text(), QString::fromUtf8(kDemoManager.name));
    EXPECT_EQ(w.psUserID[1], QLatin1String(kDemoCashier.login));
    EXPECT_EQ(w.psUserNM[1], QStringLiteral("캐셔"));
    EXPECT_TRUE(w.btn_LoginList[2]->text().isEmpty());
    EXPECT_EQ(LocalCount(), 2);

    // The mode chooses the page when the window is shown, so it is set first.
    w.piMode = 2;
    w.show();
    EXPECT_EQ(w.pages->currentIndex(), 2);
    EXPECT_EQ(w.SelectedName(), QString::fromUtf8(kDemoManager.name));   // the first is preselected
    // One click both picks the user and closes the window with mrOk; there is no separate confirm.
    QTest::mouseClick(w.btn_LoginList[1], Qt::LeftButton);
    EXPECT_EQ(w.result(), mrOk);
    EXPECT_EQ(w.piActiveUsr, 1);
    EXPECT_EQ(w.pnl_Duty->text(), QStringLiteral("캐셔"));
    EXPECT_TRUE(home->Log().contains(QStringLiteral("TF502_MngUsers:") + QString::fromUtf8(kDemoCashier.name)));
}

TEST_P(MngUsersTest, UnreachableHeadOfficeLeavesTheButtonsEmpty)
{
    AddLocal({.number = "L1", .login = "61", .password = "0000", .name = "로컬", .rights = Rights("Y")});
    gConfig.CnChkSerIn = true;   // online by the flag, but no head office answers
    TF502_MngUsers w;
    // The window does not fall back to the local user while the flag says online.
    EXPECT_TRUE(w.btn_LoginList[0]->text().isEmpty());
    // A failed fetch must not wipe the local copy, which the offline window below still needs.
    EXPECT_EQ(LocalCount(), 1);
    EXPECT_TRUE(home->Log().contains(QStringLiteral("TF502_MngUsers.SpreadUserList Error:")));
    // offline the local copy is listed
    gConfig.CnChkSerIn = false;
    TF502_MngUsers offline;
    EXPECT_EQ(offline.btn_LoginList[0]->text(), QStringLiteral("로컬"));
    EXPECT_EQ(offline.psUserID[0], QStringLiteral("61"));
}

TEST_P(MngUsersTest, PasswordPageChecksInOrder)
{
    TF502_MngUsers w;
    w.piMode = 0;
    w.show();
    EXPECT_EQ(w.pages->currentIndex(), 0);
    EXPECT_EQ(w.edt_CurrEdit, w.edt_OldPWD);
    struct Case {
        const char* old;
        const char* new1;
        const char* new2;
        const char* message;
    };
    // The rows also fix the order of the checks. In the second and third the new passwords differ
    // as well as one being empty, and the message about the missing entry wins. Only when all
    // three are filled are 12 and 13 compared.
    const Case cases[] = {
        {"", "1", "1", "현재 비밀번호를 입력해주세요."},
        {"1", "", "1", "변경할 비밀번호를 입력해주세요."},
        {"1", "1", "", "변경할 비밀번호를 입력해주세요."},
        {"1", "12", "13", "새 비밀번호가 일치하지 않습니다. 수정할 비밀번호와 확인 비밀번호를 동일하게 넣어 주세요."},
    };
    for (const Case& c : cases) {
        w.edt_OldPWD->setText(QLatin1String(c.old));
        w.edt_NewPWD1->setText(QLatin1String(c.new1));
        w.edt_NewPwd2->setText(QLatin1String(c.new2));
        ModalAnswers::Push("PosDialog", mrCancel);
        Key(w, 501);
        // The messages add up over the loop, so the newest one belongs to this row.
        EXPECT_EQ(ModalAnswers::AskedMessages().last(), QString::fromUtf8(c.message));
        EXPECT_TRUE(w.isVisible());
    }
    // nothing was sent: no head office call, so no error was logged
    EXPECT_FALSE(home->Log().contains(QStringLiteral("ChangePasswd")));
}

TEST_P(MngUsersTest, FailingPasswordCallIsCaughtAndTold)
{
    // Keeps the constructor on the local list and leaves the password call with no head office to
    // go to, so it fails.
    gConfig.CnChkSerIn = false;
    TF502_MngUsers w;
    w.piMode = 0;
    w.SetPasswordUser(QStringLiteral("200"), QStringLiteral("이캐셔"));
    w.show();
    Type(w, "5678");
    // Moves from the old password to the first new one; the next 503 moves on to its repetition.
    Key(w, 503);
    Type(w, "2468");
    Key(w, 503);
    Type(w, "2468");
    ModalAnswers::Push("PosDialog", mrCancel);
    Key(w, 501);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("비밀번호 변경을 실패했습니다.")});
    EXPECT_TRUE(w.isVisible());
    const QString log = home->Log();
    // The failure is logged by its place, and neither password may appear with it.
    EXPECT_TRUE(log.contains(QStringLiteral("TF502_MngUsers.ChangePasswd Error:")));
    EXPECT_FALSE(log.contains(QStringLiteral("5678")));
    EXPECT_FALSE(log.contains(QStringLiteral("2468")));
}

TEST_P(MngUsersTest, PasswordChangeAtTheHeadOffice)
{
    StartHeadOffice();
    TF502_MngUsers w;
    w.piMode = 0;
    w.SetPasswordUser(QLatin1String(kDemoCashier.login), QString::fromUtf8(kDemoCashier.name));
    w.show();
    Type(w, kDemoCashier.password);
    Key(w, 503);
    Type(w, "24689");
    // Deletes the surplus 9: "24689" becomes "2468", which matches the repetition typed below.
    Key(w, 505);
    Key(w, 503);
    Type(w, "2468");
    ModalAnswers::Push("PosDialog", mrCancel);
    Key(w, 501);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("비밀번호가 변경되었습니다.")});
    // The result follows the change itself, not the mrCancel that answered the message.
    EXPECT_EQ(w.result(), mrOk);
    EXPECT_TRUE(w.edt_OldPWD->text().isEmpty());   // not kept for the next showing
    // The change reaches the local copy as well. That column holds a verifier, so the new password
    // is checked against it instead of compared as text.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("2468"), LocalText("UIPPAS", kDemoCashier.number)));
    const QString log = home->Log();
    for (const char* secret : {kDemoCashier.password, "2468", "argon2id"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret;
}

KV_DATABASE_TEST_SUITE(MngUsersTest);

// --- Administrator password ------------------------------------------------------

class TavroPasswordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gInstall is global to the program, so it is saved here and put back in TearDown for the
        // tests that follow.
        saved = gInstall;
        // The setting holds a verifier made from the password, not the password itself.
        gInstall.AdminPasswordHash = CheapVerifier(QStringLiteral("Adm1n"));
        w.show();
    }
    void TearDown() override { gInstall = saved; }
    TInstallSettings saved;
    ModalAnswers::Script script;
    // Built before SetUp fills in the verifier, so these tests rely on the prompt reading the
    // setting when it checks, not in its constructor.
    TF401_TavroPassword w;
};

TEST_F(TavroPasswordTest, WrongEntriesKeepThePromptOpenAndEmpty)
{
    // Wrong case, a trailing space, nothing at all and a missing last character: the entry must
    // match exactly and is not trimmed.
    for (const char* wrong : {"adm1n", "Adm1n ", "", "Adm1"}) {
        ModalAnswers::Push("PosDialog", mrCancel);
        // Key presses add to what is in the edit, so each entry is typed as listed only because
        // the refusal before it emptied the field.
        QTest::keyClicks(w.Tavro_Edit1, QLatin1String(wrong));
        QTest::mouseClick(w.Tavro_OK, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible()) << wrong;
        EXPECT_TRUE(w.Tavro_Edit1->text().isEmpty());
    }
    ASSERT_EQ(ModalAnswers::AskedDialogs().size(), 4);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].message, QStringLiteral("올바른 관리자 비밀번호를 입력바랍니다."));
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].kind, dtInfo);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].delay, 500);
}

TEST_F(TavroPasswordTest, TheRightPasswordByEnter)
{
    QTest::keyClicks(w.Tavro_Edit1, QStringLiteral("Adm1n"));
    // Enter in the edit does the same as the OK button.
    QTest::keyClick(w.Tavro_Edit1, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), mrOk);
    EXPECT_TRUE(w.Tavro_Edit1->text().isEmpty());
}

TEST_F(TavroPasswordTest, CancelAndEscape)
{
    // The right password is typed on purpose: cancelling still gives mrCancel and empties the
    // field.
    QTest::keyClicks(w.Tavro_Edit1, QStringLiteral("Adm1n"));
    QTest::mouseClick(w.Tavro_Cancel, Qt::LeftButton);
    EXPECT_EQ(w.result(), mrCancel);
    EXPECT_TRUE(w.Tavro_Edit1->text().isEmpty());
    w.show();
    QTest::keyClick(w.Tavro_Edit1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), mrCancel);
}

TEST_F(TavroPasswordTest, NoSettingOpensNothing)
{
    // With no verifier set, confirming is refused and the prompt stays open.
    gInstall.AdminPasswordHash.clear();
    ModalAnswers::Push("PosDialog", mrCancel);
    QTest::mouseClick(w.Tavro_OK, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
}

// --- Input box ----------------------------------------------------------------

TEST(InputBox, ReturnsTheTextWhenConfirmed)
{
    ModalAnswers::Script script;
    // ShowInputBox returns after the box has closed, so its title, prompt and default can be
    // checked only in this callback, while it is open.
    ModalAnswers::Push("TfrmMyInputBox", mrOk, [](QObject* o) {
        auto* box = qobject_cast<TfrmMyInputBox*>(o);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("SQL"));
        EXPECT_EQ(box->lbPrompt->text(), QStringLiteral("접근암호를 입력하세요"));
        EXPECT_EQ(box->edPassword->text(), QStringLiteral("pre"));
        EXPECT_EQ(box->edPassword->echoMode(), QLineEdit::Password);
        // Replaces the default "pre", so the returned text shows that the edit is read on closing.
        box->edPassword->setText(QStringLiteral("secret"));
    });
    EXPECT_EQ(ShowInputBox(QStringLiteral("SQL"), QStringLiteral("접근암호를 입력하세요"), QStringLiteral("pre")),
              QStringLiteral("secret"));
}

TEST(InputBox, CancelledIsEmptyEvenWithADefault)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("TfrmMyInputBox", mrCancel, [](QObject* o) {
        // An empty title is replaced by a standard one.
        EXPECT_EQ(qobject_cast<TfrmMyInputBox*>(o)->windowTitle(), QStringLiteral("접근암호"));
    });
    // A cancel gives an empty string and not the default, so a caller cannot tell it from an empty
    // entry that was confirmed.
    EXPECT_TRUE(ShowInputBox(QString(), QStringLiteral("?"), QStringLiteral("default")).isEmpty());
}

}  // namespace
