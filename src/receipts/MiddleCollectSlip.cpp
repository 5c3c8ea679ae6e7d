#include "receipts/MiddleCollectSlip.h"

#include "platform/TextHelpers.h"
#include "receipts/SettleSheetLines.h"

namespace MiddleCollectSlip {

QStringList Lines(const QDateTime& printedAt, Currency held, Currency collected, Currency deposited)
{
    // Each label is 18 columns and loses its trailing blank in the 17-column
    // field, so the amount follows the colon directly.
    const auto amount = [](const QString& label, Currency value) {
        return strPadR(label, 17) + strPadR(IntCmStr(value), 25);
    };
    QStringList lines;
    lines << SettleLine::Title(QStringLiteral("*** 중간회수 / 입금 ***")) << QString();
    lines << strPadR(QStringLiteral("출력 시간: ") + printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm")), SettleLine::kWidth);
    lines << SettleLine::DoubleRule();
    lines << amount(QStringLiteral("  현재 보유 금액: "), held);
    lines << amount(QStringLiteral("     중간 회수금: "), collected);
    lines << amount(QStringLiteral("       중간 입금: "), deposited);
    lines << amount(QStringLiteral("회수/입금후 금액: "), held - collected + deposited);
    lines << SettleLine::DoubleRule();
    return lines;
}

} // namespace MiddleCollectSlip
