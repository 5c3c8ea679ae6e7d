// The POS report's sheet lines: 42 columns of code page 949 whatever the
// names, and both totals printed whole.
#include "receipts/PosReportSheets.h"

#include "platform/CodePage.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The seconds are set so that the tests can show them being dropped: the sheets print 10:20.
const QDateTime kPrinted(QDate(2013, 5, 2), QTime(10, 20, 30));

// The first name is too long for its column and the second is short, so each sheet shows both
// cutting and padding. The totals are given as finished text and are not computed from the rows.
TPosReportSheet Items(const QString& qty, const QString& amount)
{
    TPosReportSheet sheet;
    sheet.title = QStringLiteral("빵");
    sheet.first = QDate(2013, 5, 1);
    sheet.last = QDate(2013, 5, 2);
    sheet.rows = {{QStringLiteral("아주아주아주 긴 이름의 크루아상 세트"), QStringLiteral("1,000"), QStringLiteral("3,500,000")},
                  {QStringLiteral("소금빵"), QStringLiteral("3"), QStringLiteral("9,000")}};
    sheet.totalQty = qty;
    sheet.totalAmount = amount;
    return sheet;
}

TEST(PosReportSheets, ItemLinesAreFortyTwoBytesWithNamesCutAtACharacter)
{
    const QStringList lines = PosReportSheetLines(Items(QStringLiteral("1,003"), QStringLiteral("3,509,000")), kPrinted);
    ASSERT_EQ(lines.size(), 12);
    // ESC ! 0x10 switches the printer to double height for the title and ESC ! 0 switches back.
    // Each sequence is three characters, so the checks below strip three from either end before
    // measuring.
    ASSERT_TRUE(lines[0].startsWith(QStringLiteral("\x1b!\x10")));
    ASSERT_TRUE(lines[0].endsWith(QStringLiteral("\x1b!") + QChar(0)));
    EXPECT_EQ(lines[0].mid(3, lines[0].size() - 6).trimmed(), QStringLiteral("[빵 내역]"));
    EXPECT_EQ(CodePage::byteLength(lines[0].mid(3, lines[0].size() - 6)), 42);
    EXPECT_EQ(lines[2], QStringLiteral(" 출력 시간: 2013-05-02 10:20") + QString(14, u' '));
    EXPECT_EQ(lines[3].trimmed(), QStringLiteral("조회 기간: 2013-05-01 ~ 2013-05-02"));
    // Starts after the title, whose control characters would add six bytes to the 42 printed
    // columns.
    for (int i = 2; i < lines.size(); ++i)
        EXPECT_EQ(CodePage::byteLength(lines[i]), 42) << i << ": " << lines[i].toStdString();
    // The columns are 23 for the name, 7 for the quantity and 12 for the amount. The name's first
    // 23 bytes end just after 이름의 and a space.
    EXPECT_EQ(lines[7], QStringLiteral("아주아주아주 긴 이름의   1,000   3,500,000"));
    EXPECT_EQ(lines[8], QStringLiteral("소금빵") + QString(23, u' ') + u'3' + QString(7, u' ') + QStringLiteral("9,000"));
}

TEST(PosReportSheets, TotalsShareTheLineAndNeverLoseADigit)
{
    const struct {
        QString qty, amount;
        QStringList totals;
    } cases[] = {
        {QStringLiteral("1,000"), QStringLiteral("12,345"),
         {QStringLiteral("총 판매수량: 1,000     총 판매금액: 12,345")}},
        {QString(), QString(), {QStringLiteral("총 판매수량: ") + QString(16, u' ') + QStringLiteral("총 판매금액: ")}},
        {QStringLiteral("1,234,567,890"), QStringLiteral("123,456,789,012"),
         {QStringLiteral("총 판매수량: 1,234,567,890") + QString(16, u' '),
          QString(14, u' ') + QStringLiteral("총 판매금액: 123,456,789,012")}},
    };
    for (const auto& c : cases) {
        const QStringList lines = PosReportSheetLines(Items(c.qty, c.amount), kPrinted);
        EXPECT_EQ(lines.mid(10, c.totals.size()), c.totals) << c.qty.toStdString();
        // The closing rule comes last whether the totals took one line or two.
        EXPECT_EQ(lines.last(), QString(42, u'='));
    }
}

TEST(PosReportSheets, ClassSheetsPrintNoQuantityAndNoTotals)
{
    TPosReportSheet sheet = Items(QStringLiteral("1"), QStringLiteral("2"));
    // The kind decides the heading here, so the sheet's own title 빵 is not the one expected.
    sheet.kind = TPosReportKind::LargeClasses;
    const QStringList lines = PosReportSheetLines(sheet, kPrinted);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("[대분류 계]")));
    // The 7 quantity columns stay as blanks, so the amount keeps its place: 6 + 17 + 7 + 12 = 42.
    EXPECT_EQ(lines[8], QStringLiteral("소금빵") + QString(17 + 7, u' ') + QStringLiteral("       9,000"));
    EXPECT_EQ(lines.last(), QString(42, u'-'));
}

TEST(PosReportSheets, CancelledItemsWithTheirTime)
{
    const QStringList lines = CancelSheetLines({{QStringLiteral("김치찌개"), QStringLiteral("취소"), QStringLiteral("1"),
                                                 QDateTime(QDate(2013, 5, 2), QTime(10, 5, 9))}},
                                               QDate(2013, 5, 1), QDate(2013, 5, 2), kPrinted);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[3], QStringLiteral(" 조회 기간: 2013-05-01~2013-05-02") + QString(9, u' '));
    EXPECT_EQ(lines[5], QStringLiteral("제품명            구분 수량       취소일시"));
    // The name is padded to 18 columns so that the kind starts under 구분; the quantity ends under
    // the last column of 수량, and the time is cut to minutes. In all 18 + 4 + 5 + 1 + 14 = 42.
    EXPECT_EQ(lines[7], QStringLiteral("김치찌개") + QString(10, u' ') + QStringLiteral("취소") + QString(4, u' ')
                            + QStringLiteral("1 20130502 10:05"));
}

} // namespace
