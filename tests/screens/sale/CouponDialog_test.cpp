// The coupon dialog: its three lists of fourteen a page, the messages of a
// refused pattern, confirming and cancelling what changed while it was open.
#include "SaleCashFixture.h"

#include "controls/TavroTrnBtn.h"
#include "screens/sale/dialogs/u670_Coupon.h"
#include "platform/ModalAnswers.h"

namespace {

// Drives the coupon dialog over the tables of a running sale. Each test gets a new dialog, built
// after the pattern and discount tables are open and the recording of messages has begun, and
// destroyed before the sale beneath it is taken down.
class CouponDialog : public SaleCashTest {
protected:
    void SetUp() override
    {
        SaleCashTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The base fixture may have opened the table already, so it is opened just when it is not
        // active. The same goes for the discount table below.
        if (!DM->vtb_PtnM.Active())
            DM->vtb_PtnM.Open();
        if (!DM->vtb_DCM.Active())
            DM->vtb_DCM.Open();
        ModalAnswers::Begin();
        dialog_ = std::make_unique<TF670_Coupon>();
    }

    void TearDown() override
    {
        // The dialog works on the tables the base fixture looks after, so it has to go before the
        // base tears down.
        dialog_.reset();
        SaleCashTest::TearDown();
    }

    // Appends one pattern; the kind decides which list shows it, 1 the discounts and 4 the
    // payments. The cursor stays on the new row, so a test can edit that row straight afterwards.
    void Pattern(int seq, const QString& kind, const QString& name)
    {
        TVirtualTable& t = DM->vtb_PtnM;
        t.Append();
        t.FieldByName("DPSEQ").SetAsInteger(seq);
        t.FieldByName("DPGUBN").SetAsString(kind);
        t.FieldByName("DPBIGO").SetAsString(name);
        t.Post();
    }

    // Finds a command button by its Tag: 505 confirms and 506 cancels. An unknown tag is recorded
    // as a failure and gives null.
    TTavroImgBtn* Command(int tag)
    {
        for (TTavroImgBtn* b : dialog_->findChildren<TTavroImgBtn*>())
            if (b->Tag == tag)
                return b;
        ADD_FAILURE() << "no command " << tag;
        return nullptr;
    }

    TF670_Coupon& Dialog() { return *dialog_; }
    QStringList Asked() { return ModalAnswers::AskedMessages(); }

private:
    std::unique_ptr<TF670_Coupon> dialog_;
};

TEST_P(CouponDialog, FifteenPatternsMakeTwoPages)
{
    for (int n = 1; n <= 15; ++n)
        Pattern(n, QStringLiteral("1"), QStringLiteral("할인%1").arg(n));
    Pattern(16, QStringLiteral("4"), QStringLiteral("제휴카드"));
    Dialog().show();
    EXPECT_EQ(Dialog().size(), QSize(1024, 556));
    // Fifteen discounts at fourteen a page need two pages, while the single payment pattern needs
    // one. A button's Tag is the pattern's number, so the first page ends with 14 and the second
    // begins with 15.
    EXPECT_EQ(Dialog().pi_totpage_dc, 2);
    EXPECT_EQ(Dialog().pi_totpage_settle, 1);
    EXPECT_EQ(Dialog().btn_PyCpn[0]->Tag, 16);
    EXPECT_EQ(Dialog().btn_DcCpn[13]->Tag, 14);
    Tap(Dialog().btn_Right1);
    EXPECT_EQ(Dialog().pi_currpage_dc, 2);
    EXPECT_EQ(Dialog().btn_DcCpn[0]->Tag, 15);
    int blank = 0;
    // Each comparison adds one when the button has neither a tag nor a caption. The second page
    // has one pattern, so the other thirteen of its fourteen buttons must count.
    for (int k = 1; k < TF670_Coupon::kButtons; ++k)
        blank += Dialog().btn_DcCpn[size_t(k)]->Tag == 0 && Dialog().btn_DcCpn[size_t(k)]->Caption().isEmpty();
    EXPECT_EQ(blank, 13);
    Tap(Dialog().btn_Right1);   // the last page: nothing
    EXPECT_EQ(Dialog().pi_currpage_dc, 2);
}

TEST_P(CouponDialog, ABlankPatternButtonIsACouponError)
{
    Sell({"000001"});
    Dialog().show();
    // No pattern was added, so the first button is blank. Unlike an empty button of the cook
    // dialog, tapping it brings up a message.
    Tap(Dialog().btn_DcCpn[0]);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("쿠폰 처리 에라.")});
}

// A line discount that finds no line it may take from says so and is not
// kept on the bill; one that finds a line is kept without a word. Alike for
// the pattern's button and a member's coupon of that pattern, whose button
// shows up again when its coupon was not kept.
TEST_P(CouponDialog, ADiscountThatTakesNothingSaysWhyAndIsNotKept)
{
    // One round of the test: where the discount comes from, whether the bill lines accept it, and
    // the messages and number of applied discounts expected after the tap.
    struct Case {
        bool memberCoupon;
        bool lineTakesDiscounts;
        QStringList asked;
        int kept;
    };
    const QString why = QStringLiteral("할인 대상 제품이 없어 할인되지 않았습니다.");
    const Case cases[] = {
        {false, true, {}, 1},
        {false, false, {why}, 0},
        {true, true, {}, 1},
        {true, false, {why}, 0},
    };
    Pattern(5, QStringLiteral("1"), QStringLiteral("직원 할인 10%"));
    // Edits the row that Pattern has just posted, as the cursor is still on it. The rate is taken
    // from DPDCRT; the 10% in the name is plain text.
    DM->vtb_PtnM.Edit();
    DM->vtb_PtnM.FieldByName("DPDCRT").SetAsFloat(10);
    DM->vtb_PtnM.Post();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.memberCoupon ? "member's coupon, " : "pattern, ")
                     + (c.lineTakesDiscounts ? "line takes it" : "no line takes it"));
        Sell({"000001"});
        TVirtualTable& lines = DM->vtb_DTL;
        // Sets the flag on each line of the bill, so that in the refusing rounds no line is left
        // that the discount could use.
        for (lines.First(); !lines.Eof(); lines.Next()) {
            lines.Edit();
            lines.FieldByName("DCP_ON").SetAsBoolean(c.lineTakesDiscounts);
            lines.Post();
        }
        Dialog().show();
        // Starts the record of messages afresh once the sale and the dialog are up, so Asked()
        // holds just what this round's tap brings up.
        ModalAnswers::Clear();
        ModalAnswers::Begin();
        TTavroTrnBtn* button = Dialog().btn_DcCpn[0];
        if (c.memberCoupon) {
            // The member's coupon issued by the head office, as the list shows it.
            Dialog().cpi_Coupon[0] = {QStringLiteral("0000"), QStringLiteral("20260105"), QStringLiteral("003"), 1};
            // The member's coupon sits in slot 0, and HelpContext 0 matches that slot. Tag 5 names
            // the pattern added above, so both kinds of round apply the same discount.
            button = Dialog().btn_CouPon[0];
            button->Tag = 5;
            button->setProperty("HelpContext", 0);
        }
        Tap(button);
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(DM->vtb_DCM.RecordCount(), c.kept);
        if (c.kept > 0) {
            // The amount only has to be above zero. TIHATY tells the sources apart: it takes the
            // coupon's 003, and stays empty for a plain pattern.
            EXPECT_GT(DM->vtb_DCM.FieldByName("DC_TOTAL").AsCurrency(), Currency());
            EXPECT_EQ(DM->vtb_DCM.FieldByName("TIHATY").AsString(), c.memberCoupon ? "003" : "");
        }
        if (c.memberCoupon)
            EXPECT_EQ(button->Down(), c.kept > 0);
        // The next round needs an empty discount table and a cleared bill, or its count would
        // include this round's row. Hiding the dialog lets the next show() fill it again. The
        // pattern stays, since it was added before the loop.
        DM->vtb_DCM.EmptyTable();
        DM->ItemClear(false, false);
        Dialog().hide();
    }
}

TEST_P(CouponDialog, ConfirmIsRefusedWhilePaymentsExceedTheBill)
{
    Sell({"000006"});
    // Books a voucher of 10,000 directly, without going through the payment screen. The item costs
    // 4,000, so the payments are 6,000 above the bill.
    DM->UpsertSST(QStringLiteral("007"), QStringLiteral("1"), QString(), QStringLiteral("상품권"), QString(), QString(),
                  QString(), QString(), QString(), QString(), QString(), QString(), gConfig.CnUserID,
                  QStringLiteral("상품권"), Currency(10000), Currency(), 0, 1, 0, 0, 0, 10000, 0, true, false);
    Dialog().show();
    Tap(Command(505));
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("할인금액이  결재금액보다 큽니다.")});
    EXPECT_TRUE(Dialog().isVisible());
}

// Cash paid with a large note is not more than the bill: the change handed
// back is no money kept.
TEST_P(CouponDialog, ConfirmCountsTheCashKeptNotTheNoteHandedOver)
{
    Sell({"000006"});   // 4,000
    // 3,000 is to be paid and 50,000 is handed over, so 47,000 goes back as change. The 3,000 kept
    // is below the bill of 4,000 and confirming must pass; counting the whole note would refuse
    // it.
    ShowCashPage(3000, 50000);
    Tap(Sale().TavroImgBtn97);
    // An assertion, because confirming proves nothing about change unless the cash and the change
    // were booked as two rows.
    ASSERT_EQ(Rows(), (QStringList{"001 1 현금 3000 counted", "016 1 거스름돈 47000 aside"}));
    Dialog().show();
    Tap(Command(505));
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_FALSE(Dialog().isVisible()) << "confirmed";
}

TEST_P(CouponDialog, CancellingAChangedListAsksAndRestores)
{
    Sell({"000001"});
    TVirtualTable& applied = DM->vtb_DCM;
    // The row exists before the dialog is shown, so it must be its values that mark it as changed:
    // a DPCNT of 1 against a DPOCNT of 0, with DPON false.
    applied.Append();
    applied.FieldByName("SEQ").SetAsInteger(1);
    applied.FieldByName("DPSEQ").SetAsInteger(99);
    applied.FieldByName("DPCNT").SetAsInteger(1);
    applied.FieldByName("DPOCNT").SetAsInteger(0);
    applied.FieldByName("DPON").SetAsBoolean(false);
    applied.Post();
    Dialog().show();
    // The answer has to be queued before the tap, since the question is asked while the tap is
    // being handled. With No the dialog stays open and the row is kept; the second round answers
    // Yes, which removes the row and closes with mrCancel.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrNo);
    Tap(Command(506));
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("변경된 내역이 있습니다. 변경된 내역을 취소하시겠습니까?")});
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(applied.RecordCount(), 1);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    Tap(Command(506));
    EXPECT_TRUE(applied.IsEmpty());
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(Dialog().result(), int(mrCancel));
}

TEST_P(CouponDialog, CancellingWhenNothingChangedClosesWithoutAQuestion)
{
    Sell({"000001"});
    Dialog().show();
    // This goes through the close button instead of command 506. No answer is queued, as no
    // question is expected.
    Tap(Dialog().TavroTrnBtn3);
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_FALSE(Dialog().isVisible());
}

} // namespace

KV_DATABASE_TEST_SUITE(CouponDialog);
