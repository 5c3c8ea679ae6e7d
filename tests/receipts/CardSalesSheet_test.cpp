// The card-sales sheet byte for byte (golden/card_sales.prn, rewritten with
// KV_UPDATE_GOLDEN=1).
#include "receipts/CardSalesSheet.h"

#include "platform/CodePage.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Prints three fixed card sums, among them a four-digit count and a negative amount, and compares
// the lines with a stored golden file. Each line becomes CP949 bytes plus CR LF, so wording,
// encoding and padding are checked together. An empty list of sums must yield no lines at all.
QByteArray Bytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::toCp949(line) + "\r\n";
    return bytes;
}

const QDate kFrom(2026, 12, 1);
const QDate kTo(2026, 12, 16);
const QDateTime kPrinted(QDate(2026, 12, 16), QTime(22, 5));

TEST(CardSalesSheet, TheSumsPrintInTheirColumns)
{
    const QVector<TCardSalesSum> sums{
        {QStringLiteral("비씨카드"), 1234, 5, Currency(12345678)},
        {QStringLiteral("KB국민카드사 법인카드"), 2, 1, Currency(-15000)},
        {QStringLiteral("9999"), 1, 0, Currency(5000)},
    };
    const QStringList lines = CardSalesSheet(kFrom, kTo, kPrinted, sums);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[2], QStringLiteral(" 기    간: 2026-12-01 ~ 2026-12-16") + QString(8, u' ')) << "42 bytes";
    EXPECT_EQ(lines[7], QStringLiteral("비씨카드      1,234       5     12,345,678"));
    // The first line is left out of the width check; the others are either blank or filled to
    // exactly 42 bytes.
    for (const QString& line : lines.mid(1))
        EXPECT_EQ(CodePage::byteLength(line), line.isEmpty() ? 0 : 42) << line.toStdString();

    QFile file(SourcePath("/tests/receipts/golden/card_sales.prn"));
    // With the variable set, the run rewrites the golden file and returns before comparing it.
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes(lines));
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(Bytes(lines), file.readAll()) << lines.join(u'\n').toStdString();
}

TEST(CardSalesSheet, NoSumsPrintNothing)
{
    EXPECT_TRUE(CardSalesSheet(kFrom, kTo, kPrinted, {}).isEmpty());
}

} // namespace
