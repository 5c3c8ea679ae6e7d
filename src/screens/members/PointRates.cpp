#include "screens/members/PointRates.h"

#include <QRegularExpression>

#include <cmath>

qint64 RateUnits(const QString& rate)
{
    static const QRegularExpression form(QStringLiteral("^(-?)([0-9]{1,9})(?:\\.([0-9]{1,4})[0-9]*)?$"));
    const QRegularExpressionMatch m = form.match(rate.trimmed());
    if (!m.hasMatch())
        return 0;
    const qint64 units = m.captured(2).toLongLong() * 10000 + m.captured(3).leftJustified(4, u'0').toLongLong();
    return m.captured(1).isEmpty() ? units : -units;
}

qint64 PointsForAmount(qint64 amount, const QString& rate)
{
    const qint64 units = RateUnits(rate);
    if (amount == 0 || units == 0)
        return 0;
    // amount below 10^9 and rate units below 10^7 keep the product inside 64 bits
    return amount * units / (100 * 10000);
}

qint64 AmountForPoints(qint64 points, const QString& rate)
{
    const qint64 units = RateUnits(rate);
    if (points == 0 || units == 0)
        return 0;
    return qint64(std::trunc(double(points) / (double(units) / 10000.0) * 100.0));
}

qint64 WholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}
