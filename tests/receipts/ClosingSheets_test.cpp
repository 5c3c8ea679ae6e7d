// The closing and settlement sheets byte for byte (golden files under
// golden/, rewritten with KV_UPDATE_GOLDEN=1), and the line rules they rest
// on: 42 columns, labels cut before a split syllable, numbers never cut.
#include "receipts/ClosingSheets.h"
#include "receipts/SettleSheetLines.h"
#include "receipts/SettlementSheets.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds the closing, middle and settlement sheets from fixed rows and checks them in two ways:
// whole sheets against golden bytes, and single lines against text written out in the tests.
// ClosingRow, Products and kHead supply the shared input, so changing a figure there changes the
// golden files and the sums expected further down. Widths are measured in CP949 bytes, where a
// Hangul syllable takes two, not in characters. The tests keep no state between them and can run
// in any order.
QByteArray Bytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::toCp949(line) + "\r\n";
    return bytes;
}

// An ASSERT here leaves this helper, not the calling test, which goes on with its next statement.
// When rewriting, the helper returns before any comparison, so such a run proves nothing about the
// bytes.
void ExpectGolden(const QString& name, const QStringList& lines)
{
    QFile file(SourcePath("/tests/receipts/golden/") + name + QStringLiteral(".prn"));
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes(lines));
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_EQ(Bytes(lines), file.readAll()) << lines.join(u'\n').toStdString();
}

// An upper limit only: blank and short lines pass. Exact padding is covered by the golden files
// and by the lines spelled out in the tests.
void ExpectAtMost42Columns(const QStringList& lines)
{
    for (const QString& line : lines)
        EXPECT_LE(CodePage::byteLength(line), 42) << line.toStdString();
}

// A fixed print time keeps the golden bytes the same on every run.
const TSheetHead kHead{QStringLiteral("행복베이커리"), QStringLiteral("01"), QStringLiteral("홍길동"),
                       QDateTime(QDate(2026, 12, 16), QTime(22, 5))};

// The day of the journey: float 100,000, cash and card sales, a return,
// a middle settlement that took 30,000 out.
TSettleRow ClosingRow()
{
    TSettleRow row;
    row.kind = QStringLiteral("4");
    row.date = QStringLiteral("20261216");
    row.start = QDateTime(QDate(2026, 12, 13), QTime(9, 0));   // a Sunday
    row.end = QDateTime(QDate(2026, 12, 16), QTime(22, 0));
    // The amounts belong together: cash 13,000 and card 14,000 make the sales of 27,000, as do
    // 24,545 and 2,455. The float of 100,000 plus 13,000 cash less the 30,000 taken out leaves
    // 83,000. Change one and its partners have to follow.
    const std::pair<const char*, int> values[] = {
        {"PLCASH", 13000}, {"PLCARD", 14000}, {"PLGAMT", 24545}, {"PLTAX", 2455}, {"PLSUME", 27000},
        {"PLCHME", 27000}, {"PLYAMT", 100000}, {"PLJSCK", 30000}, {"PLJSIK", 5000}, {"PLKABU", -1000},
        {"PLNAMT", 5000}, {"PLKUMG", 83000}, {"PLMKUJ", -100000}, {"PLMJCH", 0}, {"PLCCUS", 1234},
        {"PLCCDA", 21}, {"PLJOSU", 3}, {"PLMES1", 0}, {"PLMES3", 8}, {"PLMES5", 1000}, {"PLTBJK", 12000},
        {"PLTBCT", 1234}, {"PLBSAM", 50000}};
    for (const auto& [column, value] : values)
        row.Set(QLatin1String(column), value);
    return row;
}

// Rows without a product code are the groups and, last, the grand total; rows with a code are the
// products of the group above them. Products carry 0 as their share because the table works it out
// from the group's amount. The groups add up to the total (200,000 + 50,000 = 250,000), but the
// products listed do not fill their groups.
QVector<TProductRow> Products()
{
    return {{QStringLiteral("커피"), QString(), 1200, 200000, 80},
            {QStringLiteral("아메리카노"), QStringLiteral("000001"), 1000, 25000, 0},
            {QStringLiteral("라떼"), QStringLiteral("000002"), 200, 27000, 0},
            {QStringLiteral("빵"), QString(), 10, 50000, 20},
            {QStringLiteral("소금빵"), QStringLiteral("000010"), 10, 6750, 0},
            {QStringLiteral("전체 합계"), QString(), 1210, 250000, 100}};
}

TEST(ClosingSheets, ClosingStatementGolden)
{
    const QVector<TProductRow> products = Products();
    // The product rows go in by pointer, and other tests here pass null, so a statement can be
    // made without them.
    const QStringList lines = ClosingSheet::Closing(ClosingRow(), kHead, 75000, 83000, &products);
    ExpectAtMost42Columns(lines);
    ExpectGolden(QStringLiteral("closing_statement"), lines);
}

TEST(ClosingSheets, ClosingStatementLines)
{
    const QStringList lines = ClosingSheet::Closing(ClosingRow(), kHead, 75000, 83000, nullptr);
    // The title takes 24 columns, which leaves 18 of the 42, nine on each side.
    EXPECT_EQ(lines[0], QString(9, u' ') + QStringLiteral("*** 마감 정산 내역서 ***") + QString(9, u' '));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("[시작일자] 2026-12-13 09:00 (일)") + QString(10, u' '));
    // The 24-column refund label prints as its first 21 columns and a blank.
    EXPECT_TRUE(lines.contains(QStringLiteral(" 반환금(상품권,환전쿠 ") + QString(15, u' ') + QStringLiteral("5,000")));
    // The syllable after the cut would take columns 22 and 23, one too many for the label, so it
    // is dropped whole and a blank fills column 22. The amount thereby still ends in column 42.
    EXPECT_TRUE(lines.contains(QStringLiteral("-반환금(상품권,환전쿠 ") + QString(15, u' ') + QStringLiteral("5,000")));
    // The next float and the sums of the cash block.
    EXPECT_TRUE(lines.contains(SettleLine::Value(QStringLiteral("=다음시제금"), 75000)));
    // The previous closing's float counts in "+합계금액" only; the middle
    // settlements' shortage of 1,000 (stored counted less hold) is taken off.
    EXPECT_TRUE(lines.contains(SettleLine::Value(QStringLiteral("+이전마감시제금"), 50000)));
    // The row's figures give 100,000 float + 50,000 previous float + 13,000 cash + 5,000 =
    // 168,000.
    EXPECT_TRUE(lines.contains(SettleLine::Value(QStringLiteral("+합계금액"), 168000)));
    EXPECT_TRUE(lines.contains(SettleLine::Value(QStringLiteral("-중간정산과부족금"), 1000)));
    // Here 30,000 taken out + 5,000 refunds + 1,000 shortage = 36,000.
    EXPECT_TRUE(lines.contains(SettleLine::Value(QStringLiteral("-합계금액"), 36000)));
    // 168,000 - 36,000 is 132,000; the previous closing's 50,000 comes off again, which leaves
    // 82,000.
    EXPECT_TRUE(lines.contains(SettleLine::Value(QStringLiteral("=정산총액"), 82000)));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral(" 조          수"))) << "the reprint's line only";
    // Negative amounts keep their sign, counts with separators, open-table guests without.
    EXPECT_TRUE(lines.contains(QStringLiteral("-과부족금") + QString(25, u' ') + QStringLiteral("-100,000")));
    EXPECT_TRUE(lines.contains(SettleLine::ValueText(QStringLiteral(" 객          수"), QStringLiteral("1,234"))));
    EXPECT_TRUE(lines.contains(SettleLine::ValueText(QStringLiteral(" 테이블 잔여 고객수"), QStringLiteral("1234"))));
    // The row stores the number of notes, not their value: PLMES5 is 1,000, and 1,000 notes of
    // 1,000 won print as 1,000,000.
    EXPECT_TRUE(lines.contains(QStringLiteral(" 천  원      1,000EA           1,000,000")));
    EXPECT_EQ(lines.last(), QString(42, u'='));
}

TEST(ClosingSheets, NoGuestsPrintZeroAsTheAveragePerGuest)
{
    TSettleRow row = ClosingRow();
    // The average divides by the guest count, so zero guests need a case of their own, which
    // prints 0.
    row.Set(QStringLiteral("PLCCUS"), 0);
    const QStringList lines = ClosingSheet::Closing(row, kHead, 0, 0, nullptr);
    EXPECT_TRUE(lines.contains(SettleLine::ValueText(QStringLiteral(" 객    단    가"), QStringLiteral("0"))));
}

TEST(ClosingSheets, ProductTableSharesAndWholeQuantities)
{
    // A product's share is taken from its group, not from the grand total: 25,000 would be 10 % of
    // 250,000 but is 12.5 % of the group's 200,000.
    const QStringList lines = ClosingSheet::ProductTable(Products());
    ExpectAtMost42Columns(lines);
    // 25,000 of a 200,000 group is 12.5 %: to the even 12; 27,000 is 13.5 %: 14.
    EXPECT_TRUE(lines.contains(QStringLiteral(" 아메리카노            12%1000      25,000"))) << lines.join(u'\n').toStdString();
    // Rounding halves up would also give 14 here; it is the 12 above, not 13, that shows halves
    // going to the even number.
    EXPECT_TRUE(lines.contains(QStringLiteral(" 라떼") + QString(18, u' ') + QStringLiteral("14% 200      27,000")));
    // A quantity of four digits prints whole, not "1,00".
    EXPECT_TRUE(lines.contains(QStringLiteral("커피") + QString(19, u' ') + QStringLiteral("80%1200     200,000")));
    // The total row does not print as a table row but as this sentence, and here the quantity does
    // get its separator.
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("총 판매수량: 1,210    총 판매금액: 250,000"));
}

TEST(ClosingSheets, BakerySummaryShowsGroupsOnly)
{
    // With true, the rows that have a product code are left out.
    const QStringList lines = ClosingSheet::ProductTable(Products(), true);
    EXPECT_EQ(lines.first(), QStringLiteral("! "));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("아메리카노")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("소금빵")));
}

TEST(ClosingSheets, MiddleSheetPrintsPrepaymentsAndReceivablesUnderTheirOwnLabels)
{
    TSettleRow row = ClosingRow();
    row.kind = QStringLiteral("5");
    // The two amounts differ on purpose: with equal ones, swapped labels would go unnoticed.
    row.Set(QStringLiteral("PLKYOI"), 7000);   // prepayments taken
    row.Set(QStringLiteral("PLSUKU"), 3000);   // receivables paid in
    QVector<TCountedRow> counted;
    for (const char16_t* caption : {u"십만원", u"오만원", u"만  원", u"오천원", u"천  원", u"오백원", u"백  원", u"오십원", u"십  원"})
        counted.push_back({QString::fromUtf16(caption), QStringLiteral("0"), QStringLiteral("0")});
    // Counted rows arrive as finished text, and the sheet prints them as given. Index 2 is the
    // 10,000 won note, so 12 of them make the 120,000 that is also passed as the counted total.
    counted[2] = {QStringLiteral("만  원"), QStringLiteral("12"), QStringLiteral("120,000")};
    const QStringList lines = ClosingSheet::MiddleAfterCount(row, kHead, 75000, QStringLiteral("120,000"), counted);
    ExpectAtMost42Columns(lines);
    EXPECT_TRUE(lines.contains(SettleLine::Value(QStringLiteral("*선    입     금"), 7000)));
    EXPECT_TRUE(lines.contains(SettleLine::Value(QStringLiteral("*미  수   입  금"), 3000)));
    EXPECT_TRUE(lines.contains(QStringLiteral("만  원          12EA             120,000")));
    ExpectGolden(QStringLiteral("middle_statement"), lines);
}

// The middle sheets print the net and VAT the row keeps, not a split of the
// real sales (which differs when some sales are tax-free).
TEST(ClosingSheets, MiddleSheetsPrintTheStoredNetAndVat)
{
    TSettleRow row;
    row.Set(QStringLiteral("PLSUME"), 110000);
    // Splitting 110,000 at 10 % VAT would give 100,000 and 10,000. The stored 103,636 and 6,364
    // also add up to 110,000 but cannot come from such a split, so finding them proves that the
    // row's own values are printed.
    row.Set(QStringLiteral("PLGAMT"), 103636);
    row.Set(QStringLiteral("PLTAX"), 6364);
    for (const QStringList& lines : {ClosingSheet::MiddleAfterCount(row, kHead, 0, QStringLiteral("0"), {}),
                                     ClosingSheet::MiddleInCombinedPrint(row, kHead, 0, 0, nullptr)}) {
        const QString text = lines.join(u'\n');
        EXPECT_TRUE(text.contains(QStringLiteral("103,636"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("6,364"))) << text.toStdString();
    }
}

TEST(ClosingSheets, SettlementSheetsPrintTheScreensFigures)
{
    // The sheets ask for each figure by the name of a screen label. Names not listed here get 0,
    // so just three lines carry an amount.
    const auto figure = [](const QString& label) {
        if (label == u"lab_Jn8")
            return Currency(100000);
        if (label == u"lab_Jn14")
            return Currency(5000);
        if (label == u"lab_Jn17")
            return Currency(-100000);
        return Currency(0);
    };
    const QStringList summary = SettlementSheet::Summary(kHead, figure);
    const QStringList detail = SettlementSheet::Detail(kHead, figure);
    ExpectAtMost42Columns(summary);
    ExpectAtMost42Columns(detail);
    // The title takes 17 columns and leaves 25; the odd blank goes to the right.
    EXPECT_EQ(summary[0], QString(12, u' ') + QStringLiteral("*** 정산 내역 ***") + QString(13, u' '));
    EXPECT_TRUE(summary.contains(QStringLiteral(" 반환금(상품권,환전쿠 ") + QString(15, u' ') + QStringLiteral("5,000")));
    // The amount keeps its minus sign behind a label that starts with one, unlike the closing
    // statement, which turns the stored -1,000 into 1,000 on its line of the same name.
    EXPECT_TRUE(summary.contains(QStringLiteral("-중간정산과부족금") + QString(17, u' ') + QStringLiteral("-100,000")));
    ExpectGolden(QStringLiteral("settlement_summary"), summary);
    ExpectGolden(QStringLiteral("settlement_detail"), detail);
}

TEST(ClosingSheets, PaymentListWithoutBillsAndWithWideAmounts)
{
    const QStringList empty = SettlementSheet::PaymentList(kHead, {});
    // The title's date does not come from the head, which says 2026-12-16; without bills it stays
    // at 1899-12-30, day zero of Delphi dates.
    EXPECT_TRUE(empty[0].contains(QStringLiteral("***1899-12-30 결재 내역 ***")));
    EXPECT_TRUE(empty.join(u'\n').contains(QStringLiteral("결재                0건             0")));
    SettlementSheet::TBill big{123, QStringLiteral("2612160100001"), QDateTime(QDate(2026, 12, 16), QTime(12, 1, 2)),
                               Currency(1250000), true};
    const QStringList lines = SettlementSheet::PaymentList(kHead, {big});
    ExpectAtMost42Columns(lines);
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("12    2612160100001 12:01:02 1,250,000  O")))
        << lines.join(u'\n').toStdString();
    // Nine digits: the line widens rather than lose one.
    big.amount = Currency(123456789);
    // The width check is left out here because the amount and its mark grow from 12 columns to 13.
    const QString wide = SettlementSheet::PaymentList(kHead, {big}).join(u'\n');
    EXPECT_TRUE(wide.contains(QStringLiteral("12:01:02 123,456,789 O"))) << wide.toStdString();
    EXPECT_TRUE(wide.contains(QStringLiteral("1건    123,456,789"))) << wide.toStdString();
}

} // namespace
