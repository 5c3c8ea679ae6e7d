// The prepayment window: what it shows, the keypad on the amount, and the
// three choices with their refusals; it books nothing itself.
#include "screens/sale/dialogs/u627_Prepay.h"

#include "SaleDialogFixture.h"
#include "controls/TavroImgBtn.h"
#include "controls/NumPad.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QLineEdit>

namespace {

// Drives the prepayment dialog through its own keys and buttons, then reads back the fields, the
// modal result and the chosen option. Member writes the bill header first, because the tests
// expect the name and balance to be there once Open has shown the dialog. Answers to message boxes
// are queued in ModalAnswers before the tap that raises them, and the texts asked are compared
// afterwards. The option is checked in two places, the dialog's piPreOption and
// DM->ScreenAmounts.PreOption, which must agree.
class PrepayDialog : public SaleDialogTest {
protected:
    void SetUp() override
    {
        SaleDialogTest::SetUp();
        ModalAnswers::Begin();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the scripted answers go first, then the base
        // fixture.
        ModalAnswers::Clear();
        SaleDialogTest::TearDown();
    }

    // The bill header of a member with the balance; items on the bill as ITMCNT.
    static void Member(const QString& name, int balance, int items = 0)
    {
        TVirtualTable& mst = DM->vtb_MST;
        // Keeps the header at one row: a second call edits the current row instead of appending
        // another.
        if (mst.IsEmpty())
            mst.Append();
        else
            mst.Edit();
        // Fixed key; the case with an empty name expects the refund question to show it in the
        // name's place.
        mst.FieldByName("MBR_PK").SetAsString("00000042");
        mst.FieldByName("MBR_NM").SetAsString(name);
        mst.FieldByName("PREPAY").SetAsCurrency(Currency(balance));
        mst.FieldByName("ITMCNT").SetAsInteger(items);
        mst.Post();
    }

    void Open() { Show(dlg); }
    void Digits(const QString& digits)
    {
        // Digits only: digitValue gives -1 for any other character, which names no digit key.
        for (QChar c : digits)
            Tap(NumPad::Key(&dlg, c.digitValue()));
    }
    void Press(TTavroImgBtn* action) { Tap(action); }

    TF627_Prepay dlg;
};

TEST_F(PrepayDialog, ShowsTheMemberAndStartsFromNothing)
{
    Member("김선결", 50000);
    // Both copies start non-zero and different, so the zeros expected below can only come from
    // opening the dialog.
    dlg.piPreOption = 3;
    DM->ScreenAmounts.PreOption = 1;   // left over from an earlier bill
    Open();
    EXPECT_EQ(dlg.edt_CustName->text(), QStringLiteral("김선결"));
    EXPECT_EQ(dlg.edt_Prepay->text(), QStringLiteral("50,000"));
    EXPECT_EQ(dlg.edt_Amount->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg.CurrEdit, dlg.edt_Amount);
    EXPECT_EQ(dlg.piPreOption, 0);
    EXPECT_EQ(DM->ScreenAmounts.PreOption, 0);
    EXPECT_EQ(dlg.size(), QSize(620, 278));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("선수금 입금"));
    Picture(dlg, QStringLiteral("TF627_Prepay"));
}

TEST_F(PrepayDialog, KeypadTypesTheAmountWithSeparators)
{
    Member("김선결", 50000);
    Open();
    Digits(QStringLiteral("12345"));
    EXPECT_EQ(dlg.edt_Amount->text(), QStringLiteral("12,345"));
    Tap(NumPad::Key(&dlg, NumPad::tagBack));
    EXPECT_EQ(dlg.edt_Amount->text(), QStringLiteral("1,234"));
    Tap(NumPad::Key(&dlg, NumPad::tagClear));
    Digits(QStringLiteral("7"));
    EXPECT_EQ(dlg.edt_Amount->text(), QStringLiteral("7"));
    EXPECT_EQ(dlg.Amount(), Currency(7));
    // The name and balance are for reading: a press there and digits type nothing.
    QTest::mouseRelease(dlg.edt_Prepay, Qt::LeftButton, {}, dlg.edt_Prepay->rect().center());
    Digits(QStringLiteral("9"));
    EXPECT_EQ(dlg.edt_Prepay->text(), QStringLiteral("50,000"));
    // The amount held 7 before this key, yet the next 9 leaves "9" and not "79", so typing starts
    // the number afresh.
    Tap(NumPad::Key(&dlg, NumPad::tagNext));
    Digits(QStringLiteral("9"));
    EXPECT_EQ(dlg.edt_Amount->text(), QStringLiteral("9"));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF627_Prepay:50,000")));
}

TEST_F(PrepayDialog, TheOkKeyOnlyTellsAndTheCancelKeyCancels)
{
    Member("김선결", 50000);
    Open();
    // Queued before the tap, since the key raises its message while the tap is being handled.
    ModalAnswers::Push("PosDialog", mrCancel);
    Tap(NumPad::Key(&dlg, 501));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{"선입금 입금을 원하시면 결제 수단에 따라서 현금 버튼이나 카드 버튼을 눌러주세요."});
    Tap(NumPad::Key(&dlg, NumPad::tagCancel));
    EXPECT_EQ(dlg.result(), mrCancel);
    Open();
    Tap(dlg.TavroTrnBtn1);
    EXPECT_EQ(dlg.result(), mrCancel);
    EXPECT_EQ(dlg.piPreOption, 0);
}

// One bill, one typed amount and one button, with the expected outcome. A refusal has result and
// option 0; acceptance is mrOk with option 1 for refund, 2 for cash and 3 for card.
struct ActionCase {
    const char* name;
    int balance;
    int items;
    const char* typed;
    int button;          // 1101 refund, 1102 cash, 1103 card
    int answer;          // the staff's answer to the refund question
    int result;          // the dialog's result, 0 while it stays open
    int option;
    QStringList asked;
};

class PrepayActions : public PrepayDialog, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(PrepayActions, ChoosesOrRefuses)
{
    const ActionCase& c = GetParam();
    Member(QString::fromUtf8(c.name), c.balance, c.items);
    Open();
    // Queued for every case, including the accepted cash and card ones, which ask nothing.
    ModalAnswers::Push("PosDialog", c.answer);
    Digits(QString::fromLatin1(c.typed));
    TTavroImgBtn* button = c.button == 1101 ? dlg.tib_Mnu3 : c.button == 1102 ? dlg.TavroImgBtn19 : dlg.TavroImgBtn20;
    // Ties the case's number to the widget picked above, where anything but 1101 and 1102 falls
    // through to the card button.
    EXPECT_EQ(button->Tag, c.button);
    Press(button);
    EXPECT_EQ(dlg.result(), c.result);
    EXPECT_EQ(int(dlg.piPreOption), c.option);
    EXPECT_EQ(DM->ScreenAmounts.PreOption, c.option);
    EXPECT_EQ(ModalAnswers::AskedMessages(), c.asked);
    // A refusal must leave the amount as the current field, so that the staff can go on and
    // correct it.
    if (c.result == 0)
        EXPECT_EQ(dlg.CurrEdit, dlg.edt_Amount);
}

const QString kRefundQuestion = QStringLiteral("님의 선입금을 정말 환불하시겠습니까?");

// The refund limit is inclusive: 60000 against a balance of 50000 is refused, while 50000 reaches
// the question. One item on the bill blocks refund and cash alike, and a balance of 0 does not
// stop a deposit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrepayActions,
    ::testing::Values(
        ActionCase{"김선결", 50000, 0, "60000", 1101, mrYes, 0, 0,
                   {"환불요청금액이 현재 고객의 선입금 잔액보다 큽니다."}},
        ActionCase{"김선결", 50000, 0, "50000", 1101, mrYes, mrOk, 1, {"김선결" + kRefundQuestion}},
        ActionCase{"김선결", 50000, 0, "50000", 1101, mrNo, 0, 0, {"김선결" + kRefundQuestion}},
        ActionCase{"", 50000, 0, "1000", 1101, mrYes, mrOk, 1, {"00000042" + kRefundQuestion}},
        ActionCase{"김선결", 50000, 0, "0", 1101, mrYes, 0, 0, {"환불할 금액을 입력해주세요"}},
        ActionCase{"김선결", 50000, 1, "1000", 1101, mrYes, 0, 0,
                   {"판매창에 메뉴가 등록돼 있으면 환불 처리를 할 수 없습니다."}},
        ActionCase{"김선결", 0, 0, "11000", 1102, mrYes, mrOk, 2, {}},
        ActionCase{"김선결", 0, 0, "11000", 1103, mrYes, mrOk, 3, {}},
        ActionCase{"김선결", 0, 0, "0", 1103, mrYes, 0, 0, {"결제할 금액을 입력해주세요"}},
        ActionCase{"김선결", 0, 1, "11000", 1102, mrYes, 0, 0,
                   {"판매창에 메뉴가 등록돼 있으면 선입금 처리를 할 수 없습니다."}}));

} // namespace
