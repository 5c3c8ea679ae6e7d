/*
 * Sorts entries by length and marker characters alone, without any lookup. The Kept filters judge
 * single characters, ScreenShape classifies the whole text, and the other functions test or cut
 * it.
 */
#include "screens/sale/SaleInputShapes.h"

namespace SaleInput {

bool KeptByScreen(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'=';
}

bool KeptByPage(QChar c)
{
    return c.isPrint() && c != u';' && c != u'?' && c != u'/' && c != u'%';
}

TScreenShape ScreenShape(const QString& text)
{
    if (text.size() >= 25 && text.contains(u'='))
        return TScreenShape::PaymentCard;
    // Lengths of 24, or of 25 and more without "=", match neither test and become Other.
    if (text.size() >= 18 && text.size() <= 23)
        return TScreenShape::CashReceipt;
    return TScreenShape::Other;
}

QString BeforeEquals(const QString& text)
{
    const qsizetype at = text.indexOf(u'=');
    return at < 0 ? text : text.left(at);
}

bool CardPageTrack(const QString& text)
{
    // indexOf counts from 0, so 13 means position 14; a missing "=" gives -1 and fails too.
    return text.size() >= 20 && text.indexOf(u'=') >= 13;
}

bool MemberNumberShape(const QString& text)
{
    return text.size() == 12;
}

bool MemberCardShape(const QString& text)
{
    return text.size() >= 12 && text.startsWith(u'7');
}

QString MemberCardCode(const QString& text)
{
    return text.left(12);
}

QString ItemBarcode(const QString& text)
{
    return text.left(12);
}

} // namespace SaleInput
