/*
 * Builds the expense sheet as a list of text lines: title, print time, column heads, one line per
 * row in the order given, and a closing rule.
 */
#include "screens/backoffice/ExpenseSheet.h"

#include "platform/TextHelpers.h"

namespace {

const QString kDoubleHeight = QString(QChar(0x1B)) + u'!' + QChar(0x10);
const QString kNormal = QString(QChar(0x1B)) + u'!' + QChar(0x00);

} // namespace

QStringList ExpenseSheetLines(const QVector<TExpenseSheetRow>& rows, const QDateTime& printedAt)
{
    const QString doubleRule(42, u'=');
    QStringList lines;
    // The control codes are added after padding, so they do not count towards the 42 columns.
    lines << kDoubleHeight + strPadC(QStringLiteral("[일일경비]"), 42) + kNormal;
    lines << QString();
    lines << kDoubleHeight
                 + strPadR(QStringLiteral("        출력일시: ") + printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm")), 42)
                 + kNormal;
    lines << doubleRule;
    lines << QStringLiteral("날짜     항목명     구분    금액  결제방법");
    lines << QString(42, u'-');
    // The widths 9, 11, 4, 8 and 10 add up to the 42 columns of the rules.
    for (const TExpenseSheetRow& r : rows)
        lines << strPadR(r.date, 9) + strPadR(r.account, 11) + strPadL(r.kind, 4) + strPadL(QString::number(r.amount), 8)
                     + strPadL(r.method, 10);
    lines << doubleRule;
    return lines;
}
