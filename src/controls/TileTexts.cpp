/*
 * Builds display texts from the values passed in, keeping no state.
 */
#include "controls/TileTexts.h"

#include "platform/TextHelpers.h"

#include <algorithm>

QString GetCommaNb(Currency value)
{
    return IntCmStr(value).trimmed();
}

bool HasOrderTime(const QDateTime& enterTime)
{
    return enterTime.isValid() && enterTime > QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

QString OrderTimeText(const QDateTime& enterTime, const QDateTime& now)
{
    if (!HasOrderTime(enterTime))
        return {};
    // Clamped before dividing, so the remainders below are never negative. 1499 minutes show as
    // 00:59, since 24 hours wrap to 0.
    const qint64 minutes = std::max<qint64>(enterTime.secsTo(now), 0) / 60;
    return QStringLiteral("%1(%2:%3)")
        .arg(enterTime.toString(QStringLiteral("hh:mm")))
        .arg((minutes / 60) % 24, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
