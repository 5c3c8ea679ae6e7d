// Printed lines on screen: the printer's commands go whole, with their
// parameters, and only the text is left.
#include "receipts/ScreenText.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

QString L1(const char* bytes, qsizetype size)
{
    return QString::fromLatin1(bytes, size);
}

TEST(ScreenText, DropsEachCommandWithItsParameters)
{
    const struct {
        QString printed;
        QString shown;
    } cases[] = {
        {L1("\x1c\x70\x01\x00", 4), QString()},                                           // stored logo
        {L1("\x1bp0@P", 5), QString()},                                                   // drawer pulse
        {L1("\x1bp\x00\x0a\x0a", 5) + QStringLiteral("합계"), QStringLiteral("합계")},
        {L1("\x1b!\x10", 3) + QStringLiteral("매장 주문서") + L1("\x1b!\x00", 3), QStringLiteral("매장 주문서")},
        {L1("\x1b\x61\x01\x1d\x48\x02\x1d\x68\x31\x1d\x77\x02\x1d\x6b\x46\x10", 16)
             + QStringLiteral("2024050199000012") + L1("\x1b\x61\x00", 3),
         QString()},                                                                      // barcode with its number
        {L1("\x1d\x6b\x04", 3) + QStringLiteral("123") + QChar(0) + QStringLiteral("끝"), QStringLiteral("끝")},
        {QStringLiteral("에스프레소\t4,000") + L1("\x1bi", 2), QStringLiteral("에스프레소4,000")},
        {L1("\x1b", 1), QString()},                                                       // cut short
        {QStringLiteral("  합    계        4,000"), QStringLiteral("  합    계        4,000")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenText(c.printed), c.shown) << c.printed.toUtf8().toHex().toStdString();
}

TEST(ScreenText, LinesOfCommandsOnlyAreLeftOutAndBlankLinesKept)
{
    EXPECT_EQ(ScreenLines({L1("\x1c\x70\x01\x00", 4), QStringLiteral("영수증"), QString(), L1("\x1bi", 2)}),
              (QStringList{QStringLiteral("영수증"), QString()}));
}

} // namespace
