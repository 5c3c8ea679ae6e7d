// The order window on a bill of 23,000: the deposit as typed, the default
// between delivery and store visit, the refusals that keep the input, the
// booking and the question before closing a bill with lines.
#include "screens/members/u631_RegOrder.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/LocalTerminalTest.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Each test starts from a bill with one line of 23,000 and an order window whose name field is
// already filled in, so what a test types decides between refusal and booking.
class RegOrder : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be checked here before the data module is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.CnChkSerIn = false;
        gConfig.CnUserID = QStringLiteral("1001");
        gConfig.StoreCode = QStringLiteral("9999");
        ASSERT_TRUE(DM->OpenVTables());
        DM->ItemClear(false, false);
        TVirtualTable& dtl = DM->vtb_DTL;
        dtl.Append();
        dtl.FieldByName("ITEM_IDX").SetAsInteger(1000);
        dtl.FieldByName("ITEM_SEQ").SetAsInteger(1);
        dtl.FieldByName("ITEM_NAME").SetAsString(QStringLiteral("케이크"));
        dtl.FieldByName("ITEM_QTY").SetAsFloat(1);
        dtl.FieldByName("ITEM_PRICE").SetAsCurrency(Currency(23000));
        dtl.FieldByName("ITEM_PRICE1").SetAsCurrency(Currency(23000));
        dtl.FieldByName("VAT_ON").SetAsBoolean(true);
        dtl.FieldByName("INCVAT_ON").SetAsBoolean(true);
        dtl.Post();
        // The line is posted and the tables refreshed before the window is created, because the
        // tests expect 23,000 in it without any further call.
        DM->RefreshVTBS();
        window = std::make_unique<TF631_RegOrder>();
        window->edt_Receive->setText(QStringLiteral("김주문"));
        window->show();
    }

    void TearDown() override
    {
        // The window goes first, while everything the base class set up is still there.
        window.reset();
        LocalTerminalTest::TearDown();
    }

    void TypeDeposit(const QString& text)
    {
        // Key clicks send the text through the field's own key handling, which setText would
        // bypass; clearing first keeps the new digits from joining the old ones.
        window->edt_Draufgabe->clear();
        QTest::keyClicks(window->edt_Draufgabe, text);
    }

    std::unique_ptr<TF631_RegOrder> window;
};

TEST_P(RegOrder, TheDepositIsANumberAndTheRestFollowsIt)
{
    EXPECT_EQ(window->edt_Settlement->text(), "23,000");
    EXPECT_EQ(window->edt_Draufgabe->text(), "0");
    EXPECT_EQ(window->edt_Remainder->text(), "23,000");
    // The rest is 23,000 less the deposit: 10000 leaves 13,000, a letter counts as no deposit, and
    // the full amount leaves 0.
    const std::pair<const char*, const char*> cases[] = {{"10000", "13,000"}, {"x", "23,000"}, {"23000", "0"}};
    for (const auto& [typed, rest] : cases) {
        TypeDeposit(QString::fromUtf8(typed));
        EXPECT_EQ(window->edt_Remainder->text(), QLatin1String(rest)) << typed;
    }
    // A letter after a digit resets the whole deposit to 0 instead of leaving the 1.
    TypeDeposit(QStringLiteral("1a"));
    EXPECT_EQ(window->edt_Draufgabe->text(), "0");
}

TEST_P(RegOrder, AStoreVisitIsShownAndStoredByDefault)
{
    EXPECT_TRUE(window->btn_Shopcall->Down());
    EXPECT_FALSE(window->btn_Deliver->Down());
    // Edit1 holds the choice as a code, 2 for the store visit and 1 for delivery; the booking test
    // finds the 2 again in TYPE of the order row.
    EXPECT_EQ(window->Edit1->text(), "2");
    window->btn_Deliver->OnClick(window->btn_Deliver);
    EXPECT_EQ(window->Edit1->text(), "1");
    EXPECT_TRUE(window->btn_Deliver->Down());
    EXPECT_FALSE(window->btn_Shopcall->Down());
}

TEST_P(RegOrder, ARefusalKeepsTheInputAndAYesBooksTheOrder)
{
    // 30,000 is above the 23,000 due, which is what triggers the refusal.
    TypeDeposit(QStringLiteral("30000"));
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        window->btn_Moneyaaccounts->OnClick(window->btn_Moneyaaccounts);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"계약금이 결제 금액보다 많습니다"});
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->edt_Draufgabe->text(), "30,000");
    // The refusal must come before anything is written, so no order row may exist yet.
    EXPECT_TRUE(DM->vtb_ORD.IsEmpty());

    TypeDeposit(QStringLiteral("10000"));
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);
        window->btn_Cardcomplex->OnClick(window->btn_Cardcomplex);
    }
    EXPECT_EQ(window->result(), mrOk);
    // The window hands its caller both mrOk and the payment choice; the card button leaves 3 here.
    EXPECT_EQ(window->piSstOption, 3);
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALETYPE").AsString(), "006");
    ASSERT_EQ(DM->vtb_ORD.RecordCount(), 1);
    DM->vtb_ORD.First();
    EXPECT_EQ(DM->vtb_ORD.FieldByName("ONAME").AsString(), "김주문");
    // One name was typed, so ONAME and DNAME both take it.
    EXPECT_EQ(DM->vtb_ORD.FieldByName("DNAME").AsString(), "김주문");
    EXPECT_EQ(DM->vtb_ORD.FieldByName("TYPE").AsString(), "2");
    EXPECT_EQ(DM->vtb_ORD.FieldByName("TG_BUUT").AsString(), "9999");
    DM->vtb_SST.First();
    EXPECT_EQ(DM->vtb_SST.FieldByName("TYPE").AsString(), "999");
    // The bill keeps what is still owed as a payment row of type 999: 23,000 - 10,000 = 13,000.
    EXPECT_EQ(DM->vtb_SST.FieldByName("AMOUNT").AsCurrency(), Currency(13000));
}

TEST_P(RegOrder, ClosingABillWithLinesAsksFirst)
{
    {
        ModalAnswers::Script script;
        // No must leave the window open and Yes must close it, so the same button is pressed
        // twice, each time under its own script.
        ModalAnswers::Push("PosDialog", mrNo);
        window->btnClose->OnClick(window->btnClose);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"주문 예약을 취소 하시겠습니까?"});
    }
    EXPECT_TRUE(window->isVisible());
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);
        window->btnClose->OnClick(window->btnClose);
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(DM->vtb_ORD.IsEmpty());
}

} // namespace

// Tests written with TEST_P run only for an instantiated suite, so the fixture has to be named
// here.
KV_DATABASE_TEST_SUITE(RegOrder);
