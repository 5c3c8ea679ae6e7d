// OK Cashbag points at the counter, through our KIS simulator library: part
// of a bill paid with points from the complex payment window, points earned
// on the cash page (cancelled once and earned again), points earned later
// for a stored sale from the past receipts, and the point-conversion panel
// of the sub menu. What the shop keeps, what the receipt says, and that no
// card number reaches the log.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QJsonArray>

namespace {

// Our simulator answers this card with 30,000 usable points.
const QString kRichCard = QStringLiteral("4000000000000069");
// The simulator answers this card with 1,000 usable points. The tests that earn points use it and
// wait for that amount as the sign that the answer has arrived.
const QString kCard = QStringLiteral("9410123456789012");

// Holds the steps these journeys share. The point window is always worked in the same order:
// ReadCard asks for the points, the test waits for the usable amount, and WindowKey(501) confirms.
// Members and their converted lines go through AttachMember and ConvertCurrentLine instead, and
// never open that window.
class PointPayments : public Journey {
protected:
    // 에스프레소 4,000 + 콜드브루 5,000.
    void RingTwoItems()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        // The total proves that both items are on the bill. As an EXPECT it records a failure but
        // lets the test carry on.
        EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")));
    }

    // The OK Cashbag window reads the card as the card reader types it;
    // Enter asks the network for its points.
    void ReadCard(const QString& card)
    {
        // A failure here leaves only ReadCard, not the test. Each caller waits for a field of this
        // window right afterwards, and that wait then stops the test. The message lists the
        // windows that were open instead.
        ASSERT_TRUE(till.Shows(QStringLiteral("F607_OKCash"))) << till.Windows().join(u", ").toStdString();
        till.Type(card + QStringLiteral("=2512"), QStringLiteral("F607_OKCash/edt_CardNo"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F607_OKCash/edt_CardNo"));
    }

    // The window's buttons are named by number: the digit keys by their digit, so WindowKey(3)
    // presses TavroImgBtn_3, and the confirm key by 501.
    void WindowKey(int tag) { till.Press(QStringLiteral("F607_OKCash/TavroImgBtn_%1").arg(tag)); }

    void PayCash()
    {
        // The cash page must be open already, reached either from the payment menu or from the
        // card page of the complex window. Tests that finish with tib_Sst2 skip this page and do
        // not use this helper.
        till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    }

    // The demo member 김하늘 by her card, as the scanner types it.
    void AttachMember()
    {
        till.Type(QStringLiteral("9999000000017"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        // Waiting for the name makes sure that the member is on the bill before the test goes on;
        // the conversion panel turns a cashier away while no customer is chosen.
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")));
    }

    // The point-conversion panel pays the current line with points.
    void ConvertCurrentLine()
    {
        // Needs a member on the bill. The current line is the one rung last, so after RingTwoItems
        // it is 콜드브루 that is paid with points and 에스프레소 that stays to be paid.
        till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));   // the sub menu
        till.Press(QStringLiteral("F601_Sale/text=포인트 변환"));
        till.Press(QStringLiteral("F601_Sale/pnl_ConvertPoint/tib_ConvertPoint"));
        till.Press(QStringLiteral("F601_Sale/pnl_ConvertPoint/TavroImgBtn26"));   // 닫  기
    }

    void ExpectNoCardNumberLogged()
    {
        // Called at the end of a test, so that the log covers the whole journey, receipt included.
        // Both cards are looked for whichever one was read, and the messages leave the number out.
        const QString log = till.Log();
        EXPECT_FALSE(log.contains(kRichCard)) << "a card number in the log";
        EXPECT_FALSE(log.contains(kCard)) << "a card number in the log";
    }
};

TEST_F(PointPayments, PointsPayPartOfTheBillAndTheRestIsCash)
{
    StartTill();
    LogIn();
    OpenSales();
    RingTwoItems();
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/btn_OKCard"));
    ReadCard(kRichCard);
    // The usable points come back from the network, so nothing may be keyed in before they show.
    // If they do not, the window's message text says why.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F607_OKCash/edt_Usable"), QStringLiteral("30,000")))
        << till.Text(QStringLiteral("F607_OKCash/mmo_Cash")).toStdString();
    // The picture is only kept in the till's home folder for a person to look at; no check
    // compares it.
    till.Grab(QStringLiteral("F607_OKCash"), till.Home() + QStringLiteral("/okcash_window.png"));
    // The field for the points to use has to be selected first, since the digit keys type into it:
    // 3, 0, 0, 0 makes 3,000.
    till.Press(QStringLiteral("F607_OKCash/edt_UsePoint"));
    for (int digit : {3, 0, 0, 0})
        WindowKey(digit);
    // The balance is what is left of the bill, 9,000 - 3,000, and not the points left on the card,
    // which would be 27,000.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F607_OKCash/edt_Balance"), QStringLiteral("6,000")))
        << till.Text(QStringLiteral("F607_OKCash/edt_Balance")).toStdString();
    WindowKey(501);   // 확인: the points are used
    ASSERT_TRUE(till.Gone(QStringLiteral("F607_OKCash"))) << till.Text(QStringLiteral("F607_OKCash/mmo_Cash")).toStdString();
    // The key that opened the window now offers to cancel, which shows that the points are held as
    // a payment on the open bill.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/btn_OKCard"), QStringLiteral("OK캐쉬백 취소")));

    till.Press(QStringLiteral("F601_Sale/TavroImgBtn27"));   // 현금결제: the rest
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), QStringLiteral("6,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
    PayCash();

    // 012 is the payment type for points used and 001 the one for cash; together they cover the
    // 9,000.
    EXPECT_EQ(StoredPayments(), (QMap<QString, int>{{QStringLiteral("012"), 3000}, {QStringLiteral("001"), 6000}}));
    const TRows card = office.Rows(QStringLiteral("SELECT SSCARD1 FROM F4102 WHERE SSKYTY = '012'"));
    ASSERT_EQ(card.size(), 1);
    EXPECT_FALSE(card.first().value(QStringLiteral("SSCARD1")).toString().contains(kRichCard)) << "stored masked";
    const QByteArray receipt = PrintedUntilCut();
    EXPECT_TRUE(receipt.contains(CodePage::toCp949(QStringLiteral("** 포인트 카드(사용) **")))) << receipt.toStdString();
    // The receipt is searched as raw bytes. Digits have the same codes in Latin-1 and CP949, so
    // the number would be found if it were printed in full.
    EXPECT_FALSE(receipt.contains(kRichCard.toLatin1())) << "printed masked";
    ExpectNoCardNumberLogged();
}

TEST_F(PointPayments, PointsEarnedOnTheCashPageAreCancelledAndEarnedAgain)
{
    StartTill();
    LogIn();
    OpenSales();
    RingTwoItems();
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
    till.Press(QStringLiteral("F601_Sale/btn_OKCash"));
    ReadCard(kCard);
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F607_OKCash/edt_Usable"), QStringLiteral("1,000")));
    // The same key spent points in the test before. What decides is the field for the points to
    // use: left empty, the purchase earns points instead.
    WindowKey(501);   // 확인 with no points to use: the points are earned
    ASSERT_TRUE(till.Gone(QStringLiteral("F607_OKCash")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/btn_OKCash"), QStringLiteral("OK캐쉬백 취소")));
    // TBLSST is the till's own table of payments on the open bill, and 013 the type for points
    // earned. The row must be there before the cancellation, or its absence afterwards would prove
    // nothing.
    EXPECT_EQ(Eventually([this] { return till.Rows(QStringLiteral("SELECT * FROM TBLSST WHERE TYPE = '013'")); }).size(), 1);

    till.Press(QStringLiteral("F601_Sale/btn_OKCash"));
    Confirm(QStringLiteral("OK캐쉬백 승인 내역을 취소하시겠습니까?"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/btn_OKCash"), QStringLiteral("OK 캐쉬백")));
    // Read once, without waiting: by the time the key has its first caption back, the row has to
    // be gone.
    EXPECT_TRUE(till.Rows(QStringLiteral("SELECT * FROM TBLSST WHERE TYPE = '013'")).isEmpty());

    till.Press(QStringLiteral("F601_Sale/btn_OKCash"));
    ReadCard(kCard);
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F607_OKCash/edt_Usable"), QStringLiteral("1,000")));
    WindowKey(501);
    ASSERT_TRUE(till.Gone(QStringLiteral("F607_OKCash")));
    PayCash();

    const QMap<QString, int> payments = StoredPayments();
    // Earning points pays nothing, so the whole 9,000 is still taken in cash.
    EXPECT_EQ(payments.value(QStringLiteral("001")), 9000);
    EXPECT_TRUE(payments.contains(QStringLiteral("013"))) << "the earning is kept with the sale";
    // A map holds one entry for each type and would hide a second 013 row, so the rows themselves
    // are counted. Two would mean that the cancelled earning had been stored too.
    EXPECT_EQ(office.Count(QStringLiteral("F4102"), QStringLiteral("SSKYTY = '013'")), 1) << "the cancelled one is not";
    const QByteArray receipt = PrintedUntilCut();
    EXPECT_TRUE(receipt.contains(CodePage::toCp949(QStringLiteral("** 포인트 카드(적립) **")))) << receipt.toStdString();
    ExpectNoCardNumberLogged();
}

TEST_F(PointPayments, PointsAreEarnedLaterForAStoredSale)
{
    StartTill();
    LogIn();
    OpenSales();
    RingTwoItems();
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    PayCash();
    // Waits until the sale is stored, because the receipt window opened next works on stored sales
    // and not on the open bill.
    ASSERT_EQ(StoredPayments().value(QStringLiteral("001")), 9000);

    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn8"));   // OK포인트적립
    ReadCard(kCard);
    // The amount comes from the stored sale; nothing is on the open bill by now.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F607_OKCash/edt_Amount"), QStringLiteral("9,000")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F607_OKCash/edt_Usable"), QStringLiteral("1,000")));
    WindowKey(501);
    ASSERT_TRUE(till.Gone(QStringLiteral("F607_OKCash")));
    const TRows earned =
        Eventually([this] { return office.Rows(QStringLiteral("SELECT SSNUMB FROM F4102 WHERE SSKYTY = '013'")); });
    ASSERT_EQ(earned.size(), 1);
    const TRows sale = office.Rows(QStringLiteral("SELECT SHNUMB FROM F4100"));
    ASSERT_EQ(sale.size(), 1);
    EXPECT_EQ(earned.first().value(QStringLiteral("SSNUMB")), sale.first().value(QStringLiteral("SHNUMB")))
        << "kept with the sale it was earned for";
    // The earning belongs to a finished sale. A row left here would still be open when the next
    // bill begins.
    EXPECT_TRUE(till.Rows(QStringLiteral("SELECT * FROM TBLSST")).isEmpty()) << "no open payment rows are left";
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF608_Receipt:OK포인트적립")));
    ExpectNoCardNumberLogged();
}

TEST_F(PointPayments, ThePointConversionPanelOpensAndCloses)
{
    StartTill();
    LogIn();
    OpenSales();
    RingTwoItems();
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));   // the sub menu
    till.Press(QStringLiteral("F601_Sale/text=포인트 변환"));
    // Reads the panel's width, the third number of its geometry, because the panel is opened and
    // closed by its width. Values missing from the answer turn into 0 as well, so the open width
    // is checked first; a 0 alone would not prove that the panel had closed.
    const auto width = [this] {
        return till.Request({{QStringLiteral("cmd"), QStringLiteral("find")},
                             {QStringLiteral("path"), QStringLiteral("F601_Sale/pnl_ConvertPoint")}})
            .value(QStringLiteral("widget"))
            .toObject()
            .value(QStringLiteral("geometry"))
            .toArray()
            .at(2)
            .toInt();
    };
    EXPECT_EQ(width(), 271);
    till.Grab(QStringLiteral("F601_Sale"), till.Home() + QStringLiteral("/convert_panel.png"));
    till.Press(QStringLiteral("F601_Sale/pnl_ConvertPoint/tib_ConvertPoint"));
    // No customer is on this bill, so there are no points to pay with and the panel must refuse.
    Noted(QStringLiteral("고객을 먼저 찾아주세요!"));
    till.Press(QStringLiteral("F601_Sale/pnl_ConvertPoint/TavroImgBtn26"));   // 닫  기
    EXPECT_EQ(width(), 0);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("F601_Sale:포인트 변환")));
}

TEST_F(PointPayments, ALineConvertedToPointsIsStoredAsAPointLine)
{
    // Gives the demo member 10,000 points, enough for the 5,000 line. It is written before the
    // till starts, so the till never works with the old balance.
    office.Write(QStringLiteral("UPDATE F0100 SET ABPJAN = 10000 WHERE ABADNB = '00000001'"));
    StartTill();
    LogIn();
    OpenSales();
    till.Type(QStringLiteral("9999000000017"), QStringLiteral("F601_Sale/tgd_SaleItems"));   // the demo member's card
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")));
    RingTwoItems();
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));   // the sub menu
    till.Press(QStringLiteral("F601_Sale/text=포인트 변환"));
    till.Press(QStringLiteral("F601_Sale/pnl_ConvertPoint/tib_ConvertPoint"));   // the current line: 콜드브루
    // 9,000 less the 5,000 of the converted line.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("4,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    till.Press(QStringLiteral("F601_Sale/pnl_ConvertPoint/TavroImgBtn26"));   // 닫  기
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    // The converted line leaves no payment row of its own. That it was paid with points is kept on
    // the sale line, in SDGUBN, as checked below.
    EXPECT_EQ(StoredPayments(), (QMap<QString, int>{{QStringLiteral("001"), 4000}}));
    // Ordered by item number, so that lines[0] is 에스프레소, 1002, and lines[1] is 콜드브루, 1003.
    const TRows lines = office.Rows(QStringLiteral("SELECT SDITNB, SDGUBN FROM F4101 ORDER BY SDITNB"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value(QStringLiteral("SDGUBN")).toString(), QStringLiteral("0")) << "에스프레소 paid in cash";
    EXPECT_EQ(lines[1].value(QStringLiteral("SDGUBN")).toString(), QStringLiteral("2")) << "콜드브루 paid with points";
    const TRows sale = office.Rows(QStringLiteral("SELECT SHJPOI, SHPJAN FROM F4100"));
    const TRows member = office.Rows(QStringLiteral("SELECT ABPJAN FROM F0100 WHERE ABADNB = '00000001'"));
    ASSERT_EQ(sale.size(), 1);
    ASSERT_EQ(member.size(), 1);
    // The starting points less the 5,000 spent, plus what this sale earned. The earned part is
    // read from the sale and not fixed here: had it earned 40, both balances would have to be
    // 5,040.
    const int left = 10000 - 5000 + sale.first().value(QStringLiteral("SHJPOI")).toInt();
    EXPECT_EQ(member.first().value(QStringLiteral("ABPJAN")).toInt(), left) << "the points are lowered where they are kept";
    EXPECT_EQ(sale.first().value(QStringLiteral("SHPJAN")).toInt(), left) << "as the receipt says";
}

// A bill whose only line is paid with points: no cash is taken or handed
// back, and the points leave the member once.
TEST_F(PointPayments, ABillPaidWithPointsTakesNoCash)
{
    office.Write(QStringLiteral("UPDATE F0100 SET ABPJAN = 10000 WHERE ABADNB = '00000001'"));
    StartTill();
    LogIn();
    OpenSales();
    AttachMember();
    Ring(QStringLiteral("에스프레소"));
    ConvertCurrentLine();
    // The only line is converted, so 4,000 drops to 0. The bill must still be open for the
    // completion key, although nothing is left to pay.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("0")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();

    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));   // 완료
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    const QMap<QString, int> payments = StoredPayments();
    // Only a cash row is ruled out; a payment row of another type would not fail the test.
    EXPECT_FALSE(payments.contains(QStringLiteral("001"))) << "no cash on a bill paid with points";
    const TRows sale = office.Rows(QStringLiteral("SELECT SHAMT, SHNAMT, SHBMNY FROM F4100"));
    ASSERT_EQ(sale.size(), 1);
    EXPECT_EQ(sale.first().value(QStringLiteral("SHNAMT")).toInt(), 0) << "nothing handed back";
    EXPECT_EQ(sale.first().value(QStringLiteral("SHBMNY")).toInt(), 0) << "nothing received";
    const QByteArray receipt = PrintedUntilCut();
    EXPECT_TRUE(receipt.contains(CodePage::toCp949(QStringLiteral("에스프레소"))))
        << "the sale's receipt is printed: " << CodePage::fromCp949(receipt).toStdString();
}

// Dropping the member takes the points away: the point-paid line costs its
// price again.
TEST_F(PointPayments, DroppingTheMemberChargesAPointPaidLineAgain)
{
    office.Write(QStringLiteral("UPDATE F0100 SET ABPJAN = 10000 WHERE ABADNB = '00000001'"));
    StartTill();
    LogIn();
    OpenSales();
    AttachMember();
    RingTwoItems();
    ConvertCurrentLine();   // 콜드브루
    // The lowered total is confirmed first, so that the 9,000 expected later can only come from
    // the line being charged again.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("4,000")));
    till.Press(QStringLiteral("F601_Sale/tib_Prc50"));   // 고객 찾기: the customer page
    // Cancelling on the customer page takes the member off the bill but leaves both items on it.
    till.Press(QStringLiteral("F601_Sale/pnl_NumPad/TavroImgBtn18"));   // 취소: the member leaves the bill
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QString()));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();

    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    // Both lines are now paid in cash, 4,000 + 5,000, just as if nothing had been converted.
    EXPECT_EQ(StoredPayments(), (QMap<QString, int>{{QStringLiteral("001"), 9000}}));
    const TRows lines = office.Rows(QStringLiteral("SELECT SDGUBN FROM F4101 WHERE SDGUBN = '2'"));
    EXPECT_TRUE(lines.isEmpty()) << "no line is stored as paid with points";
}

}  // namespace
