// The receipt's line builders: widths, wide amounts, command lines.
#include "receipts/ReceiptLayout.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// These tests call the line builders directly with items and orders written in place, so no bill,
// database or printer is involved. Widths are measured as byte length in the code page, where a
// Hangul syllable takes two columns and an ASCII character one, and 42 is the limit throughout.
// The tests go from fixed lines and command bytes through item lines to what gives way when text
// or amounts do not fit, and end with the order block's blanks for handwriting.
int Columns(const QString& s)
{
    return CodePage::byteLength(s);
}

TEST(ReceiptLayout, RulesHeadingAndSignatureAre42Columns)
{
    EXPECT_EQ(ReceiptText::DoubleRule(), QString(42, u'='));
    EXPECT_EQ(ReceiptText::SingleRule(), QString(42, u'-'));
    QStringList lines;
    AddItemSection(lines, {TReceiptItemList{{{QString(), QStringLiteral("빵"), 1000, 1, 1000}}, 1000}}, false);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("제품명                단가  수량      금액"));
    EXPECT_EQ(Columns(lines[1]), 42);
    QStringList signature;
    AddSignature(signature);
    EXPECT_EQ(signature, (QStringList{" ", QStringLiteral("서명 : "), QString(7, u' ') + QString(31, u'_')}));
}

TEST(ReceiptLayout, CommandLinesCarryTheirExactBytes)
{
    EXPECT_EQ(CodePage::toCp949(ReceiptText::LogoLine()), QByteArray("\x1c\x70\x01\x00", 4));
    // Sixteen command bytes, the sixteen digits and three closing bytes make up one line of 35
    // bytes, which must pass through the code page conversion unchanged.
    EXPECT_EQ(CodePage::toCp949(ReceiptText::BarcodeLine("2612160099000123")),
              QByteArray("\x1b\x61\x01\x1d\x48\x02\x1d\x68\x31\x1d\x77\x02\x1d\x6b\x46\x10", 16) + "2612160099000123"
                  + QByteArray("\x1b\x61\x00", 3));
}

TEST(ReceiptLayout, ItemLineHasItsColumnsAndCutsALongNameWithoutSplittingASyllable)
{
    const QStringList plain = ItemLines({QString(), QStringLiteral("아메리카노"), 4500, 2, 9000});
    ASSERT_EQ(plain.size(), 1);
    // The columns add up to 42: 17 for the name and a blank, 9 for the price, a blank and 4 for
    // the quantity, a blank and 9 for the amount.
    EXPECT_EQ(plain[0], QStringLiteral("아메리카노            4,500    2     9,000"));
    // 17 columns of marks and name and a blank: the next syllable would end at 19.
    const QStringList cut = ItemLines({QStringLiteral("#D]"), QStringLiteral("가나다라마바사아자차"), 100, 1, 100});
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(Columns(cut[0]), 42);
    // "#D]" takes 3 columns and seven syllables take 14, which fills the 17. The price still ends
    // at column 27, as it does for a short name.
    EXPECT_TRUE(cut[0].startsWith(QStringLiteral("#D]가나다라마바사       100"))) << cut[0].toStdString();
}

// A weighed line prints its weight and what the bill charged for it: the
// weight's amount cut down to ten won.
TEST(ReceiptLayout, WeighedLinesPrintTheirWeightAndTheirAmount)
{
    struct Case {
        int pricePerKg;
        double kilograms;
        const char* quantity;
        qint64 amount;
    };
    // Only the third row shows the cut: 12,990 x 0.35 = 4,546.5 becomes 4,540. The other products
    // are already multiples of ten, and the negative weight must give the same amount with its
    // sign turned.
    const Case cases[] = {
        {12000, 0.35, "0.35", 4200}, {12000, 1.5, "1.5", 18000}, {12990, 0.35, "0.35", 4540},
        {12000, -0.35, "-0.35", -4200}, {3000, 2, "2", 6000},
    };
    for (const Case& c : cases) {
        const Currency amount = WeighedAmount(Currency(c.pricePerKg), c.kilograms);
        EXPECT_EQ(amount.wholeWon(), c.amount) << c.kilograms;
        EXPECT_EQ(QuantityText(c.kilograms), QLatin1String(c.quantity));
        const QStringList lines = ItemLines({QString(), QStringLiteral("무게빵"), c.pricePerKg, c.kilograms, amount});
        ASSERT_EQ(lines.size(), 1);
        // "-0.35" is one character wider than the quantity's 4 columns and is not cut by the
        // padding, yet the width check below still demands 42 columns, so the room has to come
        // from elsewhere in the line.
        EXPECT_TRUE(lines[0].endsWith(u' ' + QLatin1String(c.quantity).toString().rightJustified(4) + u' '
                                      + strPadL(IntCmStr(Currency(c.amount)), 9)))
            << lines[0].toStdString();
        EXPECT_EQ(Columns(lines[0]), 42);
    }
}

// Amounts too wide for their column print whole: the name or the label gives
// up room, and when that is not enough the amount takes a line of its own.
TEST(ReceiptLayout, WideAmountsPrintWhole)
{
    struct Case {
        TReceiptItem item;
        int lineCount;
    };
    // 10,000,000 has ten characters, one more than the amount's column. The last two rows differ
    // only in quantity, and their amounts of 16 and 18 characters lie on either side of the point
    // where a second line is needed.
    const Case cases[] = {
        {{QString(), QStringLiteral("케이크"), 10000000, 1, 10000000}, 1},
        {{QString(), QStringLiteral("케이크"), 1234567, 12, 14814804}, 1},
        {{QString(), QStringLiteral("연회"), 999999999, -999, Currency(999999999) * -999}, 1},
        {{QString(), QStringLiteral("연회"), 999999999, -9999, Currency(999999999) * -9999}, 2},
    };
    for (const Case& c : cases) {
        const QStringList lines = ItemLines(c.item);
        ASSERT_EQ(lines.size(), c.lineCount) << lines.join('|').toStdString();
        // Price and amount may stand on different lines, so they are looked for in the joined
        // text. Finding each one whole shows that it was not broken across lines.
        const QString joined = lines.join(u' ');
        EXPECT_TRUE(joined.contains(IntCmStr(c.item.amount))) << joined.toStdString();
        EXPECT_TRUE(joined.contains(IntCmStr(c.item.price))) << joined.toStdString();
        for (const QString& line : lines)
            EXPECT_LE(Columns(line), 42) << line.toStdString();
    }
    // The label takes 30 columns and the amount 14, together 44, so two of the label's leading
    // blanks are dropped to reach 42.
    const QStringList total = ReceiptText::AmountLines(QStringLiteral("                     결제금액 "), Currency(12345678901LL));
    ASSERT_EQ(total.size(), 1);
    EXPECT_EQ(total[0], QStringLiteral("                   결제금액 12,345,678,901"));
    // This label has no leading blanks to give up: 31 columns and an amount of 16 make 47, so the
    // amount moves to a second line.
    const QStringList pattern =
        ReceiptText::AmountLines(QStringLiteral("가나다라마바사아자차카타파하가 "), Currency(-123456789012LL));
    ASSERT_EQ(pattern.size(), 2);
    EXPECT_EQ(pattern[1].trimmed(), QStringLiteral("-123,456,789,012"));
}

TEST(ReceiptLayout, LongTextLinesAreWrappedAt42Columns)
{
    // The label's 13 columns and 40 syllables make 93, which needs three lines of at most 42. The
    // logo command behind it must come through as a fourth, untouched line.
    const QString address = QStringLiteral("배송지 주소: ") + QString(40, u'가');
    const QStringList fitted = ReceiptText::FitColumns({address, ReceiptText::LogoLine()});
    ASSERT_EQ(fitted.size(), 4);
    for (const QString& line : fitted.mid(0, 3))
        EXPECT_LE(Columns(line), 42);
    // Joining without a separator gives back the address, so wrapping neither loses nor adds a
    // character.
    EXPECT_EQ(fitted.mid(0, 3).join(QString()), address);
    EXPECT_EQ(fitted[3], ReceiptText::LogoLine());
}

TEST(ReceiptLayout, OrderBlockBlanksForMissingValues)
{
    TReceiptOrder o;
    o.pickUp = true;
    QStringList full;
    AddOrderBlock(full, o);
    const QString phone = QStringLiteral("전 화 번 호: ") + QString(29, u'_');
    // Each missing name is followed by two spacer lines and each missing phone number by
    // underscores up to column 42. A pick-up order has no address line.
    EXPECT_EQ(full, (QStringList{QStringLiteral("수 취 방 법: 매장 방문"), QStringLiteral("보내시는 분: "), " ", QString(),
                                 phone, QStringLiteral("받으시는 분: "), " ", QString(), phone,
                                 QStringLiteral("특 기 사 항: "), QString(), QString(), QString()}));
    EXPECT_EQ(Columns(phone), 42);
    o.compactBlanks = true;
    o.senderName = QStringLiteral("박민수");
    o.senderTel = QStringLiteral("02-111-2222");
    o.senderMobile = QStringLiteral("010-1234-5678");
    QStringList compact;
    AddOrderBlock(compact, o);
    // A known name needs no spacer lines, so the phone line moves up to index 2. Both numbers
    // share it, separated by a comma alone.
    EXPECT_EQ(compact[2], QStringLiteral("전 화 번 호: 02-111-2222,010-1234-5678"));
    EXPECT_EQ(compact.last(), QStringLiteral("특 기 사 항: "));
    // Only the recipient's number is still missing, so the underscored line appears once.
    EXPECT_EQ(compact.count(phone), 1);
}

} // namespace
