// What a scanner, a card reader and the customer's pad type on the sale
// screen, as staff use them: the member's card barcode puts the member on the
// bill, the customer page's 선수금 takes a deposit in cash, an item's barcode
// rings it up; a voucher scanned on the card page and the rest by card in
// instalments; the buyer's number keyed on the pad for a cash receipt.
#include "Journey.h"

#include "platform/CodePage.h"

namespace {

// Scan serves the codes read on the bill itself. Vouchers, cards on the card page and the buyer's
// number go to other fields, so those tests type or press them directly. Each test ends by
// checking what was stored, shown or printed, and where a number is personal, that it stays out of
// the log.
class ScannedInput : public Journey {
protected:
    // A read arrives as keys on the bill grid, ended by Enter.
    void Scan(const QString& code)
    {
        // Member, order and item codes all go in here, with nothing to say which is meant; the
        // till tells them apart by the code.
        till.Type(code, QStringLiteral("F601_Sale/tgd_SaleItems"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    }
};

TEST_F(ScannedInput, MemberCardThenPrepaymentInCashThenAnItemBarcode)
{
    StartTill();
    LogIn();
    OpenSales();

    Scan(QStringLiteral("9999000000017"));   // the demo member's card barcode
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")))
        << till.Text(QStringLiteral("F601_Sale/lb_CustName")).toStdString();

    till.Press(QStringLiteral("F601_Sale/tib_Prc50"));       // 고객 찾기
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn21"));   // 선수금
    AnswerUntil(QStringLiteral("F627_Prepay"));
    // The deposit is keyed digit by digit, 1 1 0 0 0, on buttons named after their digits.
    for (const char* key : {"1", "1", "0", "0", "0"})
        till.Press(QStringLiteral("F627_Prepay/TavroImgBtn_") + QLatin1String(key));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F627_Prepay/edt_Amount"), QStringLiteral("11,000")));
    till.Press(QStringLiteral("F627_Prepay/TavroImgBtn19"));   // 현 금
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash"))) << "the deposit opens no cash page";
    // The cash page has its own keys, numbered differently: 91 enters a 1 and 35 a 0, so these
    // five presses are again 11000, the full deposit.
    for (const char* key : {"TavroImgBtn91", "TavroImgBtn91", "TavroImgBtn35", "TavroImgBtn35", "TavroImgBtn35"})
        till.Press(QStringLiteral("F601_Sale/RbPanel6/") + QLatin1String(key));
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));   // the guests of the finished sale

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    const QVariantMap& sale = sales.first();
    EXPECT_EQ(sale.value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("002"));
    EXPECT_EQ(sale.value(QStringLiteral("SHADNB")).toString(), QStringLiteral("00000001"));
    EXPECT_EQ(sale.value(QStringLiteral("SHAMT")).toInt(), 11000) << sale.value(QStringLiteral("SHAMT")).toInt();
    // The tax is contained in the amount: 11,000 is 10,000 and a tenth of that, 1,000.
    EXPECT_EQ(sale.value(QStringLiteral("SHTAX")).toInt(), 1000) << sale.value(QStringLiteral("SHTAX")).toInt();
    // Added up over the cash rows, so the check holds however many rows the payment is stored in,
    // while a part paid in some other way would leave the sum short.
    int cash = 0;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 WHERE SSKYTY = '001'")))
        cash += row.value(QStringLiteral("SSAMT")).toInt();
    EXPECT_EQ(cash, 11000);

    // The bill must be empty again after the deposit. The espresso alone gives 4,000; a deposit
    // left on the bill would make it 15,000.
    Scan(QStringLiteral("8800000001002"));   // 에스프레소
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("4,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    // Codes and the member's name stay out of the log.
    EXPECT_FALSE(till.Log().contains(QStringLiteral("9999000000017")));
    EXPECT_FALSE(till.Log().contains(QStringLiteral("김하늘")));
}

TEST_F(ScannedInput, AnOrderBarcodeRingsTheOrderForItsMember)
{
    StartTill();
    LogIn();
    OpenSales();
    Scan(QStringLiteral("5500000000017"));   // the demo order: two americanos and an espresso
    // Two americanos at 4,500 and an espresso at 4,000. No member card is scanned in this test, so
    // the name checked next can only come from the order.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("13,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")));
}

TEST_F(ScannedInput, AScannedVoucherAndTheRestByCardInThreeMonths)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("디카페인 아메리카노"));   // 14,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Card")));

    till.Press(QStringLiteral("F601_Sale/tib_ChTK"));   // 상품권 선택
    till.Press(QStringLiteral("F601_Sale/edt_CashBarCode"));
    // The ; and ? are the marks that open and close a magnetic track, so the till has to take the
    // voucher number from between them.
    till.Type(QStringLiteral(";99999999994?"), QStringLiteral("F601_Sale/edt_CashBarCode"));   // 1만원상품권
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/edt_CashBarCode"));
    // Both the digits and the Return could book the voucher; twice would show 20,000. Once leaves
    // 14,000 - 10,000 = 4,000 for the card, checked next.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("10,000")))
        << "the voucher is booked once: " << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CardAmt"), QStringLiteral("4,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_CardAmt")).toStdString();
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn106"));   // the voucher panel's 확인

    // 할부개월 "03", then the card read lands on the card number.
    till.Key(QStringLiteral("Down"), QStringLiteral("F601_Sale/cbx_CardMonth"));
    till.Key(QStringLiteral("Down"), QStringLiteral("F601_Sale/cbx_CardMonth"));
    // The months are checked before the card is read, because that read finishes the sale and they
    // could not be set afterwards.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/cbx_CardMonth"), QStringLiteral("03")));
    till.Press(QStringLiteral("F601_Sale/tib_DirSign"));
    till.Type(QStringLiteral(";9410123456789012=25121010000?"));   // to the focus the choice left
    till.Key(QStringLiteral("Return"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));   // the guests of the finished sale

    Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    // Sums by kind of payment. A kind not yet in the map starts at 0, so the order and number of
    // the rows do not matter: 007 is the voucher, 003 the card.
    QMap<QString, int> paid;
    // -1 stays if no card row is found, which keeps that case apart from a card payment stored
    // with 0 months.
    int months = -1;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT, SSHAKI FROM F4102"))) {
        paid[row.value(QStringLiteral("SSKYTY")).toString()] += row.value(QStringLiteral("SSAMT")).toInt();
        if (row.value(QStringLiteral("SSKYTY")).toString() == u"003")
            months = row.value(QStringLiteral("SSHAKI")).toInt();
    }
    EXPECT_EQ(paid, (QMap<QString, int>{{QStringLiteral("007"), 10000}, {QStringLiteral("003"), 4000}}));
    EXPECT_EQ(months, 3);
    const QByteArray receipt = PrintedUntilCut();
    // The printer gets CP949 bytes, so the Korean text is converted before it is searched for. The
    // spaces are the receipt's columns and belong to the match.
    EXPECT_TRUE(receipt.contains(CodePage::toCp949(QStringLiteral("1만원상품권        상품권사용       10,000"))));
    EXPECT_TRUE(receipt.contains(CodePage::toCp949(QStringLiteral("할부개월:  3"))));
    // In groups of four the card is 9410 1234 5678 9012; the third group is the one hidden.
    EXPECT_TRUE(receipt.contains(QByteArray("9410-1234-****-9012"))) << "the card printed masked";
    EXPECT_FALSE(till.Log().contains(QStringLiteral("9410123456789012")));
    EXPECT_FALSE(till.Log().contains(QStringLiteral("99999999994")));
}

TEST_F(ScannedInput, TheBuyerKeysTheNumberForTheCashReceiptOnThePad)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));   // 4,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
    // A press on the number field opens the pad for the buyer; the number is keyed there and
    // returns to this field with 확인.
    till.Press(QStringLiteral("F601_Sale/edt_CashCust"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign/TavroImgBtn_0"))) << "the pad does not ask the buyer";
    for (const QChar digit : QStringLiteral("01012345678"))
        till.Press(QStringLiteral("F605_Sign/TavroImgBtn_") + digit);
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));   // 확인
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CashCust"), QStringLiteral("01012345678")));

    till.Press(QStringLiteral("F601_Sale/tib_CashRequest"));   // 현금영수증 승인요청
    AnswerUntil(QStringLiteral("F621_TblCustInfo"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    const TRows rows = office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT, SSCARD1, SSYINB FROM F4102"));
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& paid = rows.first();
    // 002 sets cash with an approved receipt apart from plain cash, which is stored as 001.
    EXPECT_EQ(paid.value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("002")) << "cash with its receipt";
    EXPECT_EQ(paid.value(QStringLiteral("SSAMT")).toInt(), 4000);
    // The eleven digits are split as 010, 1234 and 5678, and the last four are replaced before the
    // row is stored. The printed receipt must show the same form.
    EXPECT_EQ(paid.value(QStringLiteral("SSCARD1")).toString(), QStringLiteral("010-1234-****")) << "kept masked";
    EXPECT_EQ(paid.value(QStringLiteral("SSYINB")).toString().size(), 8) << "the approval number";
    const QByteArray receipt = PrintedUntilCut();
    EXPECT_TRUE(receipt.contains(QByteArray("010-1234-****"))) << "the buyer's number printed masked";
    EXPECT_FALSE(receipt.contains(QByteArray("01012345678")));
    EXPECT_FALSE(till.Log().contains(QStringLiteral("01012345678")));
}

}  // namespace
