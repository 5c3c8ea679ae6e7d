/*
 * Cuts card text by position around the first "=", or by fixed columns when there is none.
 */
#include "payment/CardText.h"

QString CardNumberAndExpiry(const QString& track)
{
    const qsizetype eq = track.indexOf(u'=');
    // With "=" at index 16, 21 characters are kept: the number, "=" and four digits.
    return eq < 0 ? track : track.left(eq + 5);
}

QString CardExpiry(const QString& cardText)
{
    const qsizetype eq = cardText.indexOf(u'=');
    QString expiry = eq < 0 ? cardText.mid(17, 4) : cardText.mid(eq + 1, 4);
    expiry.remove(u' ');
    return expiry;
}

void WipeText(QString& text)
{
    text.fill(u'0');
    text.clear();
}
