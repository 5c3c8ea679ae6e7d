// The mobile-carrier membership discount at the counter on a terminal set to
// NICE (our simulator library): one unit of a line moved into the discount,
// the basis chosen, the card read and the discount approved; the rest paid
// in cash. What the shop keeps and what the receipt says.
#include "Journey.h"

#include "platform/CodePage.h"

namespace {

const QString kCard = QStringLiteral("9410123456789012");

class MembershipDiscount : public Journey {};

TEST_F(MembershipDiscount, ADiscountApprovedOnTheComplexWindowAndTheRestInCash)
{
    office.Write(QStringLiteral("UPDATE F0000 SET VANName = 'NICEVAN|'"));
    // The two drinks may take discounts (IMHIFL): the discount is spread over such lines only.
    office.Write(QStringLiteral("UPDATE F0200 SET IMHIFL = 1 WHERE IMITNB IN ('1002', '1003')"));
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));   // 9,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/btn_KTFCard"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F667_KTFCash"))) << till.Windows().join(u", ").toStdString();
    till.Press(QStringLiteral("F667_KTFCash/btn_Down2"));   // ▼ 할인: one unit of the line
    till.Press(QStringLiteral("F667_KTFCash/Rb_Dc"), QPoint(30, 18));   // 할인, on its label
    EXPECT_FALSE(till.Text(QStringLiteral("F667_KTFCash/edt_DcMoney")).isEmpty());
    till.Type(kCard, QStringLiteral("F667_KTFCash/edt_CardNo"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F667_KTFCash/edt_CardNo"));
    till.Grab(QStringLiteral("F667_KTFCash"), till.Home() + QStringLiteral("/membership_window.png"));
    till.Press(QStringLiteral("F667_KTFCash/btn_Approve"));
    const TRows approved =
        Eventually([this] { return till.Rows(QStringLiteral("SELECT AMOUNT FROM TBLSST WHERE TYPE = '019'")); });
    ASSERT_EQ(approved.size(), 1) << till.Log().toStdString();
    const int discount = approved.first().value(QStringLiteral("AMOUNT")).toInt();
    EXPECT_GT(discount, 0);
    till.Press(QStringLiteral("F667_KTFCash/TavroImgBtn_501"));   // 확인
    ASSERT_TRUE(till.Gone(QStringLiteral("F667_KTFCash")));

    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    QMap<QString, int> payments;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102")))
        payments[row.value(QStringLiteral("SSKYTY")).toString()] += row.value(QStringLiteral("SSAMT")).toInt();
    EXPECT_EQ(payments.value(QStringLiteral("019")), discount);
    EXPECT_EQ(payments.value(QStringLiteral("001")), 9000 - discount);
    const QByteArray receipt = PrintedUntilCut();
    EXPECT_TRUE(receipt.contains(CodePage::toCp949(QStringLiteral("** KTF할인카드 승인 **")))) << receipt.toStdString();
    EXPECT_FALSE(till.Log().contains(kCard)) << "a card number in the log";
}

}  // namespace
