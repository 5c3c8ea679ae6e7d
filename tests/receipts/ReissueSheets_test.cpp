// The sheets printed again from a stored settlement row and the preview
// statement, byte for byte (golden files under golden/, rewritten with
// KV_UPDATE_GOLDEN=1), with the sums that set them apart; and the slip of a
// middle collection and deposit.
#include "receipts/ClosingSheets.h"
#include "receipts/MiddleCollectSlip.h"
#include "receipts/ReissueSheets.h"
#include "receipts/SettleSheetLines.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A settlement row filled by column name goes through the sheet builders together with a shared
// heading and, where wanted, a product table. For each sheet one test compares the whole output
// with a golden file, and others pick out single lines to pin down the sums in which the sheets
// differ, such as whether the previous float counts. Has and Pair build the expected line for the
// printed sheets and the preview. The collection slip at the end takes its amounts directly and
// needs no row.
QByteArray Bytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::toCp949(line) + "\r\n";
    return bytes;
}

// Printed forms are ".prn"; the preview, shown on screen in 45 columns, ".txt".
void ExpectGolden(const QString& name, const QStringList& lines, const QString& suffix = QStringLiteral(".prn"))
{
    QFile file(SourcePath("/tests/receipts/golden/") + name + suffix);
    // A rewriting run returns before the comparison. The assertions leave only this helper, so the
    // calling test carries on with its remaining checks after a file could not be opened.
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes(lines));
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_EQ(Bytes(lines), file.readAll()) << lines.join(u'\n').toStdString();
}

// The width is a parameter because printed sheets are held to 42 columns and the preview to 45.
// Byte length in the code page counts a Hangul syllable as two.
void ExpectAtMostColumns(const QStringList& lines, int width)
{
    for (const QString& line : lines)
        EXPECT_LE(CodePage::byteLength(line), width) << line.toStdString();
}

const TSheetHead kHead{QStringLiteral("행복베이커리"), QStringLiteral("01"), QStringLiteral("홍길동"),
                       QDateTime(QDate(2026, 12, 16), QTime(22, 5))};

// A middle settlement of a day with expenses, collections and deposits.
TSettleRow MiddleRow()
{
    TSettleRow row;
    row.kind = QStringLiteral("5");
    row.date = QStringLiteral("20261216");
    row.start = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
    row.end = QDateTime(QDate(2026, 12, 16), QTime(15, 30));
    // The figures agree with each other, so changing one means changing its partners. 13,000 +
    // 2,000 + 14,000 = 29,000, as do 26,364 + 2,636, 31,000 - 2,000 and 4 x 7,250. Likewise 64,000
    // - 60,000 = 4,000. Columns not listed here are left unset.
    const std::pair<const char*, int> values[] = {
        {"PLCASH", 13000}, {"PLCAYS", 2000},   {"PLCARD", 14000}, {"PLGAMT", 26364}, {"PLTAX", 2636},
        {"PLSUME", 29000}, {"PLCHME", 31000},  {"PLHJEP", 2000},  {"PLYAMT", 100000}, {"PLKYIB", 10000},
        {"PLKYJI", 30000}, {"PLPOIB", 5000},   {"PLPOCH", 30000}, {"PLKABU", -1000},  {"PLNAMT", 3000},
        {"PLKUMG", 64000}, {"PLNSAM", 60000},  {"PLJSCK", 4000},  {"PLCCUS", 4},      {"PLCCDA", 7250},
        {"PLMES2", 3},     {"PLMES3", 1},      {"PLMES5", 4},     {"PLCDON", 1234},   {"PLBSAM", 50000},
        {"PLBCAH", 4000},  {"PLCCAS", 2},      {"PLJOSU", 3},     {"PLTBJK", 12000},  {"PLTBCT", 1234}};
    for (const auto& [column, value] : values)
        row.Set(QLatin1String(column), value);
    return row;
}

QVector<TProductRow> Products()
{
    // One group, its single product and the grand total, each with 10 pieces and 29,000, the same
    // sum as PLSUME in the settlement row.
    return {{QStringLiteral("빵"), QString(), 10, 29000, 100},
            {QStringLiteral("소금빵"), QStringLiteral("000010"), 10, 29000, 0},
            {QStringLiteral("전체 합계"), QString(), 10, 29000, 100}};
}

bool Has(const QStringList& lines, const QString& label, const QString& amount)
{
    // Matches a complete line, built with the sheets' own formatter, so the label needs its exact
    // blanks and the amount its exact separators.
    return lines.contains(SettleLine::ValueText(label, amount));
}

TEST(ReissueSheets, ClosingReprintGolden)
{
    const QVector<TProductRow> products = Products();
    const QStringList lines = ClosingSheet::ClosingReprint(MiddleRow(), kHead, &products);
    ExpectAtMostColumns(lines, 42);
    ExpectGolden(QStringLiteral("closing_reprint"), lines);
}

TEST(ReissueSheets, ClosingReprintTakesTheRowsOwnFiguresAndLeavesThePreviousFloatOut)
{
    // A null product table leaves that section out, so the last line can be checked below without
    // it.
    const QStringList lines = ClosingSheet::ClosingReprint(MiddleRow(), kHead, nullptr);
    EXPECT_EQ(lines[0], SettleLine::Title(QStringLiteral("*** 마감 정산 재출력 ***")));
    // A middle row's over or short, not the closing's.
    EXPECT_TRUE(Has(lines, QStringLiteral("-과부족금"), QStringLiteral("-1,000")));
    EXPECT_TRUE(Has(lines, QStringLiteral("*이전마감시제금"), QStringLiteral("50,000")));
    // 100,000 + 15,000 cash + 10,000 + 5,000, without the previous float.
    EXPECT_TRUE(Has(lines, QStringLiteral("+합계금액"), QStringLiteral("130,000")));
    EXPECT_TRUE(Has(lines, QStringLiteral("=다음시제금"), QStringLiteral("60,000")));
    EXPECT_TRUE(Has(lines, QStringLiteral(" 총 합 계 "), QStringLiteral("64,000")));
    EXPECT_TRUE(Has(lines, QStringLiteral(" 조          수"), QStringLiteral("3")));
    // No product table asked for: the sheet ends after the open tables.
    EXPECT_EQ(lines.last(), SettleLine::DoubleRule());
    // This count prints without a thousands separator, unlike the amounts above it.
    EXPECT_TRUE(Has(lines, QStringLiteral(" 테이블 잔여 고객수"), QStringLiteral("1234")));
}

TEST(ReissueSheets, SettlementReprintGolden)
{
    const QVector<TProductRow> products = Products();
    const QStringList lines = ReissueSheet::Settlement(MiddleRow(), kHead, &products);
    ExpectAtMostColumns(lines, 42);
    ExpectGolden(QStringLiteral("settlement_reprint"), lines);
}

TEST(ReissueSheets, SettlementTotalTakesReturnedAmountsOffButNotThePreviousFloat)
{
    TSettleRow row = MiddleRow();
    // Finds the total by its label and reads the number from character 22 on, counted in
    // characters and not columns. A missing line gives -1, which matches none of the expected
    // totals.
    const auto total = [](const TSettleRow& r) {
        const QStringList lines = ReissueSheet::Settlement(r, kHead, nullptr);
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral(" 총 정산총액")))
                return StrCmInt(line.mid(22));
        return Currency(-1);
    };
    // 100,000 + 15,000 + 10,000 + 5,000 - 30,000 - 30,000 - 3,000 + (-1,000) - 4,000:
    // the middle settlements' over/short (counted less hold) is added.
    EXPECT_EQ(total(row), Currency(62000));
    // Without the 3,000 of returned amounts the total rises from 62,000 to 65,000.
    row.Set(QStringLiteral("PLNAMT"), 0);
    EXPECT_EQ(total(row), Currency(65000));
    // The change above stays in the row, so 65,000 is the figure to hold. Clearing the previous
    // float of 50,000 must not move it.
    row.Set(QStringLiteral("PLBSAM"), 0);
    EXPECT_EQ(total(row), Currency(65000));
    // Built from a fresh row, because the one above has lost its float and its returned amounts.
    const QStringList lines = ReissueSheet::Settlement(MiddleRow(), kHead, nullptr);
    EXPECT_TRUE(Has(lines, QStringLiteral(" 이전마감시제금"), QStringLiteral("50,000")));
    EXPECT_EQ(lines.mid(7, 2), QStringList({SettleLine::Rule(), SettleLine::Rule()}));
    EXPECT_EQ(lines.last(), SettleLine::DoubleRule());
    // The total discount leaves the event coupons out.
    EXPECT_TRUE(Has(lines, QStringLiteral(" 총 할 인 액"), QStringLiteral("2,000")));
}

TEST(ReissueSheets, SalesReprintGolden)
{
    const QStringList lines = ReissueSheet::Sales(MiddleRow(), kHead);
    ExpectAtMostColumns(lines, 42);
    ExpectGolden(QStringLiteral("sales_reprint"), lines);
    EXPECT_EQ(lines[0], SettleLine::Title(QStringLiteral("*** 매출 재출력 ***")));
    // The date and time come from the end of the settlement row, 15:30, and not from the 22:05 in
    // the heading data.
    EXPECT_EQ(lines[2], SettleLine::Head(QStringLiteral("[마감일자] "), QStringLiteral("2026-12-16 15:30")));
    // Expense money received less expenses paid: 10,000 - 30,000 = -20,000.
    EXPECT_TRUE(Has(lines, QStringLiteral(" 경비 총액"), QStringLiteral("-20,000")));
    // The drawer count has a thousands separator here, while the closing reprint prints its
    // remaining guests as 1234.
    EXPECT_TRUE(Has(lines, QStringLiteral(" 돈통 열림"), QStringLiteral("1,234")));
    EXPECT_EQ(lines.size(), 60);
}

// A label of 25, a separator of 3 and an amount of 17 fill the preview's 45 columns. The printed
// sheets' formatter works to a different width, so Has cannot be used for the preview.
QString Pair(const QString& label, const QString& amount)
{
    return strPadR(label, 25) + QStringLiteral(" : ") + strPadL(amount, 17);
}

TEST(ReissueSheets, PreviewGolden)
{
    const QVector<TProductRow> products = Products();
    const QStringList lines = ReissueSheet::Preview(
        MiddleRow(), {QStringLiteral("행복베이커리"), QStringLiteral("01"), QStringLiteral("김철수")}, &products);
    ExpectAtMostColumns(lines, 45);
    ExpectGolden(QStringLiteral("settlement_preview"), lines, QStringLiteral(".txt"));
}

TEST(ReissueSheets, PreviewAmountsByDenominationGuestsAndTheMiddleOverOrShortAdded)
{
    TSettleRow row = MiddleRow();
    // With no guests there is nothing to divide by, and the average must print as 0. PLCCDA still
    // holds 7,250, so the 0 also shows that the stored average is not simply copied.
    row.Set(QStringLiteral("PLCCUS"), 0);
    const QStringList lines = ReissueSheet::Preview(row, {QStringLiteral("행복베이커리"), QStringLiteral("01"), QString()}, nullptr);
    EXPECT_EQ(lines[1], u'|' + strPadC(QStringLiteral("*** 정산 내역서 ***"), 43) + u'|');
    // Three notes, from PLMES2, print as their value: 3 x 50,000 = 150,000.
    EXPECT_TRUE(lines.contains(Pair(QStringLiteral("오만원"), QStringLiteral("150,000"))));
    EXPECT_TRUE(lines.contains(Pair(QStringLiteral("객단가"), QStringLiteral("0"))));
    // The stored -1,000 appears twice with opposite signs: turned round in the deduction line and
    // unchanged in the over or short line below.
    EXPECT_TRUE(lines.contains(Pair(QStringLiteral("-중간정산과부족금"), QStringLiteral("1,000")))) << "hold less counted";
    EXPECT_TRUE(lines.contains(Pair(QStringLiteral("과부족금"), QStringLiteral("-1,000"))));
    // 130,000 - 30,000 - 30,000 - 3,000 + (-1,000) - 4,000
    EXPECT_TRUE(lines.contains(Pair(QStringLiteral("정산총액"), QStringLiteral("62,000"))));
    EXPECT_EQ(lines.last(), QString(45, u'='));
}

// A middle row keeps its discounts, coupons and service as one sum.
TEST(ReissueSheets, TheTotalDiscountOfAMiddleRowIsItsCombinedDiscount) {
  TSettleRow row = MiddleRow();
  // Moves the 2,000 from one discount column to the other. Both sheets must still print 2,000, so
  // a row that fills only PLDAMT does not lose its discount.
  row.Set(QStringLiteral("PLHJEP"), 0);
  row.Set(QStringLiteral("PLDAMT"), 2000);
  EXPECT_TRUE(ReissueSheet::Preview(row, {}, nullptr)
                  .contains(Pair(QStringLiteral("총 할인액"),
                                 QStringLiteral("2,000"))));
  EXPECT_TRUE(Has(ReissueSheet::Settlement(row, kHead, nullptr),
                  QStringLiteral(" 총 할 인 액"), QStringLiteral("2,000")));
}

TEST(ReissueSheets, PreviewProductTableKeepsItsRowsUnderWiderRules)
{
    const QVector<TProductRow> products = Products();
    const QStringList lines = ReissueSheet::Preview(MiddleRow(), {}, &products);
    // The printed sheets' rule is narrower than the preview, which draws its own at 45 columns.
    // The table's heading and rows keep their printed form.
    EXPECT_FALSE(lines.contains(SettleLine::Rule()));
    EXPECT_TRUE(lines.contains(QStringLiteral("제품명                    수량    판매금액")));
    EXPECT_EQ(lines.last(), QString(45, u'='));
}

TEST(MiddleCollectSlip, NineLinesWithTheAmountRightAfterEachColon)
{
    const QStringList lines =
        MiddleCollectSlip::Lines(QDateTime(QDate(2013, 5, 2), QTime(10, 20, 30)), 100000, 30000, 5000);
    ExpectAtMostColumns(lines, 42);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], SettleLine::Title(QStringLiteral("*** 중간회수 / 입금 ***")));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], strPadR(QStringLiteral("출력 시간: 2013-05-02 10:20"), 42));
    // The amount follows the colon directly and the blanks come after it: 24 columns of text and
    // 18 blanks make 42.
    EXPECT_EQ(lines[4], QStringLiteral("  현재 보유 금액:100,000") + QString(18, u' '));
    EXPECT_EQ(lines[7], QStringLiteral("회수/입금후 금액:75,000") + QString(19, u' '));
    EXPECT_EQ(CodePage::byteLength(lines[7]), 42);
    EXPECT_EQ(lines[8], SettleLine::DoubleRule());
    ExpectGolden(QStringLiteral("middle_collect_slip"), lines);
}

TEST(MiddleCollectSlip, MoreCollectedThanHeldGoesNegative)
{
    // 10,000 - 30,000 = -20,000: the result is printed with its sign and not held at zero.
    // Trimming removes the blanks that pad the line.
    const QStringList lines = MiddleCollectSlip::Lines(QDateTime(QDate(2013, 5, 2), QTime(10, 20)), 10000, 30000, 0);
    EXPECT_EQ(lines[7].trimmed(), QStringLiteral("회수/입금후 금액:-20,000"));
}

} // namespace
