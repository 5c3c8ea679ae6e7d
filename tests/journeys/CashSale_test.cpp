// A cashier's sale at the counter: log in, open the day with a float, ring up
// three items, take the money, and what the shop keeps of it.
#include "Journey.h"

namespace {

class CashSale : public Journey {
protected:
    // 에스프레소 4,000 + 콜드브루 5,000 + 디카페인 아메리카노 5,000.
    void RingThreeItems()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        Ring(QStringLiteral("디카페인 아메리카노"));
        EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("14,000")))
            << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
        EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/edt_TTAMT")), QStringLiteral("12,726"));
        EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/edt_VTAMT")), QStringLiteral("1,274"));
    }

    // The guest window that follows a finished sale.
    void ConfirmGuests() { till.Press(QStringLiteral("F621_TblCustInfo/btn_OK")); }

    // The sale stored at the head office, once it is there.
    TRows StoredSale()
    {
        return Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    }
};

TEST_F(CashSale, CompleteButtonStoresThePaidSaleAndPrintsItsReceipt)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    ConfirmGuests();

    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 14000);
    const TRows payments = office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 ORDER BY SSSEQ"));
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments.first().value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("001"));
    EXPECT_EQ(payments.first().value(QStringLiteral("SSAMT")).toInt(), 14000);
    EXPECT_EQ(office.Count(QStringLiteral("F4101")), 3);
    EXPECT_EQ(till.Count(QStringLiteral("F4100")), 0) << "an online sale is stored at the head office only";

    ExpectGolden(PrintedUntilCut(), QStringLiteral("cash_sale_complete"));
}

TEST_F(CashSale, CashPageTakesTheMoneyAndGivesChange)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash"))) << "현금 opens no cash page";
    // The cash pad's digit keys: 2 and 0.
    for (const char* key : {"TavroImgBtn92", "TavroImgBtn35", "TavroImgBtn35", "TavroImgBtn35", "TavroImgBtn35"})
        till.Press(QStringLiteral("F601_Sale/RbPanel6/") + QLatin1String(key));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), QStringLiteral("20,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    ConfirmGuests();

    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 14000);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHBMNY")).toInt(), 20000);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHKSRM")).toInt(), 6000);
    // The cash paid and the change given back, each a payment row.
    QMap<QString, int> payments;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102")))
        payments[row.value(QStringLiteral("SSKYTY")).toString()] += row.value(QStringLiteral("SSAMT")).toInt();
    EXPECT_EQ(payments, (QMap<QString, int>{{QStringLiteral("001"), 14000}, {QStringLiteral("016"), 6000}}));

    ExpectGolden(PrintedUntilCut(), QStringLiteral("cash_sale_change"));
}

// The card page's 현금결제 opens the cash page with the received amount
// selected: the digits keyed are the money received, not added to the amount
// due, and the stored rows hold the bill and its change.
TEST_F(CashSale, TheCardPagesCashKeyTakesTheMoneyKeyed)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Card"))) << "카드/복합 opens no card page";
    till.Press(QStringLiteral("F601_Sale/pnl_Card/TavroImgBtn27"));   // 현금결제
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash"))) << "현금결제 opens no cash page";
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), QStringLiteral("14,000")));
    // The cash pad's digit keys: 2 and 0.
    for (const char* key : {"TavroImgBtn92", "TavroImgBtn35", "TavroImgBtn35", "TavroImgBtn35", "TavroImgBtn35"})
        till.Press(QStringLiteral("F601_Sale/RbPanel6/") + QLatin1String(key));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), QStringLiteral("20,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    ConfirmGuests();

    const TRows sales = StoredSale();
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 14000);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHBMNY")).toInt(), 20000);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHKSRM")).toInt(), 6000);
    QMap<QString, int> payments;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102")))
        payments[row.value(QStringLiteral("SSKYTY")).toString()] += row.value(QStringLiteral("SSAMT")).toInt();
    EXPECT_EQ(payments, (QMap<QString, int>{{QStringLiteral("001"), 14000}, {QStringLiteral("016"), 6000}}));
}

}  // namespace
