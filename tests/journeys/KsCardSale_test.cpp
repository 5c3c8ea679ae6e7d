// A bill paid by card on a terminal set to the KSNET network (our simulator
// library dll/KSNet_ADSL.dll): the swipe on the sale screen, the signature,
// the approval stored as the sale's card row and printed on the receipt.
#include "Journey.h"

#include "platform/CodePage.h"

namespace {

const QString kCard = QStringLiteral("9410123456789012");
const QString kTrack = kCard + QStringLiteral("=25121010000");

class KsCardSale : public Journey {};

TEST_F(KsCardSale, ASwipeIsApprovedByKsnetStoredAndPrinted)
{
    office.Write(QStringLiteral("UPDATE F0000 SET VANName = 'KSVAN|'"));
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("디카페인 아메리카노"));
    till.Type(kTrack, QStringLiteral("F601_Sale/tgd_SaleItems"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign"))) << "no signature window; open: "
                                                         << till.Windows().join(u", ").toStdString();
    till.Press(QStringLiteral("F605_Sign/pnl_Sign"));       // the customer's pen
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));   // 확인
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    const TRows card = office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT, SSCARD1, SSYINB, SSMENM, SSBANM FROM F4102"));
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card.first().value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("003"));
    EXPECT_EQ(card.first().value(QStringLiteral("SSAMT")).toInt(), 14000);
    EXPECT_EQ(card.first().value(QStringLiteral("SSYINB")).toString().size(), 8) << "KSNET's approval number";
    EXPECT_EQ(card.first().value(QStringLiteral("SSMENM")).toString(), QStringLiteral("KB국민카드"));
    EXPECT_EQ(card.first().value(QStringLiteral("SSBANM")).toString(), QStringLiteral("국민카드사"));
    EXPECT_FALSE(card.first().value(QStringLiteral("SSCARD1")).toString().contains(kCard)) << "stored masked";

    const QByteArray printed = PrintedUntilCut();
    EXPECT_TRUE(printed.contains(CodePage::toCp949(QStringLiteral("KB국민카드")))) << printed.constData();
    EXPECT_TRUE(printed.contains("14,000"));
    EXPECT_FALSE(printed.contains(kCard.toLatin1())) << "the receipt shows the card masked";
    EXPECT_FALSE(till.Log().contains(kCard)) << "a card number in the log";
}

}  // namespace
