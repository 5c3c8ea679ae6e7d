#include "screens/members/MemberInputs.h"

#include <QRegularExpression>

QString CardFromSwipe(const QString& text)
{
    if (text.size() <= 5)
        return text;
    QString card = text;
    if (card.startsWith(u';') || card.startsWith(u'?'))
        card.remove(0, 1);
    for (QChar stop : {u'=', u'?', u';'}) {
        const qsizetype at = card.indexOf(stop);
        if (at >= 0)
            card.truncate(at);
    }
    return card;
}

QString ZipShown(const QString& zip)
{
    if (zip.isEmpty())
        return {};
    return zip.left(3) + u'-' + zip.mid(3, 3);
}

QString ZipStored(const QString& shown)
{
    QString zip = shown;
    zip.remove(u'-');
    return zip;
}

const QStringList& CarrierNames()
{
    static const QStringList names{QStringLiteral("SKT"), QStringLiteral("KT"), QStringLiteral("LGT"),
                                   QStringLiteral("모름")};
    return names;
}

QString CarrierCode(int index)
{
    static const QStringList codes{QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("9"), QStringLiteral("0")};
    return index >= 0 && index < codes.size() ? codes[index] : QString();
}

int CarrierIndex(const QString& code)
{
    if (code == u"1")
        return 0;
    if (code == u"6")
        return 1;
    if (code == u"9")
        return 2;
    return 3;
}

const QStringList& PhoneKindNames()
{
    static const QStringList names{QStringLiteral("일반폰"), QStringLiteral("스마트폰")};
    return names;
}

QString PhoneKindCode(int index)
{
    return index == 0 ? QStringLiteral("B") : index == 1 ? QStringLiteral("U") : QString();
}

int PhoneKindIndex(const QString& code)
{
    return code == u"U" ? 1 : 0;
}

TDateParts DateParts(const QString& stored)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})"));
    const QRegularExpressionMatch m = form.match(stored.trimmed());
    if (!m.hasMatch())
        return {};
    return {m.captured(1), m.captured(2), m.captured(3)};
}
