/*
 * Checks the conversion between QString and code page 949 bytes, and the measuring and cutting of
 * such bytes. Tables of rows drive toCp949, fromCp949 and cutBytes; single tests cover what a row
 * cannot hold, whole ranges and threads. One rule ties them together: whatever cannot be converted
 * becomes a one-byte '?', so byteLength of a text equals the size of its converted form.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Takes unsigned char because values such as 0xB0 in braces would be a narrowing error where char
// is signed.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (const unsigned char c : list)
        b.append(char(c));
    return b;
}

struct EncodeRow {
    const char* utf8;
    QByteArray cp949;
};

class CodePageEncode : public testing::TestWithParam<EncodeRow> {};

TEST_P(CodePageEncode, WritesCodePage949)
{
    const EncodeRow row = GetParam();
    // Compared as hex so that a failure shows the byte values instead of unreadable text.
    EXPECT_EQ(CodePage::toCp949(QString::fromUtf8(row.utf8)).toHex(' '), row.cp949.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(Rows, CodePageEncode,
    testing::Values(EncodeRow{"", {}}, EncodeRow{"ABC 123", "ABC 123"}, EncodeRow{"가", bytes({0xB0, 0xA1})},
        EncodeRow{"똠", bytes({0x8C, 0x63})}, // an extension syllable: its second byte is below 80h
        EncodeRow{"A가B", bytes({0x41, 0xB0, 0xA1, 0x42})}, EncodeRow{"€", bytes({0xA2, 0xE6})},
        EncodeRow{"\x1b" "a\x01", bytes({0x1B, 0x61, 0x01})}, // printer commands pass unchanged
        // characters the code page lacks: one '?' each
        EncodeRow{"☃", "?"}, EncodeRow{"A☃B", "A?B"}, EncodeRow{"₩", "?"}, EncodeRow{"😀가", bytes({0x3F, 0xB0, 0xA1})},
        EncodeRow{"é가", bytes({0x3F, 0xB0, 0xA1})}));

// A row's C string would end at the NUL, so these inputs are built from QChar. Half a surrogate
// pair costs one '?', as a whole pair does in the rows above.
TEST(CodePage, EncodesTheNulCharacterAndLoneSurrogates)
{
    EXPECT_EQ(CodePage::toCp949(QString(QChar(0))), QByteArray(1, '\0'));
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("가");
    EXPECT_EQ(CodePage::toCp949(lone), bytes({0x3F, 0xB0, 0xA1}));
}

TEST(CodePage, ReadsBackWhatItWrote)
{
    const QString text = QStringLiteral("아메리카노 (ICE) 4,500원 똠얌꿍 €");
    EXPECT_EQ(CodePage::fromCp949(CodePage::toCp949(text)), text);
}

struct DecodeRow {
    QByteArray cp949;
    const char* utf8;
};

class CodePageDecode : public testing::TestWithParam<DecodeRow> {};

TEST_P(CodePageDecode, ReadsCodePage949OneQuestionMarkPerBadByte)
{
    const DecodeRow row = GetParam();
    const QString text = CodePage::fromCp949(row.cp949);
    EXPECT_EQ(text, QString::fromUtf8(row.utf8));
    // The printed width never changes through a round trip.
    EXPECT_EQ(CodePage::byteLength(text), row.cp949.size());
}

INSTANTIATE_TEST_SUITE_P(Rows, CodePageDecode,
    testing::Values(DecodeRow{{}, ""}, DecodeRow{"plain", "plain"}, DecodeRow{bytes({0xB0, 0xA1, 0x41}), "가A"},
        DecodeRow{bytes({0x8C, 0x63}), "똠"}, DecodeRow{bytes({0x80}), "?"}, DecodeRow{bytes({0xFF, 0x41}), "?A"},
        DecodeRow{bytes({0xC9, 0x41, 0x42}), "??B"},  // a lead byte takes the next byte with it
        DecodeRow{bytes({0x41, 0xB0}), "A?"},         // a lead byte cut off at the end
        DecodeRow{bytes({0xA1, 0x20, 0xB0, 0xA1}), "??가"}));

TEST(CodePage, MeasuresBytes)
{
    EXPECT_EQ(CodePage::byteLength(QString()), 0);
    EXPECT_EQ(CodePage::byteLength(QStringLiteral("ABC")), 3);
    EXPECT_EQ(CodePage::byteLength(QStringLiteral("가나다")), 6);
    EXPECT_EQ(CodePage::byteLength(QStringLiteral("가A똠")), 5);
    // The snowman measures 1 because it would be written as '?'.
    EXPECT_EQ(CodePage::byteLength(QStringLiteral("☃")), 1);
}

// Counted or converted, the length is that of the converted text.
TEST(CodePage, MeasuresEveryHangulSyllableAsConverted)
{
    // Runs through all 11172 syllables of the Unicode block. The single-byte neighbours show a
    // miscount on either side, and ASSERT stops at the first syllable that differs.
    for (char16_t u = 0xAC00; u <= 0xD7A3; ++u) {
        const QString text = QStringLiteral("A") + QChar(u) + QStringLiteral(" 1");
        ASSERT_EQ(CodePage::byteLength(text), CodePage::toCp949(text).size()) << int(u);
    }
    // Mixes syllables with a lone jamo, a symbol and an accented letter, so a shortcut that counts
    // only syllables and ASCII would show here.
    for (const QString& text : {QStringLiteral("가나 ㄱ"), QStringLiteral("김치 ☃"), QStringLiteral("\u00E9가")})
        EXPECT_EQ(CodePage::byteLength(text), CodePage::toCp949(text).size()) << text.toStdString();
}

struct CutRow {
    QByteArray source;
    // Zero and negative limits both give an empty result.
    int maxBytes;
    QByteArray expected;
};

class CodePageCut : public testing::TestWithParam<CutRow> {};

// Whether a byte starts a character can only be told by walking from the front. In 8C 63 8C 63 cut
// at 3, the third byte is a lead without its partner, so two bytes remain, although the first
// three hold an even number of high bytes.
TEST_P(CodePageCut, NeverSplitsATwoByteCharacter)
{
    const CutRow row = GetParam();
    EXPECT_EQ(CodePage::cutBytes(row.source, row.maxBytes).toHex(' '), row.expected.toHex(' '));
}

const QByteArray Ga = bytes({0xB0, 0xA1});   // 가
const QByteArray Ttom = bytes({0x8C, 0x63}); // 똠

INSTANTIATE_TEST_SUITE_P(Rows, CodePageCut,
    testing::Values(CutRow{"ABCDE", 3, "ABC"}, CutRow{"ABC", 3, "ABC"}, CutRow{"ABC", 10, "ABC"},
        CutRow{"ABC", 0, {}}, CutRow{"ABC", -1, {}}, CutRow{{}, 5, {}}, CutRow{Ga + Ga, 3, Ga},
        CutRow{Ga + Ga, 4, Ga + Ga}, CutRow{"A" + Ga, 2, "A"}, CutRow{Ga, 1, {}},
        // a parity count of high bits would cut these in the middle of a syllable
        CutRow{Ttom + Ttom, 3, Ttom}, CutRow{Ttom + "AB", 3, Ttom + "A"}, CutRow{"A" + Ttom + Ga, 4, "A" + Ttom},
        CutRow{Ttom + Ga + Ttom, 5, Ttom + Ga}));

// A converter state shared between threads would mix up their output. The expected bytes are made
// before the threads start, and the workers only count mismatches in an atomic.
TEST(CodePage, ConvertsOnSeveralThreadsAtOnce)
{
    const QString text = QStringLiteral("김치찌개 1 x 8,000 똠얌꿍");
    const QByteArray expected = CodePage::toCp949(text);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                const QByteArray b = CodePage::toCp949(text);
                if (b != expected || CodePage::fromCp949(b) != text)
                    ++failures;
            }
        });
    // The threads use this function's locals by reference, so they must end before the count is
    // read and the locals go.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
