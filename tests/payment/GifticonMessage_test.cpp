// The coupon agent's messages: the fixed-width request, the frame and the
// answer's fields.
#include "payment/GifticonMessage.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

// Checks the coupon agent's messages from the bytes sent to the fields read back. A request
// becomes a fixed-width text, the text is framed with its code and length, and a receive buffer
// gives up whole frames one at a time. This helper supplies the valid request that the tests send
// as it is or spoil in one field.
TGifticonRequest Request(const QString& coupon = QStringLiteral("123456789012"))
{
    return {QStringLiteral(" AB12 "), QStringLiteral("9999"), QStringLiteral("8888"), QStringLiteral("01"), coupon};
}

TEST(GifticonMessage, EveryFieldHasItsPlaceAndWidth)
{
    const std::optional<QByteArray> text = BuildGifticonText(Request());
    ASSERT_TRUE(text);
    // The widths are 6 + 10 + 16 + 12 + 1 + 1 + 11 = 57. The blanks around the service ID are
    // trimmed before it is padded, and company and store share the ten-byte field.
    EXPECT_EQ(*text, QByteArray("AB12  " "99998888  " "01              " "123456789012" "1" "1" "           "));
    EXPECT_EQ(text->size(), 57);
    const QByteArray frame = FrameGifticonMessage({1000, *text});
    // Eight bytes of header, then the 57 of the text and its closing zero, which cbData counts
    // too.
    EXPECT_EQ(frame.size(), 8 + 58);
    EXPECT_EQ(frame.at(4), char(58));   // cbData
    EXPECT_EQ(frame.back(), '\0');
}

TEST(GifticonMessage, AValueWiderThanItsFieldIsRefused)
{
    struct Case {
        TGifticonRequest request;
        QString field;
    };
    // Each request breaks one width only: 7 characters for 6, 13 for 12, 4 + 7 = 11 for 10, and 18
    // bytes for 16. The last has just nine characters, so widths must be measured in encoded
    // bytes.
    TGifticonRequest longId = Request();
    longId.serviceId = QStringLiteral("ABCDEFG");
    TGifticonRequest longCoupon = Request(QStringLiteral("1234567890123"));
    TGifticonRequest longStore = Request();
    longStore.store = QStringLiteral("8888888");
    TGifticonRequest hangulPos = Request();
    hangulPos.posId = QStringLiteral("가나다라마바사아아");   // 18 bytes
    for (const Case& c : {Case{longId, QStringLiteral("서비스 ID")}, Case{longCoupon, QStringLiteral("쿠폰번호")},
                          Case{longStore, QStringLiteral("회사/매장 코드")}, Case{hangulPos, QStringLiteral("포스 번호")}}) {
        QString tooWide;
        EXPECT_FALSE(BuildGifticonText(c.request, &tooWide));
        EXPECT_EQ(tooWide, c.field);
    }
}

TEST(GifticonMessage, FramesAreTakenWholeAndBadOnesRefused)
{
    QByteArray buffer = FrameGifticonMessage({2000, CodePage::toCp949(QStringLiteral("A1^"))});
    const QByteArray second = FrameGifticonMessage({3000, "C1^"});
    // Five bytes do not even fill the eight-byte header, so they must stay in the buffer until the
    // rest is added.
    buffer += second.left(5);
    const auto first = TakeGifticonFrame(buffer);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->code, 2000u);
    EXPECT_EQ(first->text, QByteArray("A1^"));
    EXPECT_FALSE(TakeGifticonFrame(buffer));   // half a frame waits
    buffer += second.mid(5);
    EXPECT_EQ(TakeGifticonFrame(buffer)->code, 3000u);

    QByteArray noZero = FrameGifticonMessage({1000, "x"});
    noZero.back() = 'y';
    // No frame comes back for an incomplete buffer or for a bad one; this flag tells the two
    // apart.
    bool refused = false;
    EXPECT_FALSE(TakeGifticonFrame(noZero, &refused));
    EXPECT_TRUE(refused);
    QByteArray huge = FrameGifticonMessage({1000, "x"});
    // The frame's length was 2; with 0x7f in its second byte it reads 0x7f02, or 32514.
    huge[5] = char(0x7f);   // cbData far beyond the limit
    EXPECT_FALSE(TakeGifticonFrame(huge, &refused));
    EXPECT_TRUE(refused);
}

TEST(GifticonMessage, AnswerFields)
{
    const QString answer = QStringLiteral("정상^1^GC^880^2^4500^500");
    EXPECT_EQ(GifticonField(answer, 1), QStringLiteral("정상"));
    EXPECT_EQ(GifticonField(answer, 7), QStringLiteral("500"));
    // Fields count from one, and a number past the last gives an empty string.
    EXPECT_EQ(GifticonField(answer, 8), QString());
    EXPECT_EQ(GifticonField(QStringLiteral("no caret"), 1), QStringLiteral("no caret"));
    EXPECT_EQ(GifticonField(QStringLiteral("no caret"), 2), QString());
    EXPECT_EQ(MaskedCouponNumber(QStringLiteral("900000000001")), QStringLiteral("9000********"));
}

} // namespace
