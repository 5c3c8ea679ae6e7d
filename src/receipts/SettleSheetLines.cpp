#include "receipts/SettleSheetLines.h"

#include "platform/CodePage.h"
#include "platform/TextHelpers.h"

namespace SettleLine {

QString Rule()
{
    return QString(kWidth, u'-');
}

QString DoubleRule()
{
    return QString(kWidth, u'=');
}

QString Title(const QString& title)
{
    return strPadC(title, kWidth);
}

QString WeekdayName(const QDate& date)
{
    static const char16_t* const names[] = {u"일", u"월", u"화", u"수", u"목", u"금", u"토"};
    return date.isValid() ? QString::fromUtf16(names[date.dayOfWeek() % 7]) : QString();
}

QString Date(const QString& label, const QDateTime& at)
{
    const QString text = at.toString(QStringLiteral("yyyy-MM-dd hh:mm")) + QStringLiteral(" (") + WeekdayName(at.date())
                         + u')';
    return strPadR(label, 11) + strPadR(text, kWidth - 11);
}

QString Head(const QString& label, const QString& value)
{
    return strPadR(label + value, kWidth);
}

QString FitNumber(const QString& number, int width)
{
    if (CodePage::byteLength(number) <= width)
        return number;
    QString plain = number;
    return plain.remove(u',');
}

QString Columns(const QString& first, int firstWidth, const QList<QPair<QString, int>>& rightAligned)
{
    QString right;
    int room = firstWidth;
    for (const auto& [text, width] : rightAligned) {
        const QString fitted = FitNumber(text, width);
        const int over = CodePage::byteLength(fitted) - width;
        if (over > 0)
            room -= over;
        right += strPadL(fitted, qMax(width, CodePage::byteLength(fitted)));
    }
    return strPadR(first, qMax(room, 0)) + right;
}

QString ValueText(const QString& label, const QString& value, int labelWidth)
{
    return Columns(label, labelWidth, {{value, kWidth - labelWidth}});
}

QString Value(const QString& label, Currency amount, int labelWidth)
{
    return ValueText(label, IntCmStr(amount), labelWidth);
}

QString Denomination(const QString& name, const QString& count, const QString& amount)
{
    return Columns(name, 11, {{count, 7}}) + QStringLiteral("EA") + strPadL(FitNumber(amount, 20), 20);
}

QString Denomination(const QString& name, Currency count, Currency amount)
{
    return Denomination(name, IntCmStr(count), IntCmStr(amount));
}

} // namespace SettleLine
