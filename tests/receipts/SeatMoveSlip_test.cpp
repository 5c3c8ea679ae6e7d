// The seat-move slip's lines as a serial kitchen printer gets them.
#include "receipts/SeatMoveSlip.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(SeatMoveSlip, LinesAsPrinted)
{
    const QStringList lines = SeatMoveSlipLines(QStringLiteral("3번"), QStringLiteral("창가 7"));
    ASSERT_EQ(lines.size(), 6);
    // The three command bytes count as columns of the centred title.
    EXPECT_EQ(CodePage::toCp949(lines[0]),
              QByteArray("\x1b!0") + CodePage::toCp949(QStringLiteral("*** 자리이동 내역 ***")));
    EXPECT_EQ(lines[1], QStringLiteral(" "));
    EXPECT_EQ(lines[2], QStringLiteral(" 테이블 : 3번"));
    EXPECT_EQ(lines[3], QStringLiteral("   =====> 창가 7"));
    EXPECT_EQ(CodePage::toCp949(lines[4]), QByteArray(21, '=') + QByteArray("\x1b!\x00", 3));
    EXPECT_TRUE(lines[5].isEmpty());
}

} // namespace
