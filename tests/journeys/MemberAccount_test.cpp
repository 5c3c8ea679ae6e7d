// A member's prepayment and receivables on the complex payment window's
// "선입급/미수": the member is put on the bill from a past receipt's member
// desk, then the bill is paid from the prepayment or put on account.
#include "Journey.h"

#include <QDate>

namespace {

class MemberAccount : public Journey {
protected:
    // The demo member 김하늘 on the bill, found through one of her receipts.
    void MemberOnTheBill()
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        office.Write(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHYBAR, SHPNTY, "
                                    "SHAMT, SHADNB, SHSJAN) VALUES ('9999', '9999', '99', ?, 8001, '093000', ?, '002', "
                                    "30000, '00000001', 30000)"),
                     {today, today + QStringLiteral("998001")});
        till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품
        ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
        till.Press(QStringLiteral("F608_Receipt/TavroImgBtn9"));   // 고객정보
        ASSERT_TRUE(till.Shows(QStringLiteral("F626_Member"))) << till.Windows().join(u", ").toStdString();
        till.Press(QStringLiteral("F626_Member/TavroTrnBtn3"));
        ASSERT_TRUE(till.Gone(QStringLiteral("F626_Member")));
        till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3"));
        ASSERT_TRUE(till.Gone(QStringLiteral("F608_Receipt")));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")))
            << till.Text(QStringLiteral("F601_Sale/lb_CustName")).toStdString();
    }

    // Nothing is left to pay: the card page's 확인 ends the sale.
    void PayTheRest()
    {
        till.Press(QStringLiteral("F601_Sale/TavroImgBtn19"));
        if (till.Shows(QStringLiteral("F621_TblCustInfo"), 5000))
            till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    }

};

TEST_F(MemberAccount, ABillPaidFromThePrepayment)
{
    office.Write(QStringLiteral("UPDATE F0100 SET ABSJAN = 30000, ABMJAN = 0 WHERE ABADNB = '00000001'"));
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));   // 9,000
    MemberOnTheBill();
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn128"));   // 선입급/미수
    ASSERT_TRUE(till.Shows(QStringLiteral("F407_fiflmisu"))) << till.Windows().join(u", ").toStdString();
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F407_fiflmisu/edt_pryAmt"), QStringLiteral("30,000")));
    till.Press(QStringLiteral("F407_fiflmisu/edt_Prepay"));   // 선입금사용
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F407_fiflmisu/edt_Prepay"), QStringLiteral("9,000")))
        << till.Text(QStringLiteral("F407_fiflmisu/edt_Prepay")).toStdString();
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F407_fiflmisu/edt_pry_Remain"), QStringLiteral("21,000")));
    till.Press(QStringLiteral("F407_fiflmisu/btn_Key501"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F407_fiflmisu")));
    PayTheRest();

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100 WHERE SHNUMB <> 8001")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHADNB")).toString(), QStringLiteral("00000001"));
    EXPECT_EQ(Payments().value(QStringLiteral("008")), 9000);
    const TRows member = office.Rows(QStringLiteral("SELECT ABSJAN FROM F0100 WHERE ABADNB = '00000001'"));
    ASSERT_EQ(member.size(), 1);
    EXPECT_EQ(member.first().value(QStringLiteral("ABSJAN")).toInt(), 21000) << "the prepayment is lowered where it is kept";
    EXPECT_EQ(sales.first().value(QStringLiteral("SHSJAN")).toInt(), 21000) << "as the receipt says";
}

TEST_F(MemberAccount, ABillPutOnAccount)
{
    office.Write(QStringLiteral("UPDATE F0100 SET ABSJAN = 0, ABMJAN = 0 WHERE ABADNB = '00000001'"));
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));   // 9,000
    MemberOnTheBill();
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn128"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F407_fiflmisu"))) << till.Windows().join(u", ").toStdString();
    till.Press(QStringLiteral("F407_fiflmisu/edt_StockIn"));   // 미수처리
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F407_fiflmisu/edt_StockIn"), QStringLiteral("9,000")))
        << till.Text(QStringLiteral("F407_fiflmisu/edt_StockIn")).toStdString();
    till.Press(QStringLiteral("F407_fiflmisu/btn_Key501"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F407_fiflmisu")));
    PayTheRest();

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100 WHERE SHNUMB <> 8001")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(Payments().value(QStringLiteral("009")), 9000);
}

// The deductions page beside the card page: its key brings the page in front
// of the complex payment window; a tap on 선입금사용 takes what the
// prepayment covers, a tap on 미수처리 puts the rest on account, and the
// card page's 확인 ends the sale with nothing taken in money.
TEST_F(MemberAccount, PrepaymentAndTheRestOnAccountFromTheDeductionsPage)
{
    office.Write(QStringLiteral("UPDATE F0100 SET ABSJAN = 5000, ABMJAN = 0 WHERE ABADNB = '00000001'"));
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));   // 9,000
    MemberOnTheBill();
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/tib_Deduct"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale/card_Cal")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/edt_Prepay1")));

    till.Press(QStringLiteral("F601_Sale/edt_Prepay1"));   // 선입금사용
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_Prepay1"), QStringLiteral("5,000")))
        << "no more than the prepayment: " << till.Text(QStringLiteral("F601_Sale/edt_Prepay1")).toStdString();
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_EXTED"), QStringLiteral("4,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_EXTED")).toStdString();
    till.Press(QStringLiteral("F601_Sale/edt_StockIn1"));   // 미수처리
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_StockIn1"), QStringLiteral("4,000")))
        << "only the rest goes on account: " << till.Text(QStringLiteral("F601_Sale/edt_StockIn1")).toStdString();
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_EXTED"), QStringLiteral("0")));
    PayTheRest();

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100 WHERE SHNUMB <> 8001")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 9000);
    const QMap<QString, int> payments = Payments();
    EXPECT_EQ(payments.value(QStringLiteral("008")), 5000);
    EXPECT_EQ(payments.value(QStringLiteral("009")), 4000);
    EXPECT_FALSE(payments.contains(QStringLiteral("001"))) << "no money was taken";
    const TRows member = office.Rows(QStringLiteral("SELECT ABSJAN FROM F0100 WHERE ABADNB = '00000001'"));
    ASSERT_EQ(member.size(), 1);
    EXPECT_EQ(member.first().value(QStringLiteral("ABSJAN")).toInt(), 0) << "the prepayment is used up";
}

}  // namespace
