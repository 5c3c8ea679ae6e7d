// What a scanner and a card reader type on the sale screen, as staff use
// them: the member's card barcode puts the member on the bill, the customer
// page's 선수금 takes a deposit in cash, and an item's barcode rings it up.
#include "Journey.h"

namespace {

class ScannedInput : public Journey {
protected:
    // A read arrives as keys on the bill grid, ended by Enter.
    void Scan(const QString& code)
    {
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
    for (const char* key : {"1", "1", "0", "0", "0"})
        till.Press(QStringLiteral("F627_Prepay/TavroImgBtn_") + QLatin1String(key));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F627_Prepay/edt_Amount"), QStringLiteral("11,000")));
    till.Press(QStringLiteral("F627_Prepay/TavroImgBtn19"));   // 현 금
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash"))) << "the deposit opens no cash page";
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
    EXPECT_EQ(sale.value(QStringLiteral("SHTAX")).toInt(), 1000) << sale.value(QStringLiteral("SHTAX")).toInt();
    int cash = 0;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 WHERE SSKYTY = '001'")))
        cash += row.value(QStringLiteral("SSAMT")).toInt();
    EXPECT_EQ(cash, 11000);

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
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("13,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")));
}

}  // namespace
