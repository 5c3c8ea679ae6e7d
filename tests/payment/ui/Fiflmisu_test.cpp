// The prepayment and receivables window with a member's bill: the fields its
// opener reads after OK, the refusals, and the receivable state of the sale
// cleared on cancel and with the bill.
#include "support/LocalTerminalTest.h"

#include "payment/ui/u407_Fiflmisu.h"
#include "platform/TextHelpers.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QLineEdit>

namespace {

// Drives the window the way a cashier does: Open books a header row and fills the window with the
// same amounts, Touch selects a field and lets the window propose its amount, Type enters another
// one, and key codes 501 and 502 stand for OK and cancel. Results are read from the window's
// fields and from gConfig.ptStatue_stock, a global text that outlives the window. Because of that
// global, each test starts and ends with it cleared. Open has to come first, as there is no window
// before it.
class Fiflmisu : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.ptStatue_stock.clear();
    }
    void TearDown() override
    {
        // The window is destroyed while the terminal set up by the base still stands.
        window.reset();
        gConfig.ptStatue_stock.clear();
        LocalTerminalTest::TearDown();
    }

    // The bill and the window as the sale screen fills them.
    void Open(int bill, int received, int prepay, int stock, const QString& member = QStringLiteral("00000001"))
    {
        TVirtualTable& mst = DM->vtb_MST;
        mst.Append();
        // The header works the bill out of the items' total RCVAMT2.
        for (const auto& [field, value] : {std::pair{"RCVAMT2", bill}, {"RECVAMT", received}, {"PREPAY", prepay},
                                           {"STOCK", stock}})
            mst.FieldByName(QLatin1String(field)).SetAsCurrency(Currency(value));
        // An empty member is allowed and is how the test without a member gets its bill.
        mst.FieldByName("MBR_PK").SetAsString(member);
        mst.Post();
        window = std::make_unique<TF407_fiflmisu>();
        // The window does not get these amounts from the header here, so both must be given the
        // same numbers.
        window->edt_billamt->setText(IntCmStr(Currency(bill)));
        window->edt_receamt->setText(IntCmStr(Currency(received)));
        window->edt_Receamt1->setText(IntCmStr(Currency(received)));
        window->edt_misuamt->setText(IntCmStr(Currency(stock)));
        window->edt_pryAmt->setText(IntCmStr(Currency(prepay)));
        // Change is never negative: 50000 received on a bill of 0 shows 50,000, while 3000 on
        // 10000 shows 0.
        window->edt_Change->setText(IntCmStr(Currency(received > bill ? received - bill : 0)));
        window->show();
    }

    // The keypad's keys for a number, typed into the current field.
    void Type(const QString& digits)
    {
        // Key 504 clears the field touched last; without it the digits would be added to the
        // amount the window proposed. Digit keys use their own value as key code.
        window->btn0MouseUp(504, QStringLiteral("C"));
        for (QChar d : digits)
            window->btn0MouseUp(d.digitValue(), QString(d));
    }

    std::unique_ptr<TF407_fiflmisu> window;
};

TEST_P(Fiflmisu, TheReceivableIsPaidInFromTheMoneyReceived)
{
    Open(0, 50000, 0, 30000);
    // The touch proposes the whole receivable, since 50000 received covers 30000, and the change
    // falls to 20,000.
    window->Touch(window->edt_Stock);
    EXPECT_EQ(window->edt_Stock->text(), QStringLiteral("30,000"));
    EXPECT_EQ(window->edt_misu_Remain->text(), QStringLiteral("0"));
    EXPECT_EQ(window->edt_Change->text(), QStringLiteral("20,000"));
    EXPECT_EQ(gConfig.ptStatue_stock, QStringLiteral("미수입금"));
    window->Touch(window->edt_Prepay_EX);
    // Paying 8000 in as prepayment comes out of the change that is left: 20000 less 8000 is 12000.
    Type(QStringLiteral("8000"));
    EXPECT_EQ(window->edt_Prepay_EX->text(), QStringLiteral("8,000"));
    EXPECT_EQ(window->edt_Change->text(), QStringLiteral("12,000"));
    window->btn0MouseUp(501, QStringLiteral("확인"));
    EXPECT_EQ(window->result(), mrOk);
    EXPECT_EQ(gConfig.ptStatue_stock, QStringLiteral("미수입금"));
}

TEST_P(Fiflmisu, TheBillIsPutOnAccountAndTheStateGoesWithTheBill)
{
    Open(10000, 3000, 0, 0);
    // What the money received does not cover goes on account: 10000 less 3000 is 7000.
    window->Touch(window->edt_StockIn);
    EXPECT_EQ(window->edt_StockIn->text(), QStringLiteral("7,000"));
    EXPECT_EQ(window->edt_Stock->text(), QStringLiteral("0"));
    EXPECT_EQ(gConfig.ptStatue_stock, QStringLiteral("미수처리"));
    window->btn0MouseUp(501, QStringLiteral("확인"));
    EXPECT_EQ(gConfig.ptStatue_stock, QStringLiteral("미수처리"));
    // OK keeps the state for the sale, so clearing the bill is what has to end it.
    ASSERT_TRUE(DM->ItemClear(false, false));
    EXPECT_TRUE(gConfig.ptStatue_stock.isEmpty());
}

TEST_P(Fiflmisu, PrepaymentIsUsedUpToTheBillAndACancelLeavesNoState)
{
    Open(10000, 0, 30000, 0);
    // The balance of 30000 is larger than the bill, so the bill sets the limit: 10000 is used and
    // 20000 remains.
    window->Touch(window->edt_Prepay);
    EXPECT_EQ(window->edt_Prepay->text(), QStringLiteral("10,000"));
    EXPECT_EQ(window->edt_pry_Remain->text(), QStringLiteral("20,000"));

    ModalAnswers::Script script;
    // The answer must be queued before the touch that opens the dialog.
    ModalAnswers::Push("PosDialog", mrOk);
    window->Touch(window->edt_StockIn);   // a prepayment balance is used first
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("선입금 잔액이 있습니다.\r선입금잔액을 사용 하세요..")});
    // Set by hand so that the cancel below surely has a state to clear.
    gConfig.ptStatue_stock = QStringLiteral("미수처리");
    window->btn0MouseUp(502, QStringLiteral("취소"));
    EXPECT_EQ(window->result(), mrCancel);
    EXPECT_TRUE(gConfig.ptStatue_stock.isEmpty());
}

TEST_P(Fiflmisu, WithoutAMemberNothingIsTaken)
{
    // Both balances are 30000, so the zeros below come from the missing member and not from a lack
    // of money.
    Open(10000, 3000, 30000, 30000, QString());
    window->Touch(window->edt_Prepay);
    window->Touch(window->edt_Stock);
    EXPECT_EQ(window->edt_Prepay->text(), QStringLiteral("0"));
    EXPECT_EQ(window->edt_Stock->text(), QStringLiteral("0"));
}

KV_DATABASE_TEST_SUITE(Fiflmisu);

} // namespace
