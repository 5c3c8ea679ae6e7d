#include "config/InstallSettings.h"
#include "shell/MemberCode.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using CodeRoutine = std::function<QString(const QString&, bool)>;

class MemberCodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Row r: (3r + 7c + 1) mod 10, so that every row differs.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                gInstall.MemberCodeTable[r][c] = (3 * r + 7 * c + 1) % 10;
    }
    void TearDown() override { gInstall = saved; }
    TInstallSettings saved = gInstall;
};

struct Layout {
    const char* name;
    CodeRoutine routine;
};

const Layout kLayouts[] = {
    {"EncryptBarcode", EncryptBarcode},
    {"EncryptBarcodeC", EncryptBarcodeC},
};

TEST_F(MemberCodeTest, ScannedCodesReadBack)
{
    const struct {
        CodeRoutine routine;
        const char* code;
        const char* number;
    } cases[] = {
        // Check digit sixth: 2+3+4+5+7+8+9+0+1+5 - 1 = 43 -> 3.
        {EncryptBarcode, "186427864205", "123453789015"},
        {EncryptBarcode, "185294307419", "100008000009"},
        // A negative remainder counts by its absolute value: 1 - 9 = -8 -> 8.
        {EncryptBarcode, "941850963071", "900008000001"},
        // Check digit seventh.
        {EncryptBarcodeC, "984062740863", "987654221233"},
        {EncryptBarcodeC, "518529130740", "500000500000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.routine(c.code, false), QString(c.number)) << c.code;
        EXPECT_EQ(c.routine(c.number, true), QString(c.code)) << c.number;
    }
}

TEST_F(MemberCodeTest, TheTwoLayoutsDiffer)
{
    EXPECT_EQ(EncryptBarcodeC("186427864205", false), QString());
    EXPECT_EQ(EncryptBarcode("984062740863", false), QString());
}

TEST_F(MemberCodeTest, AnythingButAValidCodeGivesEmpty)
{
    const char* cases[] = {
        "18642786420",    // 11 digits
        "1864278642051",  // 13 digits
        "18642786420A",   // a letter
        "1864278642 5",   // a blank
        "+86427864205",   // a sign
        "-86427864205",
        "186427864215",   // last digit changed: another row, wrong check digit
        "186437864205",   // one digit changed: wrong check digit
        "000000000000",
        "",
        "１８６４２７８６４２０５", // full-width digits
    };
    for (const Layout& layout : kLayouts)
        for (const char* code : cases) {
            EXPECT_EQ(layout.routine(QString::fromUtf8(code), false), QString()) << layout.name << " " << code;
            EXPECT_EQ(layout.routine(QString::fromUtf8(code), true), QString()) << layout.name << " " << code;
        }
}

TEST_F(MemberCodeTest, EveryIssuedCodeReadsBack)
{
    // For each number exactly one of the ten check digits is right; its code
    // reads back, the other nine give no code.
    for (const Layout& layout : kLayouts) {
        const int checkIndex = layout.name == std::string("EncryptBarcode") ? 5 : 6;
        for (qint64 base = 100000000000; base < 999999999999; base += 7777777777) {
            int issued = 0;
            for (int check = 0; check < 10; ++check) {
                QString number = QString::number(base);
                number[checkIndex] = QChar(u'0' + check);
                const QString code = layout.routine(number, true);
                if (code.isEmpty())
                    continue;
                ++issued;
                EXPECT_EQ(code.size(), 12);
                EXPECT_EQ(code.front(), number.front());
                EXPECT_EQ(code.back(), number.back());
                EXPECT_EQ(layout.routine(code, false), number) << layout.name << " " << code.toStdString();
            }
            EXPECT_EQ(issued, 1) << layout.name << " " << base;
        }
    }
}

} // namespace
