// Leaving the sale screen with items on the bill: the staff are asked before
// the bill is thrown away, whether they press 닫기 or Escape.
#include "Journey.h"

namespace {

class CloseWithOpenBill : public Journey {
protected:
    void SetUp() override
    {
        Journey::SetUp();
        if (HasFatalFailure())
            return;
        StartTill();
        LogIn();
        OpenSales();
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        ASSERT_TRUE(BillShows(QStringLiteral("9,000")));
    }

    bool BillShows(const QString& amount) { return till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), amount); }

    QString Question() { return till.Text(QStringLiteral("TF401_Dialog/lb_Message")); }

    // No sale is stored anywhere, and the sale screen opens again empty.
    void ExpectBillDiscarded()
    {
        ASSERT_TRUE(till.Shows(QStringLiteral("F201_Main")));
        EXPECT_EQ(office.Count(QStringLiteral("F4100")), 0);
        EXPECT_EQ(till.Count(QStringLiteral("F4100")), 0);
        OpenSales();
        EXPECT_TRUE(BillShows(QStringLiteral("0")));
    }
};

TEST_F(CloseWithOpenBill, CloseButtonAsksAndKeepsTheBillOnNo)
{
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_Dialog"))) << "closed without a question";
    EXPECT_TRUE(Question().contains(QStringLiteral("메뉴가 등록되어 있습니다"))) << Question().toStdString();
    till.Press(QStringLiteral("TF401_Dialog/btn_No"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
    EXPECT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    EXPECT_TRUE(BillShows(QStringLiteral("9,000")));

    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
    ExpectBillDiscarded();
}

TEST_F(CloseWithOpenBill, EscapeAsksAsTheCloseButtonDoes)
{
    till.Key(QStringLiteral("Escape"), QStringLiteral("F601_Sale"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_Dialog"))) << "Escape left without a question";
    EXPECT_TRUE(Question().contains(QStringLiteral("메뉴가 등록되어 있습니다"))) << Question().toStdString();
    till.Press(QStringLiteral("TF401_Dialog/btn_No"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
    EXPECT_TRUE(BillShows(QStringLiteral("9,000")));

    till.Key(QStringLiteral("Escape"), QStringLiteral("F601_Sale"));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
    ExpectBillDiscarded();
}

}  // namespace
