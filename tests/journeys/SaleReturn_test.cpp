// A finished sale taken back from the past receipts screen ("영수증/반품",
// 반품): a cash sale (the return stored and its receipt printed), a card
// sale (the card read again and its approval cancelled in the KIS
// simulator), a return the head office refuses to store, and a cash sale
// returned while the head office cannot be reached, sent up once it is back.
#include "Journey.h"

#include <QDate>

namespace {

// The log check at the end of the card test looks for this number alone, so it would find it with
// or without the rest of the track behind it.
const QString kCard = QStringLiteral("9410123456789012");
const QString kTrack = kCard + QStringLiteral("=25121010000");

// CashSale and CardSale leave a stored sale of 9,000 with its receipt already taken from the
// printer, and ReturnLastSale then goes as far as Yes; what follows that answer differs from test
// to test. An ASSERT inside a helper ends only that helper, so the tests check the outcome again
// themselves.
class SaleReturn : public Journey {
protected:
    // 에스프레소 4,000 + 콜드브루 5,000, paid in cash with 완료.
    void CashSale()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        // The rows themselves are not used. The call holds the test until the sale is stored, so
        // that the counts taken afterwards include it.
        Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
        // Reading the sale's receipt here also takes it out of the way: the next PrintedUntilCut
        // in a test then gets the return receipt and not this one.
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "the sale's own receipt";
    }

    // The same two items paid by a card swiped on the sale screen.
    void CardSale()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Type(kTrack, QStringLiteral("F601_Sale/tgd_SaleItems"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        // The signature pad has to be open before its panel and button are pressed; the guests
        // window is answered only after it.
        ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign")));
        till.Press(QStringLiteral("F605_Sign/pnl_Sign"));
        till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "the sale's own receipt";
    }

    // 영수증/반품, then 반품 on the last sale, answered Yes.
    void ReturnLastSale()
    {
        till.Press(QStringLiteral("F601_Sale/tib_Prc8"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
        // No row is picked first. The list opens with the newest receipt on top, so the button
        // acts on the sale just made.
        till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                                   QStringLiteral("매출번호 : 1, 결제금액 : 9,000 결제건을 반품하시겠습니까?")))
            << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
        till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    }

    // The drawer's openings of the day, as the head office counts them.
    int DrawerOpenings()
    {
        // SUM over an empty table is NULL, which COALESCE turns into 0, so no openings read as 0.
        // An aggregate gives one row even then; -1 therefore means that the query itself brought
        // nothing back.
        const TRows rows = office.Rows(QStringLiteral("SELECT COALESCE(SUM(CBCNT), 0) AS N FROM F4700"));
        return rows.isEmpty() ? -1 : rows.first().value(QStringLiteral("N")).toInt();
    }

    // The order by number lets the tests index the rows: a return is numbered right after its
    // sale, so [0] is the sale and [1] its return, as with 1 and 2 or 5001 and 5002.
    TRows Sales() { return office.Rows(QStringLiteral("SELECT SHNUMB, SHPNTY, SHAMT, SHMENUMB FROM F4100 ORDER BY SHNUMB")); }
    // Takes the number of one sale or return, so Payments(2) reads what was paid back for sale 1.
    TRows Payments(int number)
    {
        return office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT, SSYINB FROM F4102 WHERE SSNUMB = ? ORDER BY SSSEQ"),
                           {number});
    }
};

TEST_F(SaleReturn, ACashSaleIsReturnedStoredAndItsReturnReceiptPrinted)
{
    StartTill();
    LogIn();
    OpenSales();
    CashSale();
    // Counted after the sale, because only the openings that the return adds are of interest; the
    // sale's own are already in this number.
    const int drawer = DrawerOpenings();
    ReturnLastSale();

    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 처리가 완료되었습니다.")));
    Answer(QStringLiteral("확인"));
    // Read once, without Eventually: the return has to be stored by the time the till reports it
    // done.
    const TRows sales = Sales();
    ASSERT_EQ(sales.size(), 2);
    // 010 is the kind a return carries, here and in the offline test, and its amounts are those of
    // the sale with the sign turned: 9,000 becomes -9,000.
    EXPECT_EQ(sales[1].value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("010"));
    EXPECT_EQ(sales[1].value(QStringLiteral("SHAMT")).toInt(), -9000);
    EXPECT_EQ(sales[1].value(QStringLiteral("SHMENUMB")).toInt(), 1) << "the return names the sale it returns";
    const TRows payments = Payments(2);
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments[0].value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("001"));
    EXPECT_EQ(payments[0].value(QStringLiteral("SSAMT")).toInt(), -9000);
    // One line for each of the two items rung up, with the quantity negative.
    EXPECT_EQ(office.Count(QStringLiteral("F4101"), QStringLiteral("SDNUMB = 2 AND SDQTY < 0")), 2);
    EXPECT_EQ(DrawerOpenings(), drawer + 1) << "cash was given back: the drawer opened";
    // The drawer log names its openings as the sale screen's, whichever window asked.
    EXPECT_EQ(office.Count(QStringLiteral("F4700"), QStringLiteral("CBPGID <> 'F601_Sale'")), 0);

    ExpectGolden(PrintedUntilCut(), QStringLiteral("return_cash"));

    // The sale is returned once only.
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 영수증은 반품할 수 없습니다.")))
        << "the list shows the return receipt first";
    // The refusal test looks for the same words and expects them absent, so the two must be kept
    // alike, down to the three spaces.
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF608_Receipt:반   품")));
}

TEST_F(SaleReturn, ACardSaleIsReturnedAfterTheCardIsReadAgain)
{
    StartTill();
    LogIn();
    OpenSales();
    CardSale();
    const int drawer = DrawerOpenings();
    ReturnLastSale();

    ASSERT_TRUE(till.Shows(QStringLiteral("F674_CompareCard"))) << "no re-swipe window; open: "
                                                                << till.Windows().join(u", ").toStdString();
    till.Grab(QStringLiteral("F674_CompareCard"), till.Home() + QStringLiteral("/compare_card.png"));
    // A different card comes first. It must be shown as not matching and leave the window open,
    // since the right card is then read in the same window.
    till.Type(QStringLiteral("4000000000000002=25121010000"), QStringLiteral("F674_CompareCard"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F674_CompareCard"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F674_CompareCard/lb_State"), QStringLiteral("불일치")));
    till.Type(kTrack, QStringLiteral("F674_CompareCard"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F674_CompareCard"));

    // The longer wait leaves time for the cancel at the simulator as well as for storing the
    // return.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 처리가 완료되었습니다."),
                               20000))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    const TRows sales = Sales();
    ASSERT_EQ(sales.size(), 2);
    EXPECT_EQ(sales[1].value(QStringLiteral("SHAMT")).toInt(), -9000);
    const TRows payments = Payments(2);
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments[0].value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("003"));
    EXPECT_EQ(payments[0].value(QStringLiteral("SSAMT")).toInt(), -9000);
    // The count covers the whole log, so the approval of the sale itself must not have been
    // refused either.
    EXPECT_EQ(till.Log().count(QStringLiteral("TDM.RequestApproval refused")), 0) << "the cancel was approved";
    EXPECT_EQ(DrawerOpenings(), drawer) << "no cash: the drawer stays shut";
    EXPECT_FALSE(PrintedUntilCut().isEmpty()) << "the return receipt";
    EXPECT_FALSE(till.Log().contains(kCard)) << "a card number in the log";
}

TEST_F(SaleReturn, AReturnTheHeadOfficeCannotStoreIsNeitherPrintedNorReportedDone)
{
    StartTill();
    LogIn();
    OpenSales();
    CashSale();
    const int drawer = DrawerOpenings();
    // Made only after the sale is stored, and limited by WHEN to the program name that returns are
    // stored under. ABORT makes the INSERT into F4100 fail, which is how the till learns that the
    // head office refused.
    office.Write(QStringLiteral("CREATE TRIGGER refuse_returns BEFORE INSERT ON F4100 "
                                "WHEN NEW.SHPGID = 'F608_receipt(Return)' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ReturnLastSale();

    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("반품 내역을 저장하지 못했습니다. 반품되지 않았습니다.")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    EXPECT_EQ(Sales().size(), 1) << "nothing of the return stays";
    // The one row is the payment of the original sale. Had the payment of the refused return been
    // kept, there would be two.
    EXPECT_EQ(office.Count(QStringLiteral("F4102")), 1);
    EXPECT_FALSE(till.Log().contains(QStringLiteral("TF608_Receipt:반   품")));
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF608_Receipt.lf_process_return Error:")));
    EXPECT_EQ(DrawerOpenings(), drawer) << "no money went out";
}

TEST_F(SaleReturn, ACashSaleReturnedOfflineReachesTheHeadOfficeOnceAndIsNotReturnedAgain)
{
    // This first run is online so that the till has downloaded its menu before the head office
    // stops; the second run sells from what was kept.
    StartTill();
    LogIn();
    OpenSales();
    CloseSales();
    ExitTill();

    office.Stop();
    StartTill();
    LogIn();
    OpenSales();
    // CashSale cannot be used here, as it waits for the sale at the head office. The same steps
    // are done by hand and the wait below looks in the till's own database.
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    Eventually([this] { return till.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "the sale's own receipt";

    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
    // Offline the first sale is 5001, where the first online sale in the other tests is 1, so the
    // number in the question also shows that the sale was made offline.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("매출번호 : 5001, 결제금액 : 9,000 결제건을 반품하시겠습니까?")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 처리가 완료되었습니다.")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    // One condition checks the return's number, the sale it names and its amount together; a
    // mistake in one of them makes the count 0.
    EXPECT_EQ(till.Count(QStringLiteral("F4100"), QStringLiteral("SHNUMB = 5002 AND SHMENUMB = 5001 AND SHAMT = -9000")),
              1);
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 0);
    till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3"));   // 닫기

    // The head office comes back: the sale and its return go up, once each.
    ASSERT_TRUE(office.Start()) << office.Error().toStdString();
    // Eventually ends at the first result that is not empty. The sale may arrive before its
    // return, so a single row is passed on as empty and the wait continues until both are there.
    const TRows uploaded = Eventually(
        [this] {
            const TRows rows = Sales();
            return rows.size() < 2 ? TRows() : rows;
        },
        60000);
    ASSERT_EQ(uploaded.size(), 2);
    EXPECT_EQ(uploaded[0].value(QStringLiteral("SHNUMB")).toInt(), 5001);
    EXPECT_EQ(uploaded[0].value(QStringLiteral("SHAMT")).toInt(), 9000);
    EXPECT_EQ(uploaded[1].value(QStringLiteral("SHNUMB")).toInt(), 5002);
    EXPECT_EQ(uploaded[1].value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("010"));
    EXPECT_EQ(uploaded[1].value(QStringLiteral("SHAMT")).toInt(), -9000);
    EXPECT_EQ(uploaded[1].value(QStringLiteral("SHMENUMB")).toInt(), 5001);
    EXPECT_EQ(office.Count(QStringLiteral("F4101"), QStringLiteral("SDNUMB = 5002 AND SDQTY < 0")), 2);
    EXPECT_EQ(Payments(5002).size(), 1);

    // Online, the head office's list shows the sale returned: a second return is refused.
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    // The return 5002 is on top and would be refused for being a return itself, with another
    // message. Picking sale 5001 below it tests the check for a sale already returned.
    till.Press(QStringLiteral("F608_Receipt/TavroGrid6"), QPoint(100, 57));   // the second row: the sale
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("이미 반품된 영수증입니다.")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    // Still the sale and its one return: neither the refused attempt nor a repeated upload has
    // added a third row.
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 2);
}

TEST_F(SaleReturn, ASaleWhoseCertificateWasUsedIsNotReturned)
{
    // An earlier sale of today sold a 10,000 won certificate.
    const QDate today = QDate::currentDate();
    const QString date = today.toString(QStringLiteral("yyyyMMdd"));
    // The three rows are written before the till starts and are tied together by today's date and
    // number 4000. The receipt barcode is made of six nines, the day in six digits and that
    // number, sixteen digits in all.
    office.Write(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHYBAR, SHPNTY, SHAMT, "
                                "SHBMNY) VALUES ('9999', '9999', '99', ?, 4000, '093000', ?, '023', 10000, 10000)"),
                 {date, QStringLiteral("999999") + today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("4000")});
    office.Write(QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                                "VALUES ('9999', '9999', '99', ?, 4000, 1, '001', 10000)"),
                 {date});
    // TIEDFL starts at 0 and is expected to be 1 once the certificate has paid. TIMENUMB names
    // sale 4000 as the one that sold it, the link by which the return is refused.
    office.Write(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIAMT, TIEDFL, TISTDT, "
                                "TIEDDT, TIMEBUUT, TIPOID, TIMEDATE, TIMENUMB) VALUES ('9999', '9999', ?, '004', 1, "
                                "'900000000022', 10000, 0, '20260101', '20301231', '9999', '99', ?, 4000)"),
                 {date, date});
    StartTill();
    LogIn();
    OpenSales();

    // The certificate pays a bill: it is used.
    Ring(QStringLiteral("콜드브루"));
    // Two at 5,000 come to exactly the value of the certificate, so it pays the whole bill and no
    // second payment is needed.
    Ring(QStringLiteral("콜드브루"));   // 10,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/tib_ChTK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/edt_CashBarCode")));
    // No Return is keyed: the certificate is booked on its digits alone, as the 10,000 awaited
    // next shows.
    till.Type(QStringLiteral("900000000022"), QStringLiteral("F601_Sale/edt_CashBarCode"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn106"));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn19"));
    // The guests window may or may not open after this payment. The test waits for it up to the
    // limit and goes on either way.
    if (till.Shows(QStringLiteral("F621_TblCustInfo"), 5000))
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    // Sale 4000 was there from the start and would end the wait at once, so it is left out.
    Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100 WHERE SHNUMB <> 4000")); });
    // The refusal below depends on this: the certificate must be marked used before the return is
    // tried.
    EXPECT_EQ(office.Count(QStringLiteral("F4400"), QStringLiteral("TIBAR = '900000000022' AND TIEDFL = 1")), 1);

    // The sale that sold it is refused for return.
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroGrid6"), QPoint(100, 57));   // the second row: sale 4000
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("이미 사용한 상품권이 있기 때문에 반품할 수 없습니다. 상품권수불부 조회바랍니다.")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    // Sale 4000 and the sale the certificate paid for; a stored return would be the third.
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 2) << "no return stored";
}

}  // namespace
