// The member slips: the header, the movement lines (money out printed
// negative, numbers never cut, the kind giving way), the staff line.
#include "receipts/MemberSlip.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

// The shared slip for the tests, with no movements yet; each test adds its own rows. The store's
// fields are filled by position, so their order matters: the first three become the name line
// 데모(본점:99), and the ten digits after them are printed as 123-45-67890.
TMemberSlip Slip(TMemberSlipKind kind, const QString& staff)
{
    TMemberSlip slip;
    slip.kind = kind;
    slip.store = {QStringLiteral("데모"), QStringLiteral("본점"), QStringLiteral("99"), QStringLiteral("1234567890"),
                  QStringLiteral("홍길동"), QStringLiteral("021234567"), QStringLiteral("서울시 중구")};
    slip.staffName = staff;
    slip.printedAt = QDateTime(QDate(2013, 5, 2), QTime(10, 20, 30));
    return slip;
}

// The arguments after date and time are money in, money out and balance. Money out counts only
// when it is above zero: 3000 gives -3000 even with 5000 coming in, while -10 is ignored and
// leaves the money in, here 0.
TEST(MemberSlip, MoneyOutPrintsNegativeElseMoneyIn)
{
    EXPECT_EQ(MemberSlipRow("d", "t", 5000, 3000, 2000, "k").amount, -3000);
    EXPECT_EQ(MemberSlipRow("d", "t", 5000, 0, 2000, "k").amount, 5000);
    EXPECT_EQ(MemberSlipRow("d", "t", 0, -10, 2000, "k").amount, 0);
}

TEST(MemberSlip, LinesOfAPrepaymentSlip)
{
    TMemberSlip slip = Slip(TMemberSlipKind::Prepayment, QStringLiteral("김직원"));
    slip.rows << MemberSlipRow("20130501", "10:15", 50000, 0, 50000, "입금")
              << MemberSlipRow("20130502", "09:05", 0, 100000, -50000, "사용");
    const QStringList lines = MemberSlipLines(slip);
    // Thirteen fixed lines, two movements and the staff line.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("* 선입금 적립/사용내역 *"));
    // The rule is as wide as the title in bytes, with Hangul counting two: 24 here, 22 for the
    // shorter receivable title.
    EXPECT_EQ(lines[1].trimmed(), QString(24, u'*'));
    // The store as every receipt's header names it.
    EXPECT_EQ(lines.mid(3, 4), ReceiptStoreLines(slip.store));
    EXPECT_EQ(lines[3].trimmed(), QStringLiteral("데모(본점:99)"));
    EXPECT_EQ(lines[4].trimmed(), QStringLiteral("사업자번호:123-45-67890"));
    EXPECT_EQ(lines[10], QStringLiteral("20130501 10:15  50,000    50,000 입금"));
    // The amount is right-aligned in 7 columns and the balance in 9. -100,000 needs 8, so the rest
    // of this row moves one column to the right of the row above.
    EXPECT_EQ(lines[11], QStringLiteral("20130502 09:05 -100,000   -50,000 사용"));
    EXPECT_EQ(lines[13], QStringLiteral("   출력일시 : 2013-05-02 10:20:30"));
    EXPECT_EQ(lines[14], QStringLiteral("   담 당 자 : 김직원"));
    // Bytes are counted rather than characters, because a Hangul character fills two of the 42
    // columns.
    for (const QString& line : lines)
        EXPECT_LE(CodePage::byteLength(line), 42) << line.toStdString();
}

// Without a staff name the slip has its thirteen fixed lines and the movements.
TEST(MemberSlip, ReceivableSlipWithoutStaffName)
{
    TMemberSlip slip = Slip(TMemberSlipKind::Receivable, QString());
    slip.rows << MemberSlipRow("20130501", "12:00", 0, 4500, 4500, "미수처리");
    const QStringList lines = MemberSlipLines(slip);
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("* 미수 처리/입금내역 *"));
    EXPECT_EQ(lines[1].trimmed(), QString(22, u'*'));
    EXPECT_EQ(lines[10], QStringLiteral("20130501 12:00  -4,500     4,500 미수처리"));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("담 당 자")));
}

// Numbers wider than their columns stay whole; the kind gives way.
TEST(MemberSlip, WideNumbersPrintWhole)
{
    TMemberSlip slip = Slip(TMemberSlipKind::Receivable, QString());
    slip.rows << MemberSlipRow("20130501", "12:00", 0, 12345678, -123456789, "미수처리");
    // Index 10 is the first movement. Date, time and both numbers with their spaces take 40 bytes,
    // which leaves 2 of the 42 for the kind: room for one of its four characters.
    const QString line = MemberSlipLines(slip)[10];
    EXPECT_TRUE(line.startsWith(QStringLiteral("20130501 12:00 -12,345,678 -123,456,789 "))) << line.toStdString();
    EXPECT_LE(CodePage::byteLength(line), 42);
}

} // namespace
