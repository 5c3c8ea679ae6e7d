/*
 * Builds two kinds of report printout as lines of text 42 columns wide; sending them to a printer
 * is left to the caller. Both start with the same head of title, print time and period, then add
 * their own captions, rows and closing rules. Quantities and amounts arrive as finished text, so
 * nothing is added up here.
 */
#include "receipts/PosReportSheets.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"

namespace {

const QString kDoubleHeight = QString(QChar(0x1B)) + u'!' + QChar(0x10);
// The last character is a real NUL inside the string; code that treats the line as zero-terminated
// would cut this command short.
const QString kNormal = QString(QChar(0x1B)) + u'!' + QChar(0x00);
constexpr int kWidth = 42;

QStringList Head(const QString& title, const QString& period, const QDateTime& printedAt)
{
    return {kDoubleHeight + strPadC(title, kWidth) + kNormal, QString(),
            strPadR(QStringLiteral(" 출력 시간: ") + printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm")), kWidth),
            strPadR(QStringLiteral(" 조회 기간: ") + period, kWidth), QString(kWidth, u'=')};
}

QString Day(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Both totals whole on one line when they fit, the blanks between them
// shared; on two lines when they do not.
QStringList Totals(const QString& qty, const QString& amount)
{
    const QString left = QStringLiteral("총 판매수량: ") + qty;
    const QString right = QStringLiteral("총 판매금액: ") + amount;
    // Widths count code page 949 bytes, two per Hangul syllable. Both labels are 13 wide, so
    // "1,234" and "12,345,000" leave 42 - 18 - 23 = 1 blank and share a line; one more digit gives
    // two lines.
    const int gap = kWidth - CodePage::byteLength(left) - CodePage::byteLength(right);
    if (gap >= 1)
        return {left + QString(gap, u' ') + right};
    return {strPadR(left, kWidth), strPadL(right, kWidth)};
}

} // namespace

QStringList PosReportSheetLines(const TPosReportSheet& sheet, const QDateTime& printedAt)
{
    const bool items = sheet.kind == TPosReportKind::Items;
    const QString title = sheet.kind == TPosReportKind::LargeClasses ? QStringLiteral("[대분류 계]")
                                                                     : u'[' + sheet.title + QStringLiteral(" 내역]");
    QStringList lines = Head(title, Day(sheet.first) + QStringLiteral(" ~ ") + Day(sheet.last), printedAt);
    lines << QStringLiteral("제품명                    수량    판매금액") << QString(kWidth, u'-');
    // 23 + 7 + 12 fill the 42 columns; class sheets keep seven blanks so the amounts stay under
    // their caption.
    for (const TPosReportRow& r : sheet.rows)
        lines << strPadR(r.name, 23) + (items ? strPadL(r.qty, 7) : QString(7, u' ')) + strPadL(r.amount, 12);
    lines << QString(kWidth, u'-');
    if (items)
        lines << Totals(sheet.totalQty, sheet.totalAmount) << QString(kWidth, u'=');
    return lines;
}

QStringList CancelSheetLines(const QVector<TCancelRow>& rows, const QDate& first, const QDate& last,
                             const QDateTime& printedAt)
{
    QStringList lines = Head(QStringLiteral("[취소 제품]"), Day(first) + u'~' + Day(last), printedAt);
    lines << QStringLiteral("제품명            구분 수량       취소일시") << QString(kWidth, u'-');
    // 17 + 5 + 5 + 15 columns; the time takes 14, which leaves one blank before it.
    for (const TCancelRow& r : rows)
        lines << strPadR(r.name, 17) + strPadL(r.kind, 5) + strPadL(r.qty, 5)
                     + strPadL(r.at.toString(QStringLiteral("yyyyMMdd hh:mm")), 15);
    lines << QString(kWidth, u'-') << QString(kWidth, u'=');
    return lines;
}
