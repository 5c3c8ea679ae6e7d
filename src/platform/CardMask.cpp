/*
 * Reduces card text to its digits and stars, then picks the masked form by their count.
 */
#include "platform/CardMask.h"

QString MaskCardNo(const QString& cardText)
{
    const qsizetype eq = cardText.indexOf(u'=');
    QString s;
    for (const QChar c : eq < 0 ? cardText : cardText.left(eq))
        if ((c >= u'0' && c <= u'9') || c == u'*')
            s += c;
    const qsizetype len = s.size();
    if (len <= 4)
        return QStringLiteral("****");
    // With 15 characters, three remain after the stars; with 19, seven.
    if (len >= 15 && len <= 19)
        return s.left(4) + u'-' + s.mid(4, 4) + QStringLiteral("-****-") + s.mid(12);
    return QString(len - 4, u'*') + u'-' + s.right(4);
}
