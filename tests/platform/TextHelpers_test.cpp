/*
 * Pins down the text helpers with tables of input and expected output: money text, printer
 * columns, arrays packed into one string, dates and phone numbers. Most tables reach one test body
 * through GetParam(), so a new case there is just a new row. Two units of length are in play:
 * QString counts UTF-16 units, while the column functions count CP949 bytes, where a Hangul
 * syllable takes two. PrintDate depends on the current year, so its fixture installs a fixed clock
 * before each test and removes it afterwards.
 */
#include "platform/TextHelpers.h"

#include "platform/CodePage.h"
#include "platform/SystemClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Gives the CP949 bytes that TrimString and SplitString take. TrimStr and the pad functions take a
// QString instead.
QByteArray cp(const char* utf8)
{
    return CodePage::toCp949(QString::fromUtf8(utf8));
}

// ---- money and numbers

struct IntCmStrRow {
    // Currency counts in ten-thousandths of a won, so 12345670000 is 1,234,567 won.
    qint64 raw;
    const char* text;
};

class IntCmStrTest : public testing::TestWithParam<IntCmStrRow> {};

TEST_P(IntCmStrTest, WritesWholeWonWithThousandsSeparators)
{
    EXPECT_EQ(IntCmStr(Currency::fromRaw(GetParam().raw)), u8(GetParam().text));
}

// Halves go to the even neighbour: 825000 is 82.5 and gives 82, 735000 is 73.5 and gives 74.
// Rounding comes before the separators, so 999,999.5 gains a digit and becomes 1,000,000. A value
// of -0.5 rounds to a plain 0 without a minus sign, and the lowest qint64 is written without
// overflowing.
INSTANTIATE_TEST_SUITE_P(Rows, IntCmStrTest,
    testing::Values(IntCmStrRow{0, "0"}, IntCmStrRow{12345670000, "1,234,567"}, IntCmStrRow{-5000000, "-500"},
        IntCmStrRow{-12340000, "-1,234"}, IntCmStrRow{9990000, "999"}, IntCmStrRow{10000000, "1,000"},
        IntCmStrRow{1000000000, "100,000"}, IntCmStrRow{825000, "82"}, IntCmStrRow{735000, "74"},
        IntCmStrRow{-5000, "0"}, IntCmStrRow{9999995000, "1,000,000"}, IntCmStrRow{-9999995000, "-1,000,000"},
        IntCmStrRow{std::numeric_limits<qint64>::min(), "-922,337,203,685,478"}));

struct StrCmIntRow {
    const char* text;
    qint64 raw;
};

class StrCmIntTest : public testing::TestWithParam<StrCmIntRow> {};

TEST_P(StrCmIntTest, ReadsMoneyTextOrGivesZero)
{
    EXPECT_EQ(StrCmInt(u8(GetParam().text)).raw(), GetParam().raw) << GetParam().text;
}

// Commas and blanks are dropped wherever they stand, so "1 2 3" reads as 123 won, raw 1230000. Up
// to four decimals are kept exactly: 12.3456 gives raw 123456. Text that is no number as a whole
// gives 0, not its leading digits, and so does a number too large to hold.
INSTANTIATE_TEST_SUITE_P(Rows, StrCmIntTest,
    testing::Values(StrCmIntRow{" 1,234 ", 12340000}, StrCmIntRow{"", 0}, StrCmIntRow{"1,234,567", 12345670000},
        StrCmIntRow{"-1,234.5", -12345000}, StrCmIntRow{"1 2 3", 1230000}, StrCmIntRow{"12.3456", 123456},
        StrCmIntRow{"abc", 0}, StrCmIntRow{"12원", 0}, StrCmIntRow{"1.2.3", 0}, StrCmIntRow{",", 0},
        StrCmIntRow{"99999999999999999999", 0}));

TEST(TextHelpers, FloatRnIntRoundsHalfToEven)
{
    // Raw 25000 is 2.5 and goes to 2, 35000 is 3.5 and goes to 4, but 25001 is just past the half
    // and goes up to 3.
    const std::array<std::pair<qint64, int>, 7> rows{{{25000, 2}, {35000, 4}, {825000, 82}, {735000, 74},
        {-25000, -2}, {25001, 3}, {21474836470000, 2147483647}}};
    for (const auto& [raw, won] : rows)
        EXPECT_EQ(FloatRnInt(Currency::fromRaw(raw)), won) << raw;
    // This constructor takes whole won, unlike fromRaw. One won above the largest int throws
    // instead of wrapping round, while the lowest int still fits.
    EXPECT_THROW(FloatRnInt(Currency(qint64(2147483648))), std::overflow_error);
    EXPECT_EQ(FloatRnInt(Currency(qint64(-2147483648))), std::numeric_limits<int>::min());
}

TEST(TextHelpers, RemoveSpaceTrimsControlsAndDropsInnerBlanks)
{
    // Two rules work together: control characters and blanks go from both ends, but between the
    // first and last kept character just the blank is removed.
    EXPECT_EQ(RemoveSpace(QStringLiteral("\t 010 1234 5678 \x01\r\n")), QStringLiteral("01012345678"));
    EXPECT_EQ(RemoveSpace(QStringLiteral(" 12\r\n34 ")), QStringLiteral("12\r\n34")); // only blanks go inside
    EXPECT_EQ(RemoveSpace(QStringLiteral("a\tb")), QStringLiteral("a\tb"));
    EXPECT_EQ(RemoveSpace(QStringLiteral("   ")), QString());
    EXPECT_EQ(RemoveSpace(u8(" 김 치 ")), u8("김치"));
}

// ---- printer columns

struct TrimRow {
    const char* text;
    quint16 len;
    const char* expected;
};

class TrimStringTest : public testing::TestWithParam<TrimRow> {};

// Both forms must agree: TrimString cuts bytes already in CP949, TrimStr starts from a QString.
// Five columns of a four-syllable word hold two syllables, because the fifth byte would be the
// first half of the third.
TEST_P(TrimStringTest, CutsBytesWithoutSplittingACharacter)
{
    const TrimRow row = GetParam();
    EXPECT_EQ(TrimString(cp(row.text), row.len), u8(row.expected));
    EXPECT_EQ(TrimStr(u8(row.text), row.len), u8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, TrimStringTest,
    testing::Values(TrimRow{"ABC", 3, "ABC"}, TrimRow{"ABC", 10, "ABC"}, TrimRow{"ABC", 0, ""},
        TrimRow{"", 5, ""}, TrimRow{"ABCDEF", 4, "ABCD"}, TrimRow{"김치찌개", 5, "김치"},
        TrimRow{"김치찌개", 6, "김치찌"}, TrimRow{"A김치", 2, "A"}, TrimRow{"김", 1, ""},
        // syllables whose second byte is below 80h: a parity count would split them
        TrimRow{"똠똠", 3, "똠"}, TrimRow{"똠AB", 3, "똠A"}, TrimRow{"A똠B", 3, "A똠"},
        TrimRow{"똠얌꿍 세트", 7, "똠얌꿍 "}, TrimRow{"똠얌꿍 세트", 8, "똠얌꿍 "}));

TEST(TextHelpers, TrimStringOfFortyOneBytesEndingInHangulKeepsThirtyNine)
{
    // 39 single bytes and one two-byte syllable make 41. A cut at 40 would halve the syllable, so
    // it goes whole and 39 bytes stay. The pad then fills the freed column, which keeps the next
    // printed column in line.
    const QString text = QString(39, u'x') + u8("가");
    ASSERT_EQ(CodePage::byteLength(text), 41);
    const QString cut = TrimStr(text, 40);
    EXPECT_EQ(cut, QString(39, u'x'));
    const QString padded = strPadR(cut, 40);
    EXPECT_EQ(padded, QString(39, u'x') + u' ');
    EXPECT_EQ(strPadR(text, 40), QString(39, u'x') + u' ');
}

TEST(TextHelpers, TrimStrMarksCharactersTheCodePageLacks)
{
    // The snowman has no CP949 code and becomes a question mark, which takes one column.
    EXPECT_EQ(TrimStr(u8("A☃가"), 10), u8("A?가"));
}

struct SplitRow {
    const char* text;
    quint16 len;
    const char* expected;
};

class SplitStringTest : public testing::TestWithParam<SplitRow> {};

// A piece ends before the character that would pass the width. At width 4, "A아" has 3 bytes and
// the next syllable would make 5, so the line breaks there. The break stands between pieces, with
// none after the last, and width 0 gives empty text.
TEST_P(SplitStringTest, WrapsIntoPiecesJoinedByCrLf)
{
    const SplitRow row = GetParam();
    EXPECT_EQ(SplitString(cp(row.text), row.len), u8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, SplitStringTest,
    testing::Values(SplitRow{"ABCDEFGHIJKLMNOPQRSTUVWXY", 10, "ABCDEFGHIJ\r\nKLMNOPQRST\r\nUVWXY"},
        SplitRow{"ABCDEFGHIJ", 10, "ABCDEFGHIJ"}, SplitRow{"", 10, ""},
        SplitRow{"아메리카노아이스", 9, "아메리카\r\n노아이스"}, SplitRow{"A아메리카노", 4, "A아\r\n메리\r\n카노"},
        SplitRow{"똠얌꿍똠", 3, "똠\r\n얌\r\n꿍\r\n똠"},
        // a width that holds no syllable: each takes a piece of its own, nothing is lost
        SplitRow{"가A나", 1, "가\r\nA\r\n나"}, SplitRow{"ABC", 0, ""}));

struct PadRow {
    const char* text;
    char16_t pad;
    int len;
    const char* left;
    const char* right;
    const char* centre;
};

class PadTest : public testing::TestWithParam<PadRow> {};

// The text is cut first, then padded, so text longer than the width still comes out at the width.
// The short forms without a pad character must match the long ones given a blank.
TEST_P(PadTest, CutsThenPadsToTheWidth)
{
    const PadRow row = GetParam();
    const QString s = u8(row.text);
    EXPECT_EQ(strPadChL(s, QChar(row.pad), row.len), u8(row.left));
    EXPECT_EQ(strPadChR(s, QChar(row.pad), row.len), u8(row.right));
    EXPECT_EQ(strPadChC(s, QChar(row.pad), row.len), u8(row.centre));
    if (row.pad == u' ') {
        EXPECT_EQ(strPadL(s, row.len), u8(row.left));
        EXPECT_EQ(strPadR(s, row.len), u8(row.right));
        EXPECT_EQ(strPadC(s, row.len), u8(row.centre));
    }
}

// When the padding is odd, the centred form puts the extra character on the right: "AB" in 5
// columns has one blank before it and two after. A syllable lost in the cut frees a column that is
// padded too. A zero or negative width gives empty text.
INSTANTIATE_TEST_SUITE_P(Rows, PadTest,
    testing::Values(PadRow{"AB", u' ', 5, "   AB", "AB   ", " AB  "}, PadRow{"12345", u' ', 3, "123", "123", "123"},
        PadRow{"AB", u' ', 2, "AB", "AB", "AB"}, PadRow{"AB", u' ', 0, "", "", ""}, PadRow{"", u'-', 4, "----", "----", "----"},
        PadRow{"김치", u'*', 7, "***김치", "김치***", "*김치**"}, PadRow{"김치찌개", u' ', 5, " 김치", "김치 ", "김치 "},
        PadRow{"AB", u' ', -1, "", "", ""},
        // a two-byte pad character may end one byte past the width, as adding it one by one does
        PadRow{"A", u'가', 4, "가가A", "A가가", "가A가"}));

TEST(TextHelpers, PaddingCountsPrinterCommandBytesAsColumns)
{
    // The literal is split because E is a hex digit and would otherwise be read as part of the \x
    // escape. Escape and E count 2 bytes and the two syllables 4, so a width of 8 leaves room for
    // two blanks.
    const QString bold = QStringLiteral("\x1b" "E") + u8("합계");
    EXPECT_EQ(strPadR(bold, 8), bold + QStringLiteral("  "));
    EXPECT_EQ(CodePage::byteLength(strPadL(bold, 8)), 8);
}

// ---- setting arrays

TEST(TextHelpers, StrToIntArrayFillsFromTheFirstElement)
{
    struct Row {
        const char* text;
        std::array<int, 5> expected;
    };
    // The array starts filled with 9, so a 9 in the result marks an element that was left alone.
    // An empty part before a separator counts as 0, but a separator at the very end opens no
    // further part: "|5" gives 0 and 5, "7|" sets just the first element. Parts that are not whole
    // numbers give 0, and parts beyond the array are dropped.
    const Row rows[] = {
        {"3|1|0", {3, 1, 0, 9, 9}},
        {"1|2|3|4|5|6|7", {1, 2, 3, 4, 5}},
        {"7|", {7, 9, 9, 9, 9}},
        {"", {9, 9, 9, 9, 9}},
        {"|5", {0, 5, 9, 9, 9}},
        {"x|-4| 8|1.5", {0, -4, 8, 0, 9}},
        {"1|2|3|4|5|", {1, 2, 3, 4, 5}},
        {"1|2|3|4|5", {1, 2, 3, 4, 5}},
    };
    for (const Row& row : rows) {
        std::array<int, 5> a;
        a.fill(9);
        EXPECT_TRUE(StrToIntArray(std::span<int>(a), QString::fromUtf8(row.text), u'|'));
        EXPECT_EQ(a, row.expected) << row.text;
    }
    // With zeros to start from, the elements that were not reached still read 0.
    std::array<int, 5> zeros{};
    StrToIntArray(std::span<int>(zeros), QStringLiteral("7|"), u'|');
    EXPECT_EQ(zeros, (std::array<int, 5>{7, 0, 0, 0, 0}));
}

TEST(TextHelpers, StrToIntArrayOfBytesKeepsTheLowByte)
{
    // Values outside the qint8 range wrap: 200 becomes 200 - 256 = -56, and 257 becomes 1.
    std::array<qint8, 4> a{1, 1, 1, 1};
    EXPECT_TRUE(StrToIntArray(std::span<qint8>(a), QStringLiteral("5|-3|200|257"), u'|'));
    EXPECT_EQ(a, (std::array<qint8, 4>{5, -3, -56, 1}));
}

TEST(TextHelpers, IntArrayToStrJoinsWithoutATrailingSeparator)
{
    const std::array<int, 4> ints{3, -1, 0, 12};
    EXPECT_EQ(IntArrayToStr(std::span<const int>(ints), u'|'), QStringLiteral("3|-1|0|12"));
    const std::array<int, 1> one{42};
    EXPECT_EQ(IntArrayToStr(std::span<const int>(one), u'|'), QStringLiteral("42"));
    // An empty span gives empty text. Reading that text back leaves the target as it was.
    EXPECT_EQ(IntArrayToStr(std::span<const int>(), u'|'), QString());
    const std::array<qint8, 3> bytes{-128, 127, 0};
    EXPECT_EQ(IntArrayToStr(std::span<const qint8>(bytes), u','), QStringLiteral("-128,127,0"));
}

TEST(TextHelpers, IntArraysSurviveARoundTrip)
{
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int before
    // the minus sign is applied.
    const std::array<int, 6> source{0, 1, -7, 20307, 2147483647, -2147483647 - 1};
    std::array<int, 6> back{};
    StrToIntArray(std::span<int>(back), IntArrayToStr(std::span<const int>(source), u'|'), u'|');
    EXPECT_EQ(back, source);
}

TEST(TextHelpers, StrToStrArrayKeepsPartsUnchanged)
{
    std::array<QString, 4> a{QStringLiteral("k"), QStringLiteral("k"), QStringLiteral("k"), QStringLiteral("k")};
    // Unlike the number form, text parts keep their blanks, and the empty part between two
    // separators becomes an empty string. The last separator opens no fourth part, so a[3] keeps
    // its "k".
    EXPECT_TRUE(StrToStrArray(std::span<QString>(a), u8(" 1층 ||홀|"), u'|'));
    EXPECT_EQ(a[0], u8(" 1층 "));
    EXPECT_EQ(a[1], QString());
    EXPECT_EQ(a[2], u8("홀"));
    EXPECT_EQ(a[3], QStringLiteral("k"));

    std::array<QString, 2> b;
    StrToStrArray(std::span<QString>(b), QStringLiteral("a|b|c"), u'|');
    EXPECT_EQ(b[0], QStringLiteral("a"));
    EXPECT_EQ(b[1], QStringLiteral("b"));

    EXPECT_EQ(StrArrayToStr(std::span<const QString>(a), u'|'), u8(" 1층 ||홀|k"));
    EXPECT_EQ(StrArrayToStr(std::span<const QString>(a.data(), 1), u'|'), u8(" 1층 "));
}

TEST(TextHelpers, InitArraySetsZerosAndNulTexts)
{
    std::array<int, 3> ints{1, 2, 3};
    std::array<qint8, 2> bytes{4, 5};
    std::array<QString, 2> texts{QStringLiteral("a"), QString()};
    EXPECT_TRUE(InitArray(std::span<int>(ints)));
    EXPECT_TRUE(InitArray(std::span<qint8>(bytes)));
    EXPECT_TRUE(InitArray(std::span<QString>(texts)));
    EXPECT_EQ(ints, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(bytes, (std::array<qint8, 2>{0, 0}));
    // A cleared text is one NUL character, not an empty string, so isEmpty() is false for it. The
    // size is asserted first because t[0] may be read just when there is a character.
    for (const QString& t : texts) {
        ASSERT_EQ(t.size(), 1);
        EXPECT_EQ(t[0], QChar(0));
    }
}

// ---- dates and phone numbers

struct StToDtRow {
    const char* text;
    QDate date;
};

class StToDtTest : public testing::TestWithParam<StToDtRow> {};

TEST_P(StToDtTest, ReadsEightDigitDatesAtMidnight)
{
    const StToDtRow row = GetParam();
    EXPECT_EQ(StToDt(QString::fromUtf8(row.text)), QDateTime(row.date, QTime(0, 0))) << row.text;
}

// What is refused comes back as 1 January 1900, not as an invalid date. That covers days and
// months that do not exist, year 0, and text that is not exactly eight digits: "+2013050" has
// eight characters, but one is a sign.
INSTANTIATE_TEST_SUITE_P(Rows, StToDtTest,
    testing::Values(StToDtRow{"20130502", QDate(2013, 5, 2)}, StToDtRow{"20240229", QDate(2024, 2, 29)},
        StToDtRow{"20130230", QDate(1900, 1, 1)}, StToDtRow{"2013050", QDate(1900, 1, 1)},
        StToDtRow{"201305021", QDate(1900, 1, 1)}, StToDtRow{"", QDate(1900, 1, 1)},
        StToDtRow{"2013-5-2", QDate(1900, 1, 1)}, StToDtRow{"20131301", QDate(1900, 1, 1)},
        StToDtRow{"00000101", QDate(1900, 1, 1)}, StToDtRow{"+2013050", QDate(1900, 1, 1)}));

struct PhoneRow {
    const char* text;
    const char* expected;
};

class PrintPhoneTest : public testing::TestWithParam<PhoneRow> {};

TEST_P(PrintPhoneTest, PutsDashesByLength)
{
    EXPECT_EQ(PrintPhone(u8(GetParam().text)), u8(GetParam().expected)) << GetParam().text;
}

// Dashes already present are dropped and the digits grouped anew from the right: the last four,
// then the block before them. Ten digits split 2-4-4 when they begin with 02 and 3-3-4 otherwise.
// Nine digits split 2-3-4, so 031123456 gives 03-112-3456. Up to four digits stay as they are, and
// so does a number of 21 digits.
INSTANTIATE_TEST_SUITE_P(Rows, PrintPhoneTest,
    testing::Values(PhoneRow{"", ""}, PhoneRow{"1234", "1234"}, PhoneRow{"1", "1"}, PhoneRow{"12345", "1-2345"},
        PhoneRow{"1234567", "123-4567"}, PhoneRow{"12345678", "1234-5678"}, PhoneRow{"02-123-4567", "02-123-4567"},
        PhoneRow{"0212345678", "02-1234-5678"}, PhoneRow{"0311234567", "031-123-4567"},
        PhoneRow{"031123456", "03-112-3456"}, PhoneRow{"010-1234-5678", "010-1234-5678"},
        PhoneRow{"01012345678", "010-1234-5678"}, PhoneRow{"050412345678", "0504-1234-5678"},
        PhoneRow{"12345678901234567890", "123456789012-3456-7890"},
        PhoneRow{"123456789012345678901", "123456789012345678901"}, PhoneRow{"---", ""}));

// Holds the year at 2013 for the PrintDate limits. The unnamed namespace lets it share its name
// with the clock in SystemClock_test.cpp.
class FixedClock : public SystemClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2013, 5, 2), QTime(12, 0)); }
};

class PrintDateTest : public testing::Test {
protected:
    void SetUp() override { InstallClock(&clock); }
    // Runs even when a check failed, so no later test is left with a pointer to a destroyed clock.
    void TearDown() override { InstallClock(nullptr); }
    FixedClock clock;
};

TEST_F(PrintDateTest, ChecksEachPart)
{
    struct Row {
        const char* year;
        const char* month;
        const char* day;
        const char* expected;
    };
    // An empty year becomes 1900, as does one before 1899 or after the clock's year. Month and day
    // are capped at 12 and 31, and an empty or non-numeric one empties the whole result. Zeros are
    // not raised to 1 and stay one digit each, so that row has six characters.
    const Row rows[] = {
        {"", "3", "7", "19000307"},
        {"1980", "13", "40", "19801231"},
        {"2014", "1", "1", "19000101"}, // after the current year
        {"2013", "05", "02", "20130502"},
        {"1899", "12", "31", "18991231"},
        {"1898", "12", "31", "19001231"},
        {"1990", "9", "9", "19900909"},
        {"1990", "0", "0", "199000"},
        {"1990", "", "1", ""},
        {"1990", "1", "x", ""},
        {"19a0", "1", "1", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PrintDate(u8(row.year), u8(row.month), u8(row.day)), u8(row.expected))
            << row.year << "/" << row.month << "/" << row.day;
}

// ---- choice and waiting

TEST(TextHelpers, IIFChoosesByTheTest)
{
    EXPECT_EQ(IIF(true, 1, 2), 1);
    EXPECT_EQ(IIF(false, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b"));
    // Currency is named because 5 is an int and the other choice a Currency.
    EXPECT_EQ(IIF<Currency>(false, 5, Currency(7)), Currency(7));
}

TEST(TextHelpers, DelayWaitsAndHandlesEvents)
{
    bool fired = false;
    // A timer fires from the event loop, so the flag shows that Delay runs events while it waits
    // instead of just sleeping.
    QTimer::singleShot(10, [&] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    Delay(60);
    EXPECT_GE(timer.elapsed(), 60);
    EXPECT_TRUE(fired);
}

TEST(TextHelpers, DelayOfZeroStillHandlesPendingEvents)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    Delay(0);
    EXPECT_TRUE(fired);
}

} // namespace
