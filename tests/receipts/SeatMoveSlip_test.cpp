// The seat-move slip's lines as a serial kitchen printer gets them, and the
// slip drawn on the system printers under kitchen layouts 3, 4 and 7.
#include "receipts/SeatMoveSlip.h"

#include "config/MyConfig.h"
#include "platform/CodePage.h"
#include "receipts/KitchenPrint.h"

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

class TPages : public IKitchenPagePrinter {
public:
    void PrintPage(int position, const TKitchenPageFont& font, const QStringList& lines) override
    {
        drawn << QStringLiteral("%1 %2 %3:").arg(position).arg(font.family).arg(font.points) + lines.join(u'|');
    }
    QStringList drawn;
};

TEST(SeatMoveSlip, PageLayoutsDrawTheSlipOnTheSystemPrinters)
{
    TPages pages;
    InstallKitchenPagePrinter(&pages);
    const QChar mode = gConfig.PrCookeryMode;
    const QString first = gConfig.PeCookeryPort[0], second = gConfig.PeCookeryPort[1];
    gConfig.PeCookeryPort[0] = QStringLiteral("COM5");
    gConfig.PeCookeryPort[1] = QStringLiteral("LPT");   // too short: no printer
    const std::pair<char, const char*> cases[] = {{'3', "5 Korean2x2 13:"}, {'4', "5 Korean2x2 19:"}, {'7', "5 Korean2x2 19:"}};
    for (const auto& [layout, head] : cases) {
        SCOPED_TRACE(layout);
        pages.drawn.clear();
        gConfig.PrCookeryMode = QChar::fromLatin1(layout);
        PrintSeatMoveSlip(QStringLiteral("3번"), QStringLiteral("7번"));
        EXPECT_EQ(pages.drawn, QStringList{QString::fromLatin1(head)
                                           + SeatMoveSlipPageLines(QStringLiteral("3번"), QStringLiteral("7번")).join(u'|')});
    }
    const QStringList lines = SeatMoveSlipPageLines(QStringLiteral("3번"), QStringLiteral("7번"));
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("** 자리이동 내역 **"));
    EXPECT_EQ(CodePage::toCp949(lines[0]).size(), 22);
    EXPECT_EQ(lines.mid(1), (QStringList{" ", " 테이블 : 3번", "   =====> 7번", QString(21, u'='), QString()}));
    gConfig.PrCookeryMode = mode;
    gConfig.PeCookeryPort[0] = first;
    gConfig.PeCookeryPort[1] = second;
    InstallKitchenPagePrinter(nullptr);
}

} // namespace
