// The cash count: the change rule between counts, amounts, the total, the
// payout, the pay-in and the next float; the pad; and what OK does in each
// mode, on each engine.
#include "screens/closing/u610_CountCash.h"

#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

// Drives the cash count window through real mouse clicks and key presses, then reads the results
// back from its edits, its labels and the F4600 table. Each test picks a mode with Show, focuses
// an edit with Touch and enters digits with Type, which presses the pad for whichever edit is
// current. Opening cash has to be stored before Show when a test depends on the hold amount. OK in
// a storing mode asks questions, so the answers are pushed before the press.
class CountCashWindow : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before the path is chosen.
        if (IsSkipped() || HasFatalFailure())
            return;
        UsePath(TPath::Local);
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture tears down, so it does not outlive what
        // that fixture set up.
        dlg.reset();
        BusinessDayTest::TearDown();
    }

    void Show(int mode)
    {
        dlg = std::make_unique<TF610_CountCash>();
        dlg->piMode = mode;
        dlg->show();
    }
    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Takes decimal digits only: digitValue gives -1 for other characters, which would index
    // outside btn_Num.
    void Type(const QString& digits)
    {
        for (QChar c : digits)
            Press(dlg->btn_Num[c.digitValue()]);
    }
    void Touch(QLineEdit* edit) { QTest::mouseClick(edit, Qt::LeftButton); }

    std::unique_ptr<TF610_CountCash> dlg;
};

TEST_P(CountCashWindow, HeldCollectedAndDepositedGiveTheNextFloat)
{
    Show(TF610_CountCash::modeCountOnly);
    // Nothing is touched first, so this also shows that the window opens on the first count.
    Type(QStringLiteral("1"));   // one 100,000-won note
    EXPECT_EQ(dlg->edt_Amt[0]->text(), QStringLiteral("100,000"));
    EXPECT_EQ(dlg->edt_TotalAmount->text(), QStringLiteral("100,000"));
    Touch(dlg->edt_OutAmt);
    Type(QStringLiteral("30000"));
    Touch(dlg->edt_InAmt);
    Type(QStringLiteral("5000"));
    // The next float is the total less the payout plus the pay-in: 100,000 - 30,000 + 5,000.
    EXPECT_EQ(dlg->edt_NextAmt->text(), QStringLiteral("75,000"));
    // A next float typed in sets the payout.
    Touch(dlg->edt_NextAmt);
    // The rule solved the other way: 100,000 + 5,000 - 100,000 leaves a payout of 5,000. The
    // digits replace the 75,000 that stood in the edit.
    Type(QStringLiteral("100000"));
    EXPECT_EQ(dlg->edt_OutAmt->text(), QStringLiteral("5,000"));
}

TEST_P(CountCashWindow, AnAmountGivesItsCountAndLeavingItRoundsToWholeNotes)
{
    Show(TF610_CountCash::modeCountOnly);
    Touch(dlg->edt_Amt[1]);
    Type(QStringLiteral("125000"));
    // 125,000 holds two whole 50,000 notes. The odd 25,000 stays visible while the edit is current
    // and is dropped on leaving it, when the amount becomes 2 x 50,000.
    EXPECT_EQ(dlg->edt_Cnt[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(dlg->edt_Amt[1]->text(), QStringLiteral("125,000"));
    Press(dlg->btn_Next);
    EXPECT_EQ(dlg->edt_Amt[1]->text(), QStringLiteral("100,000"));
    EXPECT_EQ(dlg->edt_Curr, dlg->edt_Amt[2]);
    EXPECT_EQ(dlg->edt_TotalAmount->text(), QStringLiteral("100,000"));
}

TEST_P(CountCashWindow, ACountGivesItsAmountAndTheSurplusFollowsTheHoldAmount)
{
    ASSERT_TRUE(DM->StartCash(Currency(50000), QChar(1)));
    Show(TF610_CountCash::modeCountOnly);
    EXPECT_EQ(dlg->Label3->text(), QStringLiteral("50,000"));
    EXPECT_EQ(dlg->Label2->text(), QStringLiteral("0")) << "no surplus before the first count";
    Touch(dlg->edt_Cnt[2]);
    Type(QStringLiteral("3"));
    EXPECT_EQ(dlg->edt_Amt[2]->text(), QStringLiteral("30,000"));
    EXPECT_EQ(dlg->edt_NextAmt->text(), QStringLiteral("30,000"));
    // The surplus is the total less the hold amount: three 10,000 notes against 50,000 give
    // -20,000.
    EXPECT_EQ(dlg->Label2->text(), QStringLiteral("-20,000"));
}

TEST_P(CountCashWindow, BackspaceClearAndNextKeys)
{
    Show(TF610_CountCash::modeCountOnly);
    Touch(dlg->edt_Amt[4]);
    Type(QStringLiteral("1234"));
    EXPECT_EQ(dlg->edt_Amt[4]->text(), QStringLiteral("1,234"));
    Press(dlg->btn_Back);
    EXPECT_EQ(dlg->edt_Amt[4]->text(), QStringLiteral("123"));
    Press(dlg->btn_Clear);
    EXPECT_EQ(dlg->edt_Amt[4]->text(), QStringLiteral("0"));
    Press(dlg->btn_Back);   // the whole text selected: empty, which counts as 0
    EXPECT_EQ(dlg->edt_Amt[4]->text(), QString());
    Touch(dlg->edt_TotalAmount);
    Press(dlg->btn_Next);
    // The total is the end of the line for the next key, so the current edit does not change.
    EXPECT_EQ(dlg->edt_Curr, dlg->edt_TotalAmount);
}

// The keyboard's Enter moves on as 다음 does; no count takes more than four
// digits and no amount more than nine, on the pad or the keyboard.
TEST_P(CountCashWindow, EnterMovesOnAndCountsAreBounded)
{
    Show(TF610_CountCash::modeCountOnly);
    Touch(dlg->edt_Cnt[0]);
    Type(QStringLiteral("306020500"));
    // The first four digits are kept and the later ones ignored.
    EXPECT_EQ(dlg->edt_Cnt[0]->text(), QStringLiteral("3,060"));
    QTest::keyClick(dlg->edt_Cnt[0], Qt::Key_Return);
    EXPECT_EQ(dlg->edt_Curr, dlg->edt_Cnt[1]);
    EXPECT_EQ(dlg->edt_Cnt[0]->text(), QStringLiteral("3,060"));
    QTest::keyClicks(dlg->edt_Cnt[1], QStringLiteral("123456"));
    EXPECT_EQ(dlg->edt_Cnt[1]->text(), QStringLiteral("1,234"));
    QTest::keyClick(dlg->edt_Cnt[1], Qt::Key_Enter);
    EXPECT_EQ(dlg->edt_Curr, dlg->edt_Cnt[2]);
    Touch(dlg->edt_OutAmt);
    Type(QStringLiteral("12345678901"));
    EXPECT_EQ(dlg->edt_OutAmt->text(), QStringLiteral("123,456,789"));
    // 3,060 x 100,000 plus 1,234 x 50,000 is 306,000,000 + 61,700,000. The payout typed just
    // before leaves the total alone.
    EXPECT_EQ(dlg->edt_TotalAmount->text(), QStringLiteral("367,700,000"));
}

TEST_P(CountCashWindow, CountOnlyClosesAtOnceAndStoresNothing)
{
    Show(TF610_CountCash::modeCountOnly);
    Type(QStringLiteral("2"));
    Press(dlg->btn_OK);
    EXPECT_EQ(dlg->result(), mrOk);
    EXPECT_EQ(dlg->edt_TotalAmount->text(), QStringLiteral("200,000"));
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT COUNT(*) FROM F4600")).toInt(), 0);
}

TEST_P(CountCashWindow, AMiddleSettlementIsStoredOncePrintedAndEndsWithOk)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        ASSERT_TRUE(DM->StartCash(Currency(100000), QChar(1)));
        Show(TF610_CountCash::modeMiddle);
        Type(QStringLiteral("1"));
        {
            // The inner block ends this script before the next one starts. Answering no must leave
            // the window open and F4600 without a middle row.
            ModalAnswers::Script script;
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrNo);
            Press(dlg->btn_OK);
        }
        EXPECT_NE(dlg->result(), mrOk);
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT COUNT(*) FROM F4600 WHERE PLMAGU = '5'")).toInt(), 0);
        // No receipt printer in the test: the sheet cannot go out; pressed again,
        // the hand-over stays stored once.
        ModalAnswers::Script script;
        for (int press = 0; press < 2; ++press) {
            // Each press needs two answers: yes to the question, then OK to the message that
            // follows.
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
            Press(dlg->btn_OK);
        }
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT COUNT(*) FROM F4600 WHERE PLMAGU = '5'")).toInt(), 1);
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT PLKUMG FROM F4600 WHERE PLMAGU = '5'")).toInt(), 100000);
    }
}

KV_DATABASE_TEST_SUITE(CountCashWindow);

} // namespace
