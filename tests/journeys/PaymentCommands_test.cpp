// A cashier's payments beyond plain cash: a gift certificate scanned on the
// complex payment window with the rest in cash, an expired coupon refused,
// the staff discount of the coupon dialog before a card payment, a return
// and the other sale types of the 시식증정/폐기 panel, the discount and
// kitchen-memo pages before a cash payment, the buttons of the complex
// payment window, the card sale recorded without an approval, and vouchers
// counted up and down with the voucher keys.
#include "Journey.h"

#include "platform/CodePage.h"
#include "support/TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

// Card number, an equals sign and the rest of the stripe data, in the form a swipe reaches the
// sale grid as typed text. Return has to follow it to end the swipe.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");

// Adds to Journey the two steps these tests share: finishing a complex payment in cash, and
// fetching the stored bills. `till` works the counter's windows, while `office` reads the tables
// in which a finished sale must arrive, so a test can compare what was shown with what was kept.
class PaymentCommands : public Journey {
protected:
    // The voucher panel confirmed (확인), then the card page's 현금결제 and the cash page's OK for the rest.
    void PayTheRestInCash(const QString& rest)
    {
        till.Press(QStringLiteral("F601_Sale/TavroImgBtn106"));
        till.Press(QStringLiteral("F601_Sale/TavroImgBtn27"));
        // The rest is checked before the cash is confirmed, so a wrong remainder never becomes a
        // stored sale. A failed ASSERT returns from this helper only, which is why the callers
        // wrap it in ASSERT_NO_FATAL_FAILURE; without that they would go on to look for a sale
        // that was not made.
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), rest))
            << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
        till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    }

    // Waits for the bill to arrive, since the sale is stored some time after the last key. It
    // returns all the rows of F4100, not just the newest, so callers assert the size before they
    // use first(), which must not be called on an empty list.
    TRows StoredSale()
    {
        return Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    }

};

// The drinks cost 4,000 + 5,000 + 5,000 = 14,000, so the 10,000 certificate leaves 4,000 for cash.
// The same certificate is then scanned for a second bill, which only makes sense once the first
// sale is stored and the certificate marked as used.
TEST_F(PaymentCommands, ACertificateAndTheRestInCash)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("디카페인 아메리카노"));   // 14,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/tib_ChTK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/edt_CashBarCode")));
    // The demo's 10,000 won certificate, looked up at the head office.
    till.Type(QStringLiteral("900000000011"), QStringLiteral("F601_Sale/edt_CashBarCode"));
    // The amount appears only when the certificate has been looked up, so this is also the wait
    // that keeps the next key from being pressed too early.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    // The rest (4,000) in cash.
    ASSERT_NO_FATAL_FAILURE(PayTheRestInCash(QStringLiteral("4,000")));

    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 14000);
    // The keys are payment types: 007 for the voucher, 001 for cash. Comparing the whole map also
    // proves that no third kind of payment was stored, and the two amounts add up to the 14,000 of
    // the bill.
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("007"), 10000}, {QStringLiteral("001"), 4000}}));
    ExpectGolden(PrintedUntilCut(), QStringLiteral("payment_certificate_cash"));
    EXPECT_EQ(office.Count(QStringLiteral("F4400"), QStringLiteral("TIBAR = '900000000011' AND TIEDFL = 1")), 1)
        << "the certificate is used up by the sale it paid";

    // The next bill cannot be paid with it again.
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/tib_ChTK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/edt_CashBarCode")));
    till.Type(QStringLiteral("900000000011"), QStringLiteral("F601_Sale/edt_CashBarCode"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("이미 사용한 상품권/쿠폰입니다.")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    // Still the one voucher row of the first sale: the refused scan must not have stored a second
    // one. The new bill stays unpaid when the test ends.
    EXPECT_EQ(office.Count(QStringLiteral("F4102"), QStringLiteral("SSKYTY = '007'")), 1);
}

// The demo store's 5,000 won voucher, named by the demo's installation file,
// scanned on the complex payment window; the rest in cash.
TEST_F(PaymentCommands, TheDemoStoresOwnVoucherPaysPartOfTheBill)
{
    // The voucher section has to be in install.ini before StartTill, so that the till finds it
    // when it starts.
    QFile demo(SourcePath("/scripts/demo/vouchers.ini"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    QFile install(QDir(till.Home()).filePath(QStringLiteral("install.ini")));
    // Append keeps the settings already in the file; opening it for plain writing would empty it
    // and leave the till with nothing but the voucher section.
    ASSERT_TRUE(install.open(QIODevice::Append));
    // The leading line break keeps the first line of the demo file from running into the last line
    // of install.ini, should that one end without a break.
    install.write("\n" + demo.readAll());
    // Closing flushes the buffered text to disk. Left open until the end of the test, the file
    // could still be incomplete when the till reads it.
    install.close();
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));   // 9,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/tib_ChTK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/edt_CashBarCode")));
    till.Type(QStringLiteral("8809999005001"), QStringLiteral("F601_Sale/edt_CashBarCode"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("5,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    ASSERT_NO_FATAL_FAILURE(PayTheRestInCash(QStringLiteral("4,000")));

    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 9000);
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("007"), 5000}, {QStringLiteral("001"), 4000}}));
    // The printer receives CP949 bytes, so the expected text is converted to CP949 before the
    // search, and the printed bytes are converted back for a readable failure message.
    const QByteArray printed = PrintedUntilCut();
    EXPECT_TRUE(printed.contains(CodePage::toCp949(QStringLiteral("5000 상품권"))))
        << CodePage::fromCp949(printed).toStdString();
}

// The bill of 24,000 is chosen to meet both sides of the limit with a 10,000 voucher: two leave
// 4,000 to pay, three are 6,000 over and accepted, and a fourth would be 16,000 over, more than a
// whole voucher too much, and is not kept.
TEST_F(PaymentCommands, VouchersCountedWithThePlusAndMinusKeys)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("디카페인 아메리카노"));
    Ring(QStringLiteral("디카페인 아메리카노"));   // 24,000
    // 4,000 + 2 x 5,000 + 2 x 5,000. The amounts expected below all depend on this total, so the
    // test stops here if it is wrong.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("24,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/tib_ChTK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/btn_TK1")));
    till.Press(QStringLiteral("F601_Sale/btn_TK1"));   // the demo's 10,000 won voucher
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_TKPlus"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("20,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_TKPlus"));   // 6,000 over the bill: kept
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("30,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_TKPlus"));   // 16,000 over: given back at once
    // The amount reads 30,000 both before and after the refused voucher, so waiting for that text
    // would pass before the key was even handled. The log is watched instead: three presses of the
    // plus key must leave three entries. On a timeout the loop just ends, and the checks below
    // decide.
    const QDeadlineTimer trailDeadline(10000);
    while (till.Log().count(QStringLiteral("F601_Sale:+")) < 3 && !trailDeadline.hasExpired())
        QThread::msleep(50);
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("30,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_TKMinus"));   // one taken back
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("20,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    // 24,000 - 2 x 10,000: what is still to pay after the vouchers.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_EXTED"), QStringLiteral("4,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_EXTED")).toStdString();
    // The rest (4,000) in cash.
    ASSERT_NO_FATAL_FAILURE(PayTheRestInCash(QStringLiteral("4,000")));

    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 24000);
    // Payments() gives amounts by type but not the number of vouchers, so the rows are read
    // directly. Descending type order puts 007 before 001, which fixes the order of the list
    // compared below.
    const TRows payments = Eventually([this] {
        return office.Rows(QStringLiteral("SELECT SSKYTY, SSMESU, SSAMT FROM F4102 ORDER BY SSKYTY DESC"));
    });
    QStringList stored;
    // Type, count and amount are joined into one string for each row, such as "007 x2 20000", so a
    // single comparison covers all three and a failure shows the whole row.
    for (const QVariantMap& row : payments)
        stored << QStringLiteral("%1 x%2 %3")
                      .arg(row.value(QStringLiteral("SSKYTY")).toString())
                      .arg(row.value(QStringLiteral("SSMESU")).toInt())
                      .arg(row.value(QStringLiteral("SSAMT")).toInt());
    EXPECT_EQ(stored, (QStringList{QStringLiteral("007 x2 20000"), QStringLiteral("001 x1 4000")}));
    ExpectGolden(PrintedUntilCut(), QStringLiteral("payment_vouchers_counted"));
}

// A certificate worth more than the bill: the rest is handed back in cash,
// and the settlement takes that cash out of the drawer's total.
TEST_F(PaymentCommands, ChangeOnACertificateLeavesTheDrawerInTheSettlement)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("콜드브루"));   // 5,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/tib_ChTK"));
    till.Type(QStringLiteral("900000000011"), QStringLiteral("F601_Sale/edt_CashBarCode"));   // 10,000
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn106"));
    // The certificate covers the bill, so there is no rest to take in cash and PayTheRestInCash
    // does not fit. The payment is confirmed on the card page itself.
    till.Press(QStringLiteral("F601_Sale/pnl_NumPad/TavroImgBtn19"));   // the card page's 확인
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F621_TblCustInfo")));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    // 10,000 from the certificate less the 5,000 bill. The settlement below must arrive at this
    // same amount.
    EXPECT_EQ(sales.first().value(QStringLiteral("SHNAMT")).toInt(), 5000) << "handed back";

    // The settlement is opened from the main window, so the sales window has to be left first.
    CloseSales();
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF661_Settle/lab_Jn14"), QStringLiteral("5,000")))
        << till.Text(QStringLiteral("TF661_Settle/lab_Jn14")).toStdString();
    // A float of 100,000 less the 5,000 of change. The certificate brought no cash into the
    // drawer, so the total ends below the float.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF661_Settle/lab_Jn16"), QStringLiteral("95,000")))
        << "the float less the cash handed back: " << till.Text(QStringLiteral("TF661_Settle/lab_Jn16")).toStdString();
}

// A part payment on the complex window: the line tapped is paid now, the
// other stays on the bill.
TEST_F(PaymentCommands, APartPaymentPaysTheLineTapped)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));   // 4,000
    Ring(QStringLiteral("콜드브루"));     // 5,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/btn_part"));   // 부분결제
    // The tap is aimed by pixels: y 66 falls in the second line and y 40, used further down, in
    // the first. A change to the grid's header or row height means changing both points.
    till.Press(QStringLiteral("F601_Sale/tgd_SaleItems"), QPoint(100, 66));   // the second line
    // The two lines have different prices on purpose: 5,000 proves that the tap chose 콜드브루, where
    // 4,000 would mean the other line and 9,000 the whole bill.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CardAmt"), QStringLiteral("5,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_CardAmt")).toStdString();
    ASSERT_NO_FATAL_FAILURE(PayTheRestInCash(QStringLiteral("5,000")));

    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 5000);
    const TRows lines = office.Rows(QStringLiteral("SELECT SDITNB FROM F4101"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().value(QStringLiteral("SDITNB")).toString(), QStringLiteral("1003")) << "콜드브루 only";

    // 에스프레소 is still to pay: tapped and paid as the next part.
    till.Press(QStringLiteral("F601_Sale/tgd_SaleItems"), QPoint(100, 40));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CardAmt"), QStringLiteral("4,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_CardAmt")).toStdString();
    ASSERT_NO_FATAL_FAILURE(PayTheRestInCash(QStringLiteral("4,000")));
    // One bill is already stored, so StoredSale() would be content with it and return too soon.
    // This query hands back an empty list until there are two bills, which keeps Eventually
    // waiting. Ordering by SHNUMB puts the second part last.
    const TRows both = Eventually([this] {
        const TRows rows = office.Rows(QStringLiteral("SELECT SHAMT FROM F4100 ORDER BY SHNUMB"));
        return rows.size() == 2 ? rows : TRows();
    });
    ASSERT_EQ(both.size(), 2) << "the rest of the bill is paid, not dropped";
    EXPECT_EQ(both.last().value(QStringLiteral("SHAMT")).toInt(), 4000);
    // Counted over both bills: the line must be stored with the second part and must not have been
    // stored with the first as well.
    EXPECT_EQ(office.Count(QStringLiteral("F4101"), QStringLiteral("SDITNB = '1002'")), 1);
}

TEST_F(PaymentCommands, AnExpiredCouponIsRefused)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    till.Press(QStringLiteral("F601_Sale/tib_ChTK"));
    till.Type(QStringLiteral("600000000022"), QStringLiteral("F601_Sale/edt_CashBarCode"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("사용할 수 없는 기간 입니다 ")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    // The test presses nothing on the message, so it has to go away by itself.
    EXPECT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
    // The refused code must be cleared from the field, or the next scan would be added to its
    // digits. It is read once, without waiting, so it has to be empty by the time the message is
    // gone.
    EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/edt_CashBarCode")), QString());
}

TEST_F(PaymentCommands, TheCouponDialogThenTheCard)
{
    StartTill();
    LogIn();
    OpenSales();
    // The croissant is sold under another category, so both category levels are opened before Ring
    // looks for its button.
    till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=베이커리"));
    till.Press(QStringLiteral("F601_Sale/pnl_TypeB/text=빵"));
    Ring(QStringLiteral("크루아상"));   // 3,500
    till.Press(QStringLiteral("F601_Sale/tib_Prc5"));   // 쿠폰
    ASSERT_TRUE(till.Shows(QStringLiteral("F670_Coupon")));
    till.Press(QStringLiteral("F670_Coupon/btn_DcCpn1"));   // 직원 할인 10%
    till.Press(QStringLiteral("F670_Coupon/TavroImgBtn505"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F670_Coupon")));
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF670_Coupon:적     용")));
    // 3,500 - 350. The card is read only after this, so the payment is made on the discounted
    // amount.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("3,150")))
        << "10 % off the croissant: " << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    till.Type(kTrack, QStringLiteral("F601_Sale/tgd_SaleItems"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign")));
    till.Press(QStringLiteral("F605_Sign/pnl_Sign"));
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    // The bill and its card payment, type 003, must both carry the discounted 3,150 and not the
    // list price of 3,500.
    EXPECT_EQ(sales.first().value(QStringLiteral("SHKAMT")).toInt(), 3150);
    EXPECT_EQ(Payments().value(QStringLiteral("003")), 3150);
    EXPECT_FALSE(PrintedUntilCut().isEmpty());
}

TEST_F(PaymentCommands, AReturnRungUpAtTheCounter)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));   // 2 x 4,000 + 5,000
    till.Press(QStringLiteral("F601_Sale/tib_Prc1"));   // 시식증정/폐기
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/TavroImgBtn105")));
    // No payment key follows: this press alone books the items on the bill as a return.
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn105"));   // 반품

    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("010"));
    // -(2 x 4,000 + 5,000): a return is stored with negative amounts and quantities.
    EXPECT_EQ(sales.first().value(QStringLiteral("SHKAMT")).toInt(), -13000);
    QStringList quantities;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SDQTY FROM F4101 ORDER BY SDQTY")))
        quantities << row.value(QStringLiteral("SDQTY")).toString();
    // The two 에스프레소 rung one after the other are stored as one line of quantity 2, so there are
    // two rows and not three. Ascending order puts -2 before -1.
    EXPECT_EQ(quantities, (QStringList{QStringLiteral("-2"), QStringLiteral("-1")}));
}

TEST_F(PaymentCommands, TheDiscountAndKitchenMemoPagesBeforeCash)
{
    // This shop lets its staff discount two drinks by hand.
    office.Write(QStringLiteral("UPDATE F0200 SET IMHIFL = 1 WHERE IMITNB IN ('1002', '1003')"));
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));   // 4,000 + 5,000
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")));

    till.Press(QStringLiteral("F601_Sale/tib_Prc0"));   // 할인/서비스
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/tib_DC10")));
    till.Press(QStringLiteral("F601_Sale/tib_DC10"));   // nothing selected: the whole bill
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("8,100")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    // Released, the discount is gone from the bill; then given again.
    if (!till.Shows(QStringLiteral("F601_Sale/tib_DCOff"), 1000))
        till.Press(QStringLiteral("F601_Sale/tib_Prc0"));
    till.Press(QStringLiteral("F601_Sale/tib_DCOff"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    if (!till.Shows(QStringLiteral("F601_Sale/tib_DC10"), 1000))
        till.Press(QStringLiteral("F601_Sale/tib_Prc0"));
    till.Press(QStringLiteral("F601_Sale/tib_DC10"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("8,100")));

    till.Press(QStringLiteral("F601_Sale/tib_Prc3"));   // 주방메모
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/edt_CookeryMemo")));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn59"));   // 입  력 with the hint still shown
    // The hint counts as no memo: pressing the enter key now must bring this notice and not send
    // the hint to the kitchen.
    Noted(QStringLiteral("전달하고자 하는 주방메모를 입력해주세요."));
    // The hint rubbed out (the edit may have the focus already), the memo typed.
    till.Press(QStringLiteral("F601_Sale/edt_CookeryMemo"));
    // Seven presses have to cover the whole hint. Extra ones do no harm in an empty field, but a
    // longer hint would need a longer loop, or its remains would stand before the memo.
    for (int i = 0; i < 7; ++i)
        till.Key(QStringLiteral("Backspace"), QStringLiteral("F601_Sale/edt_CookeryMemo"));
    till.Type(QStringLiteral("덜 달게"), QStringLiteral("F601_Sale/edt_CookeryMemo"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CookeryMemo"), QStringLiteral("덜 달게")));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn59"));
    const QDeadlineTimer memoDeadline(10000);
    while (!till.Log().contains(QStringLiteral("F601_Sale:입  력")) && !memoDeadline.hasExpired())
        QThread::msleep(50);
    // The loop above ends silently on a timeout, so this check is what reports a missing entry,
    // with the whole log as its message.
    EXPECT_TRUE(till.Log().contains(QStringLiteral("F601_Sale:입  력"))) << till.Log().toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_Prc3"));   // back to the menu

    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHDAMT")).toInt(), 900);
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("001"), 8100}}));
    QList<int> discounts;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SDDAMT FROM F4101 ORDER BY SDITNB")))
        discounts << row.value(QStringLiteral("SDDAMT")).toInt();
    // A discount on the whole bill is spread over its lines, 10 % of each: 400 of 4,000 for item
    // 1002 and 500 of 5,000 for item 1003. Together they make the 900 of the bill header.
    EXPECT_EQ(discounts, (QList<int>{400, 500}));
}

} // namespace
