// The demo shop as scripts/run starts it (90 days of history): a demo order
// of terminal 98 cancelled at the counter gives back its deposit and nothing
// else, and the demo member earns points and her coupon prints its name.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDate>

namespace {

qint64 Won(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() || c == u'-')
            digits += c;
    return digits.toLongLong();
}

// Figures of the settlement screen (정산).
struct TSettled {
    qint64 total = 0;      // 정산 총액: what the drawer should hold
    qint64 cash = 0;       // 현금
    qint64 refunded = 0;   // 반환금
    qint64 guests = 0;     // 객수
};

class DemoShop : public Journey {
protected:
    void SetUp() override
    {
        office.UseDemoSalesDays(90);
        Journey::SetUp();
    }

    // The settlement screen read from the main menu, then back to selling.
    TSettled Settlement()
    {
        TSettled s;
        CloseSales();
        till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
        AnswerUntil(QStringLiteral("TF661_Settle"));
        if (HasFatalFailure())
            return s;
        const auto figure = [this](const char* label) {
            return Won(till.Text(QStringLiteral("TF661_Settle/") + QLatin1String(label)));
        };
        s = {figure("lab_Jn16"), figure("lab_Jn1"), figure("lab_Jn14"), figure("lab_Jn21")};
        till.Press(QStringLiteral("TF661_Settle/btnClose"));
        AnswerUntil(QStringLiteral("F201_Main"));
        OpenSales();
        return s;
    }

    QString Today() const { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }
};

TEST_F(DemoShop, CancellingADemoOrderGivesBackItsDepositAndChangesNothingElse)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"));
    Ring(QStringLiteral("에스프레소"));   // 4,000 in cash
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    const TSettled before = Settlement();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(before.total, 104000) << "the float and the one cash sale: the demo sold nothing today";
    EXPECT_EQ(before.guests, 1);

    // 최유나's order of yesterday: 13,500, 5,000 paid in cash.
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));
    till.Press(QStringLiteral("F601_Sale/ttb_Sub8"));   // 주문
    ASSERT_TRUE(till.Shows(QStringLiteral("F632_SuppOrder"))) << till.Windows().join(u", ").toStdString();
    till.Type(QStringLiteral("최유나"), QStringLiteral("F632_SuppOrder/edt_Deliveredsearch"));
    till.Press(QStringLiteral("F632_SuppOrder/btn_Search"));
    till.Press(QStringLiteral("F632_SuppOrder/grid_Supporderlist"), QPoint(60, 36));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F632_SuppOrder/edt_Sensu"), QStringLiteral("5,000")))
        << till.Text(QStringLiteral("F632_SuppOrder/edt_Sensu")).toStdString();
    till.Press(QStringLiteral("F632_SuppOrder/btn_OrderCancel"));
    Confirm(QStringLiteral("선택된 주문 내역을 취소 처리 하시겠습니까?"));
    const TRows cancels = Eventually([this] {
        return office.Rows(QStringLiteral("SELECT SHNUMB, SHAMT, SHNAMT, SHMEPOID FROM F4100 WHERE SHPOID = '99' "
                                          "AND SHDATE = ? AND SHPNTY = '011'"),
                           {Today()});
    });
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_EQ(cancels.first().value(QStringLiteral("SHAMT")).toInt(), -13500) << "the order's lines taken back";
    EXPECT_EQ(cancels.first().value(QStringLiteral("SHNAMT")).toInt(), 0) << "nothing handed back beyond the deposit";
    EXPECT_EQ(cancels.first().value(QStringLiteral("SHMEPOID")).toString(), QStringLiteral("98"));
    const TRows paid = office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 WHERE SSPOID = '99' AND SSDATE = ? "
                                                  "AND SSNUMB = ?"),
                                   {Today(), cancels.first().value(QStringLiteral("SHNUMB"))});
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid.first().value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("001"));
    EXPECT_EQ(paid.first().value(QStringLiteral("SSAMT")).toInt(), -5000);
    EXPECT_FALSE(PrintedUntilCut().isEmpty()) << "no cancel receipt";
    till.Press(QStringLiteral("F632_SuppOrder/btnClose"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F632_SuppOrder")));

    const TSettled after = Settlement();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(after.total, before.total - 5000) << "the drawer gave back the deposit and nothing else";
    EXPECT_EQ(after.cash, before.cash - 5000);
    EXPECT_EQ(after.refunded, before.refunded) << "no 반환금 booked";
}

// A purchase of the demo member earns points at the demo menu's 1 %; her
// coupon prints under its own name (a rate coupon's bill earns no points).
TEST_F(DemoShop, TheDemoMemberEarnsPointsAndHerCouponPrintsItsName)
{
    StartTill();
    LogIn();
    OpenSales();
    const auto member = [this] {
        till.Type(QStringLiteral("9999000000017"), QStringLiteral("F601_Sale/tgd_SaleItems"));   // 김하늘's card
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")));
    };
    const auto complete = [this] {
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));   // 완 료
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        return CodePage::fromCp949(PrintedUntilCut());
    };
    const auto sales = [this] {
        return office.Rows(QStringLiteral("SELECT SHAMT, SHJPOI FROM F4100 WHERE SHPOID = '99' AND SHDATE = ? "
                                          "AND SHADNB = '00000001' ORDER BY SHNUMB"),
                           {Today()});
    };
    const auto points = [this] {
        return office.Rows(QStringLiteral("SELECT ABPJAN FROM F0100 WHERE ABADNB = '00000001'")).value(0).value(
            QStringLiteral("ABPJAN")).toInt();
    };
    ASSERT_EQ(points(), 1200);

    ASSERT_NO_FATAL_FAILURE(member());
    till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=베이커리"));
    Ring(QStringLiteral("크림빵"));   // 2,800
    ASSERT_FALSE(complete().isEmpty()) << "no receipt";
    TRows sold = Eventually(sales);
    ASSERT_EQ(sold.size(), 1);
    EXPECT_EQ(sold.first().value(QStringLiteral("SHAMT")).toInt(), 2800);
    EXPECT_EQ(sold.first().value(QStringLiteral("SHJPOI")).toInt(), 28);
    EXPECT_EQ(points(), 1228);

    ASSERT_NO_FATAL_FAILURE(member());
    till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=커피"));
    till.Press(QStringLiteral("F601_Sale/pnl_TypeB/text=라떼"));
    Ring(QStringLiteral("카페라떼"));   // 5,000
    ASSERT_TRUE(till.Shows(QStringLiteral("F672_ChooseM")));
    till.Press(QStringLiteral("F672_ChooseM/TavroTrnBtn3"));   // plain
    till.Press(QStringLiteral("F601_Sale/tib_Prc5"));          // 쿠폰
    ASSERT_TRUE(till.Shows(QStringLiteral("F670_Coupon")));
    till.Press(QStringLiteral("F670_Coupon/btn_Coupon1"));
    till.Press(QStringLiteral("F670_Coupon/TavroImgBtn505"));   // 적 용
    ASSERT_TRUE(till.Gone(QStringLiteral("F670_Coupon")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("4,500")));
    const QString receipt = complete();
    EXPECT_TRUE(receipt.contains(QStringLiteral("회원 할인 쿠폰 10%"))) << receipt.toStdString();
    EXPECT_FALSE(receipt.contains(QStringLiteral("직원 할인"))) << receipt.toStdString();
    sold = sales();
    ASSERT_EQ(sold.size(), 2);
    EXPECT_EQ(sold.last().value(QStringLiteral("SHAMT")).toInt(), 4500);
}

} // namespace
