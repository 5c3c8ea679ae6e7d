/*
 * Lays out the card-sales slip as printer text: a title, the period and print time, then a ruled
 * table with one line per sum.
 */
#include "receipts/CardSalesSheet.h"

#include "platform/TextHelpers.h"
#include "receipts/SettleSheetLines.h"

QStringList CardSalesSheet(const QDate& from, const QDate& to, const QDateTime& printed,
                           const QVector<TCardSalesSum>& sums)
{
    if (sums.isEmpty())
        return {};
    // ESC ! selects the print mode: 0x10 is double height and 0 returns to normal. The title line
    // carries both, so the lines after it print at normal size.
    const QString doubleHeight = QStringLiteral("\x1b!\x10");
    const QString normal = QStringLiteral("\x1b!") + QChar(0);
    const QString date = QStringLiteral("yyyy-MM-dd");
    QStringList lines{
        doubleHeight + strPadC(QStringLiteral("[카드매출 내역서]"), SettleLine::kWidth) + normal,
        QString(),
        strPadR(QStringLiteral(" 기    간: ") + from.toString(date) + QStringLiteral(" ~ ") + to.toString(date),
                SettleLine::kWidth),
        strPadR(QStringLiteral(" 출력일시: ") + printed.toString(QStringLiteral("yyyy-MM-dd hh:mm")), SettleLine::kWidth),
        SettleLine::DoubleRule(),
        QStringLiteral("카드명       결제수  취소수       승인금액"),
        SettleLine::Rule(),
    };
    // The widths 14, 5, 8 and 15 add up to the 42 columns of the paper; widening one means
    // narrowing another.
    for (const TCardSalesSum& sum : sums)
        lines << SettleLine::Columns(sum.name, 14,
                                     {{IntCmStr(Currency(sum.settled)), 5},
                                      {IntCmStr(Currency(sum.cancelled)), 8},
                                      {IntCmStr(sum.amount), 15}});
    lines << SettleLine::DoubleRule();
    return lines;
}
