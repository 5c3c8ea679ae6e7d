/*
 * Builds the stock count sheet as plain text lines from a filled TStockCountSheet and a print
 * time, with head, column titles and item rows each laid out to the 42 columns of the rule.
 */
#include "receipts/StockCountSheet.h"

#include "platform/Currency.h"
#include "platform/TextHelpers.h"
#include "receipts/SettleSheetLines.h"

QStringList StockCountSheetLines(const TStockCountSheet& sheet, const QDateTime& printedAt)
{
    const QString rule(42, u'-');
    QStringList lines = {strPadC(QStringLiteral("*** 재고 조사서 ***"), 42), QString(),
                         strPadR(QStringLiteral("[지 점 명] ") + sheet.storeName, 42),
                         strPadR(QStringLiteral("[담 당 자] ") + sheet.staffName, 42),
                         strPadR(QStringLiteral("[작 업 일] "), 11)
                             + strPadR(printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm")) + u'('
                                           + SettleLine::WeekdayName(printedAt.date()) + u')',
                                       31)};
    // Both branches add two lines, so the head keeps its height: a pattern prints its name from
    // largeName and then a blank line, and middleName is not used.
    if (sheet.pattern)
        lines << strPadR(QStringLiteral("[패 턴 명] ") + sheet.largeName, 42) << QString();
    else
        lines << strPadR(QStringLiteral("[대분류명] ") + sheet.largeName, 42)
              << strPadR(QStringLiteral("[중분류명] ") + sheet.middleName, 42);
    lines << rule << QStringLiteral("품 명             단위  장부재고    실재고") << rule;
    // The columns add up to 42: name 18, unit 4, book stock 10, then two spaces and eight
    // underscores for the handwritten count.
    for (const TStockCountRow& r : sheet.rows)
        lines << strPadR(r.name, 18) + strPadR(r.unit, 4) + strPadL(IntCmStr(Currency::fromDouble(r.bookStock)), 10)
                     + QStringLiteral("  ________");
    lines << rule;
    return lines;
}
