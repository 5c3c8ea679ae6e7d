/*
 * Checks how TCM builds time-based indexes, masks customer and payment numbers, and splits and
 * rejoins card tracks. The index tests install a FixedClock, so exact values can be expected from
 * a chosen time of day. The card tests need the cipher library loaded and gInstall.CipherKey set
 * first; DivideCardNo then splits a track into a number and an enciphered part, and JoinCardNo
 * puts them together again. The last tests take away the key or the library and pin down which
 * calls throw and which return empty.
 */
#include "platform/CipherTestHome.h"

#include "config/MyConfig.h"
#include "platform/SystemClock.h"
#include "platform/PaymentNumbers.h"
#include "platform/uKV_Common.h"

#include <gtest/gtest.h>

#include <cstring>

#include <stdexcept>

namespace {

class FixedClock : public SystemClock {
public:
    QDateTime now() const override { return time; }
    QDateTime time;
};

// InstallClock receives the address of a fixture member, so TearDown has to withdraw it before the
// fixture is destroyed. Later changes through at() reach TCM because the installed clock is read
// again at each call.
class IdentifiersClockTest : public ::testing::Test {
protected:
    void SetUp() override { InstallClock(&clock); }
    void TearDown() override
    {
        InstallClock(nullptr);
        gConfig.PosID = savedPosId;
    }
    void at(const QTime& t) { clock.time = QDateTime(QDate(2024, 5, 2), t); }

    FixedClock clock;
    TCM cm;
    // Read while the fixture is constructed, before a test body can change PosID, so TearDown puts
    // back the value from before the test.
    QString savedPosId = gConfig.PosID;
};

// The digits are HHMMSSmmm read as one number, so leading zeros vanish: 00:00:01.005 gives 1005.
// The largest value, 235959999, still fits a 32-bit int. The second case moves the clock back from
// 09:05 to midnight and expects 0, so an index may be lower than the one before it.
TEST_F(IdentifiersClockTest, GetItemIdxIsTheTimeOfDayAsDigits)
{
    const struct {
        QTime time;
        int idx;
    } cases[] = {
        {QTime(9, 5, 7, 123), 90507123},
        {QTime(0, 0, 0, 0), 0},
        {QTime(0, 0, 1, 5), 1005},
        {QTime(23, 59, 59, 999), 235959999},
    };
    for (const auto& c : cases) {
        at(c.time);
        EXPECT_EQ(cm.GetItemIdx(), c.idx) << c.time.toString().toStdString();
    }
}

// Runs without a FixedClock, so both calls may fall in the same millisecond and still have to
// differ.
TEST(GetItemIdx, TwoCallsInARowDiffer)
{
    TCM cm;
    EXPECT_NE(cm.GetItemIdx(), cm.GetItemIdx());
}

// Calls within one millisecond take the following ones, in the same form.
TEST_F(IdentifiersClockTest, CallsWithinOneMillisecondTakeTheNextOnes)
{
    at(QTime(9, 5, 7, 998));
    EXPECT_EQ(cm.GetItemIdx(), 90507998);
    EXPECT_EQ(cm.GetItemIdx(), 90507999);
    // The clock still stands at 7.998 s; the third call has run past the end of that second and
    // reads 09:05:08.000. Once the clock is beyond the indexes handed out, the next call follows
    // it again.
    EXPECT_EQ(cm.GetItemIdx(), 90508000);
    at(QTime(9, 5, 9, 0));
    EXPECT_EQ(cm.GetItemIdx(), 90509000);
}

// A two-character PosID contributes its second character, followed by five decimals of the elapsed
// day: "23" at 06:00 gives 3 and 0.25, so 325000. An empty PosID leads with 0, while a single
// character adds no lead and the fraction fills six digits. Decimals are cut, not rounded: one
// step is 864 ms, so 863 ms still gives 00000, and the last millisecond of the day stays at 99999.
// Unlike GetItemIdx, calls within one step repeat the same index.
TEST_F(IdentifiersClockTest, GetMsgIdxIsPosIdDigitAndDayFraction)
{
    const struct {
        QString posId;
        QTime time;
        QString idx;
    } cases[] = {
        {"01", QTime(12, 0), "150000"},
        {"", QTime(12, 0), "050000"},
        {"7", QTime(12, 0), "500000"},
        {"23", QTime(6, 0), "325000"},
        {"01", QTime(0, 0), "100000"},
        {"01", QTime(0, 0, 0, 863), "100000"},
        {"01", QTime(0, 0, 0, 864), "100001"},
        {"01", QTime(2, 57, 45, 678), "112344"}, // 0.123445...
        {"01", QTime(23, 59, 59, 999), "199999"},
    };
    for (const auto& c : cases) {
        gConfig.PosID = c.posId;
        at(c.time);
        EXPECT_EQ(cm.GetMsgIdx(), c.idx) << c.posId.toStdString() << " " << c.time.toString().toStdString();
    }
}

// Anything from "=" on is cut and dashes are dropped before the length is counted. Nine digits
// split 2-3-4; ten digits depend on the start: 02 gives 2-4-4, 031 gives 3-3-4, and 1234567890
// comes back unmasked as 123-45-67890. Thirteen digits keep the first six, and 15 to 18 hide
// digits nine to twelve. The other lengths lose their last four digits, and four or fewer, even
// none, give "****".
TEST(MarkCustInfo, MasksByLength)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"010-1234-5678", "010-1234-****"},
        {"01012345678", "010-1234-****"},
        {"021234567", "02-123-****"},
        {"0212345678", "02-1234-****"},
        {"0311234567", "031-123-****"},
        {"031123456", "03-112-****"},
        {"1234567890", "123-45-67890"},
        {"123-45-67890", "123-45-67890"},
        {"8001011234567", "800101*******"},
        {"800101-1234567", "800101*******"},
        {"123456789012345", "1234-5678-****-345"},
        {"1234567890123456", "1234-5678-****-3456"},
        {"1234-5678-9012-3456", "1234-5678-****-3456"},
        {"12345678901234567", "1234-5678-****-34567"},
        {"123456789012345678", "1234-5678-****-345678"},
        {"1234567890123456789", "123456789012345****"},
        {"123456789012", "12345678****"},
        {"12345678901234", "1234567890****"},
        {"12345678", "1234****"},
        {"12345", "1****"},
        {"1234", "****"},
        {"1", "****"},
        {"", "****"},
        {"9410123456789012=25121011234567", "9410-1234-****-9012"},
        {"01012345678=999", "010-1234-****"},
    };
    TCM cm;
    for (const auto& c : cases)
        EXPECT_EQ(cm.MarkCustInfo(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Card and point-card rows take the card form; a cash receipt's phone or
// registration number keeps MarkCustInfo's; no row's number is blank-masked.
TEST(MarkPaymentNo, CardRowsInTheCardFormOthersByTheirOwn)
{
    // MarkCustInfo shows a ten-digit number such as 1234567890 in full, so the row code has to
    // select the card form here: six stars for the leading digits, then the last four.
    EXPECT_EQ(MarkPaymentNo("003", "9410123456"), "******-3456");
    EXPECT_EQ(MarkPaymentNo("012", "94101234567890"), "**********-7890");
    EXPECT_EQ(MarkPaymentNo("013", "9410123456789012=2512"), "9410-1234-****-9012");
    EXPECT_EQ(MarkPaymentNo("002", "01012345678"), "010-1234-****");
    EXPECT_EQ(MarkPaymentNo("002", "1234567890"), "123-45-67890");
    // An empty number stays empty, where MarkCustInfo would return "****".
    EXPECT_EQ(MarkPaymentNo("003", ""), "");
}

class CardNoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no card test runs
        // without the library.
        ASSERT_TRUE(home.installAndLoad());
        gInstall.CipherKey = "Zx81Yw72Vu63";
    }
    TCipherTestHome home;
    TCM cm;
};

// Option 1 returns the digits before "=", or of the whole text when there is no "=". Options 0 and
// 3 also give the number for a track with "=", but option 0 gives nothing without one. Option 2
// has nothing to encipher when "=" is absent and returns empty.
TEST_F(CardNoTest, DivideCardNoKeepsDigitsOnly)
{
    const struct {
        const char* in;
        qint8 optn;
        const char* out;
    } cases[] = {
        {"9410123456789012", 1, "9410123456789012"},
        {";9410-1234 5678-9012?", 1, "9410123456789012"},
        {"9410123456789012", 2, ""},
        {"9410123456789012", 0, ""},
        {";9410123456789012=2512101123?", 1, "9410123456789012"},
        {";9410123456789012=2512101123?", 0, "9410123456789012"},
        {";9410123456789012=2512101123?", 3, "9410123456789012"},
        {"=2512", 1, ""},
        {"", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cm.DivideCardNo(c.in, c.optn), QString(c.out)) << c.in << " " << int(c.optn);
}

// Only the card number and the expiry date (the first four digits after "=")
// are kept of the track, enciphered together; the service code and the card's
// own data are dropped. The join gives the number back even from its masked form.
TEST_F(CardNoTest, OnlyTheNumberAndExpiryAreKeptEnciphered)
{
    // The rest is reduced to digits before four are taken, so "25=12 10A11" yields 2512, and a
    // shorter rest is kept as it is. With nothing after "=", the kept text still ends in "=",
    // which the join drops.
    const struct {
        const char* track;
        const char* cardNo;
        const char* kept;
        const char* joined;
    } cases[] = {
        {";9410123456789012=2512101123?", "9410123456789012", "9410123456789012=2512", "9410123456789012=2512"},
        {"9410123456789012=25=12 10A11", "9410123456789012", "9410123456789012=2512", "9410123456789012=2512"},
        {"9410123456789012=25", "9410123456789012", "9410123456789012=25", "9410123456789012=25"},
        {"4000001234567899=", "4000001234567899", "4000001234567899=", "4000001234567899"},
    };
    for (const auto& c : cases) {
        const QString cardNo = cm.DivideCardNo(c.track, 1);
        const QString enciphered = cm.DivideCardNo(c.track, 2);
        EXPECT_EQ(cardNo, QString(c.cardNo));
        EXPECT_FALSE(enciphered.contains(QString(c.cardNo).left(8))) << enciphered.toStdString();
        EXPECT_EQ(Decrypt(gInstall.CipherKey, enciphered), QString(c.kept));
        EXPECT_EQ(cm.JoinCardNo(cardNo, enciphered), QString(c.joined)) << c.track;
        EXPECT_EQ(cm.JoinCardNo(cm.MarkCustInfo(cardNo), enciphered), QString(c.joined)) << c.track;
    }
}

// Rows stored before the number was kept hold the expiry alone: joined to the
// number given, as before.
TEST_F(CardNoTest, AnExpiryKeptAloneJoinsToTheGivenNumber)
{
    EXPECT_EQ(cm.JoinCardNo("9410123456789012", Encrypt(gInstall.CipherKey, "2512")), "9410123456789012=2512");
}

// A rest that is empty, malformed or enciphered under another key counts as no rest, and the given
// number is returned alone. This differs from a missing key or library, where the join returns
// empty.
TEST_F(CardNoTest, JoinWithoutADecipherableRestGivesTheCardNumber)
{
    const QString otherKeys = Encrypt("Other0Key123", "2512101123");
    for (const QString& rest : {QString(), QString("garbage"), QString("2512101123"), otherKeys})
        EXPECT_EQ(cm.JoinCardNo("9410123456789012", rest), "9410123456789012") << rest.toStdString();
}

TEST_F(CardNoTest, NoCipherKeyRefusesToEncipher)
{
    gInstall.CipherKey.clear();
    EXPECT_THROW(cm.DivideCardNo("9410123456789012=2512101123", 2), std::runtime_error);
    EXPECT_EQ(cm.JoinCardNo("9410123456789012", "anything"), QString());
}

TEST(CardNo, WithoutTheLibraryDivideRaisesAndJoinGivesEmptyWithoutLoggingCardData)
{
    TCipherTestHome home;
    // The key is set so that the missing library is the only reason for the failures below. Option
    // 1 still works because it enciphers nothing.
    gInstall.CipherKey = "Zx81Yw72Vu63";
    TCM cm;
    EXPECT_EQ(cm.DivideCardNo("9410123456789012=2512101123", 1), "9410123456789012");
    EXPECT_THROW(cm.DivideCardNo("9410123456789012=2512101123", 2), std::runtime_error);
    EXPECT_EQ(cm.JoinCardNo("9410123456789012", "c2VhbGVk"), QString());
    const QString log = home.logText();
    EXPECT_TRUE(log.contains("TCM.JoinCardNo Error:")) << log.toStdString();
    EXPECT_FALSE(log.contains("9410")) << log.toStdString();
    EXPECT_FALSE(log.contains("c2VhbGVk")) << log.toStdString();
    EXPECT_FALSE(log.contains("Zx81Yw72Vu63")) << log.toStdString();
}

} // namespace
