// A receipt printed again from the past-receipts screen ("영수증/반품").
#include "Journey.h"

namespace {

class PastReceipts : public Journey {};

TEST_F(PastReceipts, ReprintOfTheLastSale)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const QByteArray original = PrintedUntilCut();
    ASSERT_FALSE(original.isEmpty());

    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt"))) << "영수증/반품 opens no past receipts";
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn3"));
    const QByteArray reprint = PrintedUntilCut();
    ExpectGolden(reprint, QStringLiteral("reprint"));
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 1) << "a reprint stores nothing";

    till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F608_Receipt")));
}

}  // namespace
