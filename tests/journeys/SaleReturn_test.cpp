// A finished sale taken back from the past receipts screen ("영수증/반품",
// 반품): a cash sale (the return stored and its receipt printed), a card
// sale (the card read again and its approval cancelled in the KIS
// simulator), and a return the head office refuses to store.
#include "Journey.h"

namespace {

const QString kCard = QStringLiteral("9410123456789012");
const QString kTrack = kCard + QStringLiteral("=25121010000");

class SaleReturn : public Journey {
protected:
    // 에스프레소 4,000 + 콜드브루 5,000, paid in cash with 완료.
    void CashSale()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "the sale's own receipt";
    }

    // The same two items paid by a card swiped on the sale screen.
    void CardSale()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Type(kTrack, QStringLiteral("F601_Sale/tgd_SaleItems"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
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
        till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                                   QStringLiteral("매출번호 : 1, 결제금액 : 9,000 결제건을 반품하시겠습니까?")))
            << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
        till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    }

    // The drawer's openings of the day, as the head office counts them.
    int DrawerOpenings()
    {
        const TRows rows = office.Rows(QStringLiteral("SELECT COALESCE(SUM(CBCNT), 0) AS N FROM F4700"));
        return rows.isEmpty() ? -1 : rows.first().value(QStringLiteral("N")).toInt();
    }

    TRows Sales() { return office.Rows(QStringLiteral("SELECT SHNUMB, SHPNTY, SHAMT, SHMENUMB FROM F4100 ORDER BY SHNUMB")); }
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
    const int drawer = DrawerOpenings();
    ReturnLastSale();

    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 처리가 완료되었습니다.")));
    Answer(QStringLiteral("확인"));
    const TRows sales = Sales();
    ASSERT_EQ(sales.size(), 2);
    EXPECT_EQ(sales[1].value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("010"));
    EXPECT_EQ(sales[1].value(QStringLiteral("SHAMT")).toInt(), -9000);
    EXPECT_EQ(sales[1].value(QStringLiteral("SHMENUMB")).toInt(), 1) << "the return names the sale it returns";
    const TRows payments = Payments(2);
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments[0].value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("001"));
    EXPECT_EQ(payments[0].value(QStringLiteral("SSAMT")).toInt(), -9000);
    EXPECT_EQ(office.Count(QStringLiteral("F4101"), QStringLiteral("SDNUMB = 2 AND SDQTY < 0")), 2);
    EXPECT_EQ(DrawerOpenings(), drawer + 1) << "cash was given back: the drawer opened";

    ExpectGolden(PrintedUntilCut(), QStringLiteral("return_cash"));

    // The sale is returned once only.
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 영수증은 반품할 수 없습니다.")))
        << "the list shows the return receipt first";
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
    till.Type(QStringLiteral("4000000000000002=25121010000"), QStringLiteral("F674_CompareCard"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F674_CompareCard"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F674_CompareCard/lb_State"), QStringLiteral("불일치")));
    till.Type(kTrack, QStringLiteral("F674_CompareCard"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F674_CompareCard"));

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
    office.Write(QStringLiteral("CREATE TRIGGER refuse_returns BEFORE INSERT ON F4100 "
                                "WHEN NEW.SHPGID = 'F608_receipt(Return)' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ReturnLastSale();

    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("반품 내역을 저장하지 못했습니다. 반품되지 않았습니다.")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    EXPECT_EQ(Sales().size(), 1) << "nothing of the return stays";
    EXPECT_EQ(office.Count(QStringLiteral("F4102")), 1);
    EXPECT_FALSE(till.Log().contains(QStringLiteral("TF608_Receipt:반   품")));
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF608_Receipt.lf_process_return Error:")));
    EXPECT_EQ(DrawerOpenings(), drawer) << "no money went out";
}

}  // namespace
