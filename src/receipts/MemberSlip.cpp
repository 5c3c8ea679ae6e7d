/*
 * Lays out a member's money movements as a 42-column slip, returned as text lines for the caller
 * to print. MemberSlipRow folds money in and money out into one signed amount, and MemberSlipLines
 * sets the rows between title, store lines and print time, leaving the columns to MovementLine.
 */
#include "receipts/MemberSlip.h"

#include "platform/CodePage.h"
#include "platform/Currency.h"
#include "platform/TextHelpers.h"

#include <algorithm>

namespace {

constexpr int kWidth = 42;
constexpr int kAmountWidth = 7;
constexpr int kBalanceWidth = 9;

QString Won(qint64 won)
{
    return IntCmStr(Currency(won));
}

// Day, time, amount, balance and kind, separated by one blank; the numbers
// take at least their columns and never lose a digit.
QString MovementLine(const TMemberSlipRow& row)
{
    const QString amount = Won(row.amount);
    const QString balance = Won(row.balance);
    const QString numbers = row.date + u' ' + row.time + u' '
                            + strPadL(amount, std::max<int>(kAmountWidth, CodePage::byteLength(amount))) + u' '
                            + strPadL(balance, std::max<int>(kBalanceWidth, CodePage::byteLength(balance))) + u' ';
    // A ten-column day and an eight-column time take 10+1+8+1+7+1+9+1 = 38 columns, leaving 4 for
    // the kind. Wider numbers can bring the room to 0 or below, and a negative value cast to
    // quint16 would become a huge width.
    const int room = kWidth - CodePage::byteLength(numbers);
    return numbers + (room > 0 ? TrimStr(row.kind, quint16(room)) : QString());
}

} // namespace

TMemberSlipRow MemberSlipRow(const QString& date, const QString& time, qint64 moneyIn, qint64 moneyOut,
                             qint64 balance, const QString& kind)
{
    return {date, time, moneyOut > 0 ? -moneyOut : moneyIn, balance, kind};
}

QStringList MemberSlipLines(const TMemberSlip& slip)
{
    const bool prepayment = slip.kind == TMemberSlipKind::Prepayment;
    const QString rule(kWidth, u'-');
    const QString doubleRule(kWidth, u'=');
    QStringList lines;
    lines << strPadC(prepayment ? QStringLiteral("* 선입금 적립/사용내역 *") : QStringLiteral("* 미수 처리/입금내역 *"), kWidth);
    // The stars match the title's printed width, 24 or 22 columns, with a Hangul syllable counting
    // as two.
    lines << strPadC(prepayment ? QString(24, u'*') : QString(22, u'*'), kWidth);
    lines << QStringLiteral(" ");
    lines << ReceiptStoreLines(slip.store);
    lines << doubleRule;
    lines << QStringLiteral("  날  짜    시  간   거래액   잔  액  구분");
    lines << rule;
    for (const TMemberSlipRow& row : slip.rows)
        lines << MovementLine(row);
    lines << rule;
    lines << QStringLiteral("   출력일시 : ") + slip.printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!slip.staffName.isEmpty())
        lines << QStringLiteral("   담 당 자 : ") + slip.staffName;
    lines << doubleRule;
    return lines;
}
