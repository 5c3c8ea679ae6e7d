// How the sale screen sorts an entry at Enter by its shape alone.
#include "screens/sale/SaleInputShapes.h"

#include <gtest/gtest.h>

namespace {

using SaleInput::TScreenShape;

// What the screen buffer keeps of what a reader sends.
QString Kept(const QString& sent)
{
    QString kept;
    for (QChar c : sent)
        if (SaleInput::KeptByScreen(c))
            kept += c;
    return kept;
}

struct ShapeCase {
    const char* sent;
    int kept;             // characters the screen buffer holds
    TScreenShape shape;
    const char* shown;    // the text before the first "="
};

class ScreenShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ScreenShapes, SortsTheScreenBuffer)
{
    const ShapeCase& c = GetParam();
    const QString kept = Kept(QString::fromLatin1(c.sent));
    EXPECT_EQ(kept.size(), c.kept);
    EXPECT_EQ(SaleInput::ScreenShape(kept), c.shape);
    EXPECT_EQ(SaleInput::BeforeEquals(kept), QString::fromLatin1(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenShapes,
    ::testing::Values(
        // A swiped payment card: sentinels dropped, 16 digits shown.
        ShapeCase{";9410123456789012=12345678901234567890?", 37, TScreenShape::PaymentCard, "9410123456789012"},
        ShapeCase{"%B9410123456789012=1234567890123456789?", 36, TScreenShape::PaymentCard, "9410123456789012"},
        // A cash-receipt card: 21 characters, "=" at 17.
        ShapeCase{";1234567890123456=1234?", 21, TScreenShape::CashReceipt, "1234567890123456"},
        ShapeCase{"123456789012345678", 18, TScreenShape::CashReceipt, "123456789012345678"},
        ShapeCase{"12345678901234567890123", 23, TScreenShape::CashReceipt, "12345678901234567890123"},
        // Neither card: exactly 24 digits, 25 or more without "=", codes.
        ShapeCase{"123456789012345678901234", 24, TScreenShape::Other, "123456789012345678901234"},
        ShapeCase{"1234567890123456789012345", 25, TScreenShape::Other, "1234567890123456789012345"},
        ShapeCase{"8801234567890", 13, TScreenShape::Other, "8801234567890"},
        ShapeCase{"12345678901234567", 17, TScreenShape::Other, "12345678901234567"}));

// Control characters (Ctrl+A's "\x01" selecting the card edit) are no part
// of a card number: kept, one printed the number shifted by a character.
TEST(PageBuffer, DropsTheTrackSentinelsAndControlCharacters)
{
    for (QChar c : QStringLiteral(";?/%\x01\t\x1b"))
        EXPECT_FALSE(SaleInput::KeptByPage(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("0=aZ- "))
        EXPECT_TRUE(SaleInput::KeptByPage(c)) << int(c.unicode());
}

struct EntryCase {
    const char* text;
    bool memberNumber;
    bool memberCard;
    const char* code;     // the member card's code and the item barcode
};

class PageEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PageEntries, SortsAnEntryOfAnotherPage)
{
    const EntryCase& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(SaleInput::MemberNumberShape(text), c.memberNumber);
    EXPECT_EQ(SaleInput::MemberCardShape(text), c.memberCard);
    EXPECT_EQ(SaleInput::ItemBarcode(text), QString::fromLatin1(c.code));
    if (c.memberCard) {
        EXPECT_EQ(SaleInput::MemberCardCode(text), QString::fromLatin1(c.code));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageEntries,
    ::testing::Values(EntryCase{"812345678901", true, false, "812345678901"},
                      EntryCase{"7123456789012", false, true, "712345678901"},
                      EntryCase{"712345678901", true, true, "712345678901"},
                      EntryCase{"71234567890", false, false, "71234567890"},
                      EntryCase{"8801234567890", false, false, "880123456789"}));

TEST(CardPage, TakesOnlyATrackWithItsNumberWhole)
{
    EXPECT_TRUE(SaleInput::CardPageTrack(QStringLiteral("9410123456789012=1234")));
    EXPECT_TRUE(SaleInput::CardPageTrack(QStringLiteral("9410123456789=123456")));    // "=" at 14
    EXPECT_FALSE(SaleInput::CardPageTrack(QStringLiteral("941012345678=1234567")));   // "=" at 13
    EXPECT_FALSE(SaleInput::CardPageTrack(QStringLiteral("9410123456789012=12")));    // 19 characters
    EXPECT_FALSE(SaleInput::CardPageTrack(QStringLiteral("94101234567890123456")));   // no "="
}

} // namespace
