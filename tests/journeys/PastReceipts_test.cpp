// A receipt printed again from the past-receipts screen ("영수증/반품"), and
// a cash receipt issued afterwards for a stored cash sale (현금영수증): the
// buyer's number typed on the pad, the approval stored as a payment row of
// the sale and the receipt printed again with its approval.
#include "Journey.h"

#include "platform/CodePage.h"

namespace {

const QString kBuyer = QStringLiteral("01012345678");

class PastReceipts : public Journey {
protected:
    // 에스프레소 4,000 + 콜드브루 5,000 paid in cash with 완료; its receipt is read.
    void CashSale()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
        ASSERT_FALSE(PrintedUntilCut().isEmpty());
    }

    // 영수증/반품, then 현금영수증 on the last sale: the cash page of the sale screen.
    void AskCashReceipt()
    {
        till.Press(QStringLiteral("F601_Sale/tib_Prc8"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt"))) << "영수증/반품 opens no past receipts";
        till.Press(QStringLiteral("F608_Receipt/TavroImgBtn4"));
        ASSERT_TRUE(till.Gone(QStringLiteral("F608_Receipt")));
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash"))) << till.Log().toStdString();
        EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CashTTamt"), QStringLiteral("9,000")));
    }

    // The buyer's number asked on the pad window.
    void PadWindow()
    {
        ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign/edt_Number"))) << till.Windows().join(u", ").toStdString();
    }

    TRows ReceiptRows()
    {
        return office.Rows(QStringLiteral("SELECT SSAMT, SSYINB FROM F4102 WHERE SSKYTY = '002'"));
    }

    void IssueCashReceipt(const QString& sendKey);

    TRows FloorForCashReceipts() { return till.Rows(QStringLiteral("SELECT * FROM TBLMST WHERE FL_NO = 103")); }
};

TEST_F(PastReceipts, ReprintOfTheLastSale)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const QByteArray original = PrintedUntilCut();
    ASSERT_FALSE(original.isEmpty());

    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt"))) << "영수증/반품 opens no past receipts";
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn3"));
    const QByteArray reprint = PrintedUntilCut();
    ExpectGolden(reprint, QStringLiteral("reprint"));
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 1) << "a reprint stores nothing";

    till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F608_Receipt")));
}

// The lines of a printout that name a discount pattern ("... * N매").
QList<QByteArray> PatternLines(const QByteArray& printed)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : printed.split('\n'))
        if (line.contains(CodePage::toCp949(QStringLiteral("매 "))) && line.contains(" * "))
            lines << line.trimmed();
    return lines;
}

// The demo member's rate coupon, issued with a text of its own, takes 10 % off
// 카페라떼 (an item of the coupon's pattern); 영수증재발행 prints the discount
// line the receipt printed, byte for byte.
TEST_F(PastReceipts, TheReprintPrintsTheMembersCouponAsTheReceiptDid)
{
    StartTill();
    LogIn();
    OpenSales();
    till.Type(QStringLiteral("9999000000017"), QStringLiteral("F601_Sale/tgd_SaleItems"));   // the demo member's card
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")));
    till.Press(QStringLiteral("F601_Sale/pnl_TypeB/text=라떼"));
    Ring(QStringLiteral("카페라떼"));   // 5,000
    ASSERT_TRUE(till.Shows(QStringLiteral("F672_ChooseM")));
    till.Press(QStringLiteral("F672_ChooseM/TavroTrnBtn3"));   // plain, without an option
    till.Press(QStringLiteral("F601_Sale/tib_Prc5"));   // 쿠폰
    ASSERT_TRUE(till.Shows(QStringLiteral("F670_Coupon")));
    till.Press(QStringLiteral("F670_Coupon/btn_Coupon1"));   // 회원 할인 쿠폰 10%
    till.Press(QStringLiteral("F670_Coupon/TavroImgBtn505"));   // 적 용
    ASSERT_TRUE(till.Gone(QStringLiteral("F670_Coupon")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("4,500")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));   // 완 료
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const QByteArray receipt = PrintedUntilCut();
    const QList<QByteArray> printed = PatternLines(receipt);
    ASSERT_EQ(printed.size(), 1) << CodePage::fromCp949(receipt).toStdString();
    EXPECT_TRUE(printed.first().endsWith("-500")) << CodePage::fromCp949(printed.first()).toStdString();
    const TRows coupon = office.Rows(QStringLiteral("SELECT TIEDFL, TIAMT FROM F4400 WHERE TIHATY = '003' AND TIMENUMB = 1"));
    ASSERT_EQ(coupon.size(), 1) << "the coupon is marked used by the sale";
    EXPECT_EQ(coupon.first().value(QStringLiteral("TIAMT")).toInt(), 0) << "the issued coupon keeps its value";

    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn3"));   // 영수증재발행
    const QByteArray reprint = PrintedUntilCut();
    EXPECT_EQ(PatternLines(reprint), printed) << CodePage::fromCp949(reprint).toStdString();
    till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F608_Receipt")));
}

// The number is typed on the keyboard into the pad window, 확인 hands it to
// the cash page and `sendKey` sends it: the sale gets its approved
// cash-receipt row and the receipt comes out again with the approval.
void PastReceipts::IssueCashReceipt(const QString& sendKey)
{
    StartTill();
    LogIn();
    OpenSales();
    CashSale();
    AskCashReceipt();

    till.Press(QStringLiteral("F601_Sale/tib_CashRequest"));
    Noted(QStringLiteral("구매자 정보를 정확하게 입력해주세요."));
    till.Press(QStringLiteral("F601_Sale/edt_CashCust"));
    PadWindow();
    till.Type(kBuyer, QStringLiteral("F605_Sign"));
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));   // 확인
    ASSERT_TRUE(till.Gone(QStringLiteral("F605_Sign")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CashCust"), kBuyer)) << till.Log().toStdString();

    till.Press(sendKey);
    Noted(QStringLiteral("현금 영수증 요청이 완료되었습니다."));
    const TRows receipt = Eventually([this] { return ReceiptRows(); });
    ASSERT_EQ(receipt.size(), 1) << till.Log().toStdString();
    EXPECT_EQ(receipt.first().value(QStringLiteral("SSAMT")).toInt(), 9000);
    EXPECT_FALSE(receipt.first().value(QStringLiteral("SSYINB")).toString().isEmpty()) << "approved";
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 1) << "the sale is not stored again";
    // The receipt takes the place of the cash row it converts: 9,000 paid once.
    const TRows paid = office.Rows(QStringLiteral("SELECT SSSEQ, SSKYTY, SSAMT FROM F4102 ORDER BY SSSEQ"));
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid.first().value(QStringLiteral("SSSEQ")).toInt(), 1);
    EXPECT_EQ(paid.first().value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("002"));

    const QByteArray printed = PrintedUntilCut();
    EXPECT_TRUE(printed.contains(CodePage::toCp949(QStringLiteral("** 현금영수증(소득공제) 승인 **"))))
        << CodePage::fromCp949(printed).toStdString();
    EXPECT_TRUE(printed.contains(CodePage::toCp949(QStringLiteral("콜드브루")))) << "the sale's own receipt";
    EXPECT_FALSE(printed.contains("18,000")) << CodePage::fromCp949(printed).toStdString();
    EXPECT_FALSE(printed.contains(kBuyer.toLatin1())) << "the buyer's number is printed masked";
    EXPECT_FALSE(till.Log().contains(kBuyer)) << "the buyer's number in the log";
    EXPECT_TRUE(FloorForCashReceipts().isEmpty()) << "no open order is left behind";
}

TEST_F(PastReceipts, CashReceiptAfterwardsIsApprovedStoredAndPrinted)
{
    IssueCashReceipt(QStringLiteral("F601_Sale/tib_CashRequest"));   // 현금영수증 승인요청
}

TEST_F(PastReceipts, CashReceiptAfterwardsByTheCashPagesOkKey)
{
    IssueCashReceipt(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));   // 확인
}

// The pad window opens for each request, also after one that was left.
TEST_F(PastReceipts, PadWindowOpensForEachRequest)
{
    StartTill();
    LogIn();
    OpenSales();
    CashSale();
    AskCashReceipt();
    for (int round = 0; round < 2; ++round) {
        till.Press(QStringLiteral("F601_Sale/edt_CashCust"));
        PadWindow();
        till.Press(QStringLiteral("F605_Sign/TavroImgBtn2"));   // 취소
        ASSERT_TRUE(till.Gone(QStringLiteral("F605_Sign")));
        till.Press(QStringLiteral("F601_Sale/tib_CashRequest"));
        Noted(QStringLiteral("구매자 정보를 정확하게 입력해주세요."));
    }
}

// 확인 with nothing typed says what is missing and the window stays for the number.
TEST_F(PastReceipts, AnEmptyPadWindowAsksForTheNumber)
{
    StartTill();
    LogIn();
    OpenSales();
    CashSale();
    AskCashReceipt();
    till.Press(QStringLiteral("F601_Sale/edt_CashCust"));
    PadWindow();
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));   // 확인
    Noted(QStringLiteral("고객번호를 입력해주세요."));
    PadWindow();
    till.Type(kBuyer, QStringLiteral("F605_Sign"));
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F605_Sign")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CashCust"), kBuyer));
}

// Cancelling the conversion leaves neither a payment row nor an open order.
TEST_F(PastReceipts, CancelledCashReceiptLeavesNothing)
{
    StartTill();
    LogIn();
    OpenSales();
    CashSale();
    AskCashReceipt();
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn100"));   // 취소
    Confirm(QStringLiteral("현금 영수증 변환을 취소하시겠습니까?"));
    EXPECT_TRUE(FloorForCashReceipts().isEmpty()) << "an open order is left behind";
    EXPECT_TRUE(ReceiptRows().isEmpty());
    EXPECT_EQ(office.Count(QStringLiteral("F4102")), 1) << "the sale keeps its one cash row";
}

}  // namespace
