// The point windows on a terminal set to KIS (points) or NICE (membership),
// against the networks' simulator libraries, driven through their keys.
#include "payment/VanApprovalTest.h"

#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/u605_Sign.h"
#include "payment/ui/u607_OKCash.h"
#include "payment/ui/u607_PointCard.h"
#include "payment/ui/u630_ChoiceCardPoint.h"
#include "payment/ui/u667_KTFCash.h"
#include "controls/NumPad.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "staff/Login.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Presses the windows' keys by number through Press and compares the payment rows, the text fields
// and the dialogs with what is expected. Two fixtures give VanApprovalTest a network name, a
// library and the function to bind; the rows then appear in DM->vtb_SST, which Types and LastRow
// read. Where messages are checked, ModalAnswers::Begin comes before the key that raises them, and
// Clear ends that list before the next step. Settings in gConfig and bill lines in DM->vtb_DTL are
// prepared before the key that uses them.
const QString kCard = QStringLiteral("9410123456789012");

// Collects the TYPE of the payment rows in table order, counting records from 1. An empty list
// means there is no payment row, which is how the tests show that nothing was recorded.
QStringList Types()
{
    QStringList types;
    for (int n = 1; n <= DM->vtb_SST.RecordCount(); ++n)
        types << DM->vtb_SST.RecordView(n).AsString(QStringLiteral("TYPE"));
    return types;
}

class KisPoints : public VanApprovalTest {
protected:
    KisPoints()
        : VanApprovalTest(QStringLiteral("KISVAN"), QStringLiteral("kisvan32.dll"),
                          {{"Nacf_Sign_Approval", &gKIS_SignApproval}})
    {
    }
    void TearDown() override
    {
        // The login prompt and the answers are global and would reach the next test. They are
        // reset here because TearDown also runs when an ASSERT has left the test body early.
        InstallTempLoginPrompt({});
        ModalAnswers::Clear();
        VanApprovalTest::TearDown();
    }
};

TEST_P(KisPoints, PointCardUsesTwoCardsThenCancelsThemAll)
{
    TF607_POINTCARD window;
    window.edt_Amount->setText(QStringLiteral("20,000"));
    ModalAnswers::Begin();
    window.Press(NumPad::tagOK);   // no payment row yet
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("승인 건수가 한건도 없습니다.")});
    ModalAnswers::Clear();

    ModalAnswers::Begin();
    // 5,000 asked against 3,000 usable: the window refuses, and no row is written.
    window.edt_Usable->setText(QStringLiteral("3,000"));
    window.edt_UsePoint->setText(QStringLiteral("5,000"));
    window.Press(801);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("포인트사용이 가용포인트보다 큽니다.")});
    EXPECT_TRUE(Types().isEmpty());
    ModalAnswers::Clear();

    // The card field is emptied after a successful use, so the loop enters the number again on
    // each pass, as well as the point fields.
    for (const char* card : {"9410123456789012", "9410123456789020"}) {
        window.edt_CardNo->setText(QLatin1String(card));
        window.edt_Usable->setText(QStringLiteral("3,000"));
        window.edt_UsePoint->setText(QStringLiteral("1,000"));
        window.Press(801);
        EXPECT_TRUE(window.edt_CardNo->text().isEmpty());
    }
    EXPECT_EQ(Types(), (QStringList{QStringLiteral("012"), QStringLiteral("012")}));

    // A forced row of a backup terminal is the manager's.
    InstallTempLoginPrompt([] { return int(mrOk); });
    gConfig.PmsMAUG = true;
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    window.edt_CardNo->setText(QStringLiteral("9410123456789038"));
    window.edt_UsePoint->setText(QStringLiteral("500"));
    window.Press(803);
    ASSERT_EQ(Types().size(), 3);
    EXPECT_EQ(LastRow().AsString(QStringLiteral("SSTYPE")), QStringLiteral("2"));
    EXPECT_FALSE(LastRow().AsString(QStringLiteral("CARD_NO")).contains(QStringLiteral("9410123456789038")));

    // One Yes cancels the whole list, the two approved rows and the forced one alike, and the
    // window closes with mrCancel.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    window.Press(NumPad::tagCancel);
    EXPECT_EQ(window.result(), mrCancel);
    EXPECT_TRUE(Types().isEmpty());
    ExpectNoCardNumberLogged({kCard, QStringLiteral("9410123456789020")});
}

TEST_P(KisPoints, OKCashbagEarnsAfterTheInquiryAndRefusesPointsInCashMode)
{
    TF607_OKCash window;
    window.pbCashMode = true;
    window.edt_Amount->setText(QStringLiteral("15,000"));
    ModalAnswers::Begin();
    // OK before an inquiry is refused; key 603 below makes the inquiry and sets pbQuery.
    window.Press(NumPad::tagOK);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("OK캐쉬백 카드를 먼저 조회해주세요.")});
    ModalAnswers::Clear();

    window.edt_CardNo->setText(kCard);
    // CardData joins the number, an equals sign, the year and the month, so 25 and 12 give "=2512"
    // after the card number.
    window.edt_YY->setText(QStringLiteral("25"));
    window.edt_MM->setText(QStringLiteral("12"));
    EXPECT_EQ(window.CardData(), kCard + QStringLiteral("=2512"));
    window.Press(603);
    ASSERT_TRUE(window.pbQuery) << window.mmo_Cash->toPlainText().toStdString();
    EXPECT_EQ(window.edt_Usable->text(), QStringLiteral("1,000"));
    EXPECT_EQ(window.edt_CurrPoint->text(), QStringLiteral("5,000"));

    ModalAnswers::Begin();
    // 500 is below the 1,000 usable, so the refusal comes from cash mode and not from the balance.
    window.edt_UsePoint->setText(QStringLiteral("500"));
    window.Press(NumPad::tagOK);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("현금창에서는 포인트를 사용할 수 없습니다. 복합창을 이용해주세요.")});
    ModalAnswers::Clear();

    // With no points used, the same key now succeeds and records a single 013 row.
    window.edt_UsePoint->setText(QStringLiteral("0"));
    window.Press(NumPad::tagOK);
    EXPECT_EQ(window.result(), mrOk);
    EXPECT_EQ(Types(), QStringList{QStringLiteral("013")});
    ExpectNoCardNumberLogged({kCard});
}

TEST_P(KisPoints, ThePasswordComesFromThePadAndIsNeverLogged)
{
    gConfig.VANSignPort[0] = QStringLiteral("COM5");
    TF605_Sign sign;
    TF605_Sign* saved = F605_Sign;
    // The password field finds the pad through the global F605_Sign, so the local window stands in
    // for it. The inner scope ends the OKCash window before the global is put back.
    F605_Sign = &sign;
    {
        TF607_OKCash window;
        window.edt_PassEnter();
        ASSERT_TRUE(sign.isVisible());
        EXPECT_EQ(sign.gbSignMode, 2);
        // The key's handler is called directly with the key itself as sender, so no mouse event is
        // needed.
        for (int digit : {4, 3, 2, 1})
            NumPad::Key(&sign, digit)->OnMouseUp(NumPad::Key(&sign, digit), Qt::LeftButton, {}, 0, 0);
        sign.TavroImgBtn1->OnClick(sign.TavroImgBtn1);
        EXPECT_EQ(window.edt_Pass->text(), QStringLiteral("4321"));
        EXPECT_TRUE(window.mmo_Cash->toPlainText().contains(QStringLiteral("비밀번호가 입력되었습니다.")));
    }
    F605_Sign = saved;
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("4321"))) << line.toStdString();
}

TEST_P(KisPoints, TheIssuerChosenSetsTheRateAndClosingKeepsIt)
{
    gConfig.PtStore103 = 1.0;
    gConfig.PtStore104 = 2.0;
    // Starts at a value that neither case expects, so each choice must really write the rate.
    gConfig.PtStoreDyCdpt = 7.0;
    struct {
        int tag;
        double rate;
    } cases[] = {{102, 2.0}, {103, 1.0}};
    for (const auto& c : cases) {
        TF630_ChoiceCardPoint chooser;
        chooser.Choose(c.tag);
        EXPECT_EQ(chooser.result(), mrOk);
        EXPECT_EQ(gConfig.PtStoreDyCdpt, c.rate) << c.tag;
    }
    // Closing without a choice must keep 1.0, the rate left by the last case above.
    TF630_ChoiceCardPoint chooser;
    chooser.done(mrCancel);
    EXPECT_EQ(gConfig.PtStoreDyCdpt, 1.0);
}

KV_DATABASE_TEST_SUITE(KisPoints);

class NiceMembership : public VanApprovalTest {
protected:
    NiceMembership()
        : VanApprovalTest(QStringLiteral("NICEVAN"), QStringLiteral("NicePosV700.dll"),
                          {{"Pos_Send", &gNICE_VanApproval}})
    {
    }
    void TearDown() override
    {
        ModalAnswers::Clear();
        VanApprovalTest::TearDown();
    }
    // Appends a bill line of quantity 1 whose code is built from its index, A1 for index 1. DCP_ON
    // is set so that the line can take a discount; one test switches it off again.
    static void Line(int idx, int price)
    {
        TVirtualTable& lines = DM->vtb_DTL;
        lines.Append();
        lines.FieldByName(QStringLiteral("ITEM_IDX")).SetAsInteger(idx);
        lines.FieldByName(QStringLiteral("ITEM_SEQ")).SetAsInteger(lines.RecordCount() + 1);
        lines.FieldByName(QStringLiteral("ITEM_CODE")).SetAsString(QStringLiteral("A%1").arg(idx));
        lines.FieldByName(QStringLiteral("ITEM_PRICE")).SetAsCurrency(Currency(price));
        lines.FieldByName(QStringLiteral("ITEM_QTY")).SetAsFloat(1);
        lines.FieldByName(QStringLiteral("VAT_ON")).SetAsBoolean(true);
        lines.FieldByName(QStringLiteral("INCVAT_ON")).SetAsBoolean(true);
        lines.FieldByName(QStringLiteral("DCP_ON")).SetAsBoolean(true);
        lines.Post();
    }
};

TEST_P(NiceMembership, ApprovedDiscountGoesOnTheBillAndItsCancelTakesItOff)
{
    gConfig.CompanyCode = QStringLiteral("0001");
    gConfig.StoreCode = QStringLiteral("0001");
    Line(1, 23000);
    TF667_KTFCash window;
    window.JekribGubun = QStringLiteral("01");
    DM->vtb_DTL.First();
    // This key takes the bill line into the window's own table vtb_KTFDT. The basis and the
    // discount are worked out from there, so it has to come before ChooseBasis.
    window.Press(9999999);
    ASSERT_EQ(window.Discount().vtb_KTFDT.RecordCount(), 1);
    // The button is checked by hand because ChooseBasis is called directly instead of through a
    // click.
    window.Rb_Dc->setChecked(true);
    window.ChooseBasis(window.Rb_Dc);
    EXPECT_EQ(window.edt_DcMoney->text(), QStringLiteral("2300"));
    window.edt_CardNo->setText(kCard);
    window.Press(607);
    ASSERT_EQ(Types(), QStringList{QStringLiteral("019")});
    EXPECT_EQ(LastRow().AsCurrency(QStringLiteral("AMOUNT")), Currency(2300));   // a tenth of the 23,000 asked
    // An approval empties the window's table; the discount now stands on the bill line itself, in
    // DC_AMT.
    EXPECT_TRUE(window.Discount().vtb_KTFDT.IsEmpty());
    DM->vtb_DTL.First();
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("DC_AMT")).AsCurrency(), Currency(2300));

    // Key 609 cancels the payment row the cursor is on, so row 1 is selected first.
    DM->vtb_SST.SetRecNo(1);
    window.Press(609);
    EXPECT_TRUE(Types().isEmpty());
    DM->vtb_DTL.First();
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("DC_AMT")).AsCurrency(), Currency());
    EXPECT_FALSE(DM->vtb_DTL.FieldByName(QStringLiteral("DC_ON")).AsBoolean());
    ExpectNoCardNumberLogged({kCard});
}

TEST_P(NiceMembership, NoBasisIsChosenWhenNoLineTakesADiscount)
{
    Line(1, 10000);
    DM->vtb_DTL.First();
    DM->vtb_DTL.Edit();
    DM->vtb_DTL.FieldByName(QStringLiteral("DCP_ON")).SetAsBoolean(false);
    DM->vtb_DTL.Post();
    TF667_KTFCash window;
    window.Press(9999999);
    ASSERT_EQ(window.Discount().vtb_KTFDT.RecordCount(), 1);
    // No Clear follows in this test; TearDown does it.
    ModalAnswers::Begin();
    window.Rb_Dc->setChecked(true);
    window.ChooseBasis(window.Rb_Dc);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("할인할 수 있는 품목이 없습니다.")});
    EXPECT_FALSE(window.Rb_Dc->isChecked());
    // A card number is entered all the same, so a missing one cannot be the reason that nothing is
    // approved.
    window.edt_CardNo->setText(kCard);
    window.Press(607);
    EXPECT_TRUE(Types().isEmpty());   // nothing approved, nothing paid
}

TEST_P(NiceMembership, AnotherNetworkIsToldAndNothingIsSent)
{
    // Replaces the fixture's network name, so the terminal no longer counts as a NICE one when key
    // 607 is pressed.
    gConfig.VANName[0] = QStringLiteral("KISVAN");
    Line(1, 10000);
    TF667_KTFCash window;
    DM->vtb_DTL.First();
    window.Press(9999999);
    window.ChooseBasis(window.Rb_VipPoint);
    window.edt_CardNo->setText(kCard);
    ModalAnswers::Begin();
    window.Press(607);
    EXPECT_EQ(ModalAnswers::AskedMessages().size(), 1);
    EXPECT_TRUE(Types().isEmpty());
    // The line stays in the window's table, whereas an approval would have emptied it.
    EXPECT_EQ(window.Discount().vtb_KTFDT.RecordCount(), 1);
}

KV_DATABASE_TEST_SUITE(NiceMembership);

} // namespace
