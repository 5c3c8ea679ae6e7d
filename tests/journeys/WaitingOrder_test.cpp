// A counter bill parked on a waiting place (대기) with its waiting slip, the
// next customer served meanwhile, then the parked bill brought back.
#include "Journey.h"

namespace {

class WaitingOrder : public Journey {};

TEST_F(WaitingOrder, ABillIsParkedWithItsSlipAndBroughtBack)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")));

    till.Press(QStringLiteral("F601_Sale/tib_Prc7"));   // 대기
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/tbl_Wait1"))) << "대기 opens no waiting page";
    if (till.Text(QStringLiteral("F601_Sale/tib_ReceiptWait")) != QStringLiteral("대기 영수증 발행"))
        till.Press(QStringLiteral("F601_Sale/tib_ReceiptWait"));
    till.Grab(QStringLiteral("F601_Sale"), till.Home() + QStringLiteral("/waiting_page.png"));
    till.Press(QStringLiteral("F601_Sale/tbl_Wait1"));

    const TRows parked = Eventually([this] {
        return till.Rows(QStringLiteral("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 101 AND TBL_NO = 1"));
    });
    ASSERT_EQ(parked.size(), 1);
    EXPECT_EQ(parked.first().value(QStringLiteral("BILL_AMT")).toInt(), 9000);
    EXPECT_EQ(till.Count(QStringLiteral("TBLDTL"), QStringLiteral("FL_NO = 101 AND TBL_NO = 1")), 2);
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("0"))) << "the screen is free";
    ExpectGolden(PrintedUntilCut(), QStringLiteral("waiting_slip"));

    // An empty bill cannot be parked (the page closed with the parking).
    if (!till.Shows(QStringLiteral("F601_Sale/tbl_Wait2"), 1000))
        till.Press(QStringLiteral("F601_Sale/tib_Prc7"));
    till.Press(QStringLiteral("F601_Sale/tbl_Wait2"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("기록할 내역이 없습니다.")));
    Answer(QStringLiteral("확인"));

    // The parked bill comes back.
    till.Press(QStringLiteral("F601_Sale/tbl_Wait1"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")));
    EXPECT_EQ(till.Count(QStringLiteral("TBLMST"), QStringLiteral("FL_NO = 101")), 0) << "the waiting place is free again";
    EXPECT_TRUE(till.Log().contains(QStringLiteral("F601_Sale: 대기 - 1")));
}

}  // namespace
