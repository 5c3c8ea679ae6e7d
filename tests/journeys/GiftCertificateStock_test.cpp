// The gift certificate stock book as staff reach it in the running till:
// the sale screen's sub menu opens it on the current month without an
// inquiry; an inquiry lists the demo store's issued certificates, and the
// used ones alone when "완료" is chosen.
#include "Journey.h"

namespace {

class GiftCertificateStock : public Journey {};

TEST_F(GiftCertificateStock, TheSubMenuOpensTheStockBookAndItListsTheIssuedCertificates)
{
    StartTill();
    LogIn();
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/ttb_Sub2"), QStringLiteral("상품권수불부")));
    till.Press(QStringLiteral("F601_Sale/ttb_Sub2"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F602_GIFTCARDINVENTORY"))) << till.Windows().join(u", ").toStdString();
    EXPECT_EQ(till.Text(QStringLiteral("F602_GIFTCARDINVENTORY/vCountChk")), QString());   // no inquiry yet

    till.Press(QStringLiteral("F602_GIFTCARDINVENTORY/BTN_INQUIRY"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F602_GIFTCARDINVENTORY/vCountChk"), QStringLiteral("2 건")))
        << till.Text(QStringLiteral("F602_GIFTCARDINVENTORY/vCountChk")).toStdString();
    const TRows issued = office.Rows(QStringLiteral(
        "SELECT TIBAR, TIEDFL FROM F4400 WHERE TIHATY = '004' AND TIBAR LIKE '1000000000%' ORDER BY TIBAR"));
    ASSERT_EQ(issued.size(), 2);
    EXPECT_EQ(issued[1].value(QStringLiteral("TIEDFL")).toInt(), 1);

    till.Press(QStringLiteral("F602_GIFTCARDINVENTORY/RDO_EDFL3"));
    till.Press(QStringLiteral("F602_GIFTCARDINVENTORY/BTN_INQUIRY"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F602_GIFTCARDINVENTORY/vCountChk"), QStringLiteral("1 건")))
        << till.Text(QStringLiteral("F602_GIFTCARDINVENTORY/vCountChk")).toStdString();
    till.Grab(QStringLiteral("F602_GIFTCARDINVENTORY"), till.Home() + QStringLiteral("/stock.png"));

    till.Press(QStringLiteral("F602_GIFTCARDINVENTORY/BTN_CLOSE"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F602_GIFTCARDINVENTORY")));
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF602_GIFTCARDINVENTORY:상품권수불부")));
}

}  // namespace
