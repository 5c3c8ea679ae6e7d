// The member desk's member commands on the running till, reached from the
// past receipts ("고객정보" on a receipt of the demo member): points added by
// reason and taken, the member's grade changed and a coupon re-issued, each
// checked in the head office's rows; a prepayment deposit taken on the desk
// and paid in cash on the sale screen; a member's points paying part of a bill
// on the card page.
#include "Journey.h"

namespace {

class MemberCommands : public Journey {};

TEST_F(MemberCommands, PointsGradeAndCouponFromTheMemberDesk)
{
    StartTill();
    LogIn();
    OpenSales();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    office.Write(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHYBAR, SHPNTY, "
                                "SHAMT, SHADNB) VALUES ('9999', '9999', '99', ?, 8101, '093000', ?, '001', 9000, '00000001')"),
                 {today, today + QStringLiteral("998101")});
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn9"));   // 고객정보
    ASSERT_TRUE(till.Shows(QStringLiteral("F626_Member")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F626_Member/lb_CustPoint"), QStringLiteral("1,200")));

    // 포인트: 500 points added for a reason, then 200 taken
    till.Press(QStringLiteral("F626_Member/TavroImgBtn2"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F629_ProcessPoint")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F629_ProcessPoint/edt_Pointremainder"), QStringLiteral("1200")));
    till.Press(QStringLiteral("F629_ProcessPoint/edt_Jem"));
    for (const char* key : {"btn5", "btn0", "btn0"})
        till.Press(QStringLiteral("F629_ProcessPoint/") + QLatin1String(key));
    till.Key(QStringLiteral("Down"), QStringLiteral("F629_ProcessPoint/cbxBigo"));   // 신규회원등록
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F629_ProcessPoint/cbxBigo"), QStringLiteral("신규회원등록")));
    till.Press(QStringLiteral("F629_ProcessPoint/btn_Pointup"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F629_PointCat1")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F629_PointCat1/lab_alram2"), QStringLiteral("1200")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F629_PointCat1/lab_alram3"), QStringLiteral("1700")));
    EXPECT_EQ(office.Rows(QStringLiteral("SELECT ABPJAN FROM F0100 WHERE ABADNB = '00000001'"))[0].value(QStringLiteral("ABPJAN")).toInt(),
              1700);
    till.Press(QStringLiteral("F629_PointCat1/btn_Renew"));   // 계 속
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F629_ProcessPoint/edt_Pointremainder"), QStringLiteral("1700")));
    till.Press(QStringLiteral("F629_ProcessPoint/edt_Jem"));
    for (const char* key : {"btn2", "btn0", "btn0"})
        till.Press(QStringLiteral("F629_ProcessPoint/") + QLatin1String(key));
    till.Press(QStringLiteral("F629_ProcessPoint/btn_Pointdown"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F629_PointCat1")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F629_PointCat1/lab_alram3"), QStringLiteral("1500")));
    till.Press(QStringLiteral("F629_PointCat1/btn_Ok"));   // 확 인 closes the points screen too
    EXPECT_TRUE(till.Gone(QStringLiteral("F629_ProcessPoint")));
    const TRows lines = office.Rows(QStringLiteral("SELECT TINPOI, TIBIGO FROM F4400 WHERE TIADNB = '00000001' "
                                                   "AND TIPGID = 'F629_ProcessPoint' ORDER BY TISEQ"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value(QStringLiteral("TINPOI")).toInt(), 500);
    EXPECT_EQ(lines[0].value(QStringLiteral("TIBIGO")).toString(), QStringLiteral("신규회원등록"));
    EXPECT_EQ(lines[1].value(QStringLiteral("TINPOI")).toInt(), -200);
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F626_Member/lb_CustPoint"), QStringLiteral("1,500")));

    // 고객등급: 골드 chosen and stored
    till.Press(QStringLiteral("F626_Member/TavroImgBtn3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F628_CustClass")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F628_CustClass/edt_Level"), QStringLiteral("일반")));
    till.Press(QStringLiteral("F628_CustClass/btn_Customerlevel3"));
    till.Press(QStringLiteral("F628_CustClass/btn_Accounts"));
    Confirm(QStringLiteral("고객님의 등급을 수정 하시겠습니까?"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F628_CustClass")));
    EXPECT_EQ(office.Rows(QStringLiteral("SELECT ABGRAD FROM F0100 WHERE ABADNB = '00000001'"))[0].value(QStringLiteral("ABGRAD")).toString(),
              QStringLiteral("003"));

    // 쿠폰현황 → 쿠폰재발행: the staff discount pattern issued for 생일 축하
    till.Press(QStringLiteral("F626_Member/TavroImgBtn10"));
    till.Press(QStringLiteral("F626_Member/TavroTrnBtn1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F630_Coupon")));
    till.Press(QStringLiteral("F630_Coupon/grid_Balheng"), QPoint(100, 30));   // the first pattern
    till.Key(QStringLiteral("Down"), QStringLiteral("F630_Coupon/combo_Sayu"));
    till.Press(QStringLiteral("F630_Coupon/btn_Me5"));   // 발행
    Confirm(QStringLiteral("쿠폰 재발행 하시겠습니까?"), QStringLiteral("쿠폰이 재발행 되었습니다"));
    const TRows coupons = Eventually([&] {
        return office.Rows(QStringLiteral("SELECT TIHPSQ, TIRESA, TIEDFL, TIMESU FROM F4400 WHERE TIADNB = '00000001' "
                                          "AND TIPGID = 'F630_Coupon'"));
    });
    ASSERT_EQ(coupons.size(), 1);
    EXPECT_EQ(coupons[0].value(QStringLiteral("TIHPSQ")).toInt(), 1);
    EXPECT_EQ(coupons[0].value(QStringLiteral("TIRESA")).toString(), QStringLiteral("001"));
    EXPECT_EQ(coupons[0].value(QStringLiteral("TIEDFL")).toInt(), 0);
    till.Press(QStringLiteral("F630_Coupon/btnClose"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F630_Coupon")));
    till.Press(QStringLiteral("F626_Member/TavroTrnBtn3"));   // 닫 기
    EXPECT_TRUE(till.Gone(QStringLiteral("F626_Member")));
}

TEST_F(MemberCommands, APrepaymentDepositFromTheDeskIsPaidInCash)
{
    StartTill();
    LogIn();
    OpenSales();
    till.Type(QStringLiteral("9999000000017"), QStringLiteral("F601_Sale/tgd_SaleItems"));   // the demo member's card
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")));
    till.Press(QStringLiteral("F601_Sale/tib_Prc50"));       // 고객 찾기
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn20"));   // 고객상세찾기
    ASSERT_TRUE(till.Shows(QStringLiteral("F626_Member")));
    till.Press(QStringLiteral("F626_Member/TavroImgBtn1"));  // 선수금
    AnswerUntil(QStringLiteral("F627_Prepay"));
    for (const char* key : {"1", "0", "0", "0", "0"})
        till.Press(QStringLiteral("F627_Prepay/TavroImgBtn_") + QLatin1String(key));
    till.Press(QStringLiteral("F627_Prepay/TavroImgBtn19"));   // 현 금
    ASSERT_TRUE(till.Gone(QStringLiteral("F626_Member")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash"))) << "the deposit opens no cash page";
    for (const char* key : {"TavroImgBtn91", "TavroImgBtn35", "TavroImgBtn35", "TavroImgBtn35", "TavroImgBtn35"})
        till.Press(QStringLiteral("F601_Sale/RbPanel6/") + QLatin1String(key));
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("002"));
    EXPECT_EQ(sales.first().value(QStringLiteral("SHADNB")).toString(), QStringLiteral("00000001"));
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 10000);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHTAX")).toInt(), 910);
    const TRows cash = office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102"));
    ASSERT_EQ(cash.size(), 1);
    EXPECT_EQ(cash.first().value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("001"));
    EXPECT_EQ(cash.first().value(QStringLiteral("SSAMT")).toInt(), 10000);
}

TEST_F(MemberCommands, AMembersPointsPayPartOfTheBillOnTheCardPage)
{
    StartTill();
    LogIn();
    OpenSales();
    till.Type(QStringLiteral("9999000000017"), QStringLiteral("F601_Sale/tgd_SaleItems"));   // 1,200 points
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")));
    Ring(QStringLiteral("에스프레소"));   // 4,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Type(QStringLiteral("2000"), QStringLiteral("F601_Sale/edt_Point"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_Point"), QStringLiteral("1,200")))
        << "no more than the member has: " << till.Text(QStringLiteral("F601_Sale/edt_Point")).toStdString();
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn27"));   // 현금결제: the rest
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), QStringLiteral("2,800")))
        << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHADNB")).toString(), QStringLiteral("00000001"));
    QMap<QString, int> payments;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102")))
        payments[row.value(QStringLiteral("SSKYTY")).toString()] += row.value(QStringLiteral("SSAMT")).toInt();
    EXPECT_EQ(payments, (QMap<QString, int>{{QStringLiteral("005"), 1200}, {QStringLiteral("001"), 2800}}));
}

}  // namespace
