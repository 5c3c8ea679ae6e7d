#pragma once
// What a scanned, swiped or typed entry of the sale screen is, by its shape
// alone (lengths in characters). Lookups that decide between a member
// number, an order, a member card and an item run after this sorting.
#include <QString>

namespace SaleInput {

// The screen buffer keeps digits and "=" only (a reader's sentinels and
// letters never reach it).
bool KeptByScreen(QChar c);
// The page buffer keeps everything but the track sentinels ; ? / %.
bool KeptByPage(QChar c);

enum class TScreenShape {
    PaymentCard,   // 25 or more characters holding "=": the card page
    CashReceipt,   // 18 to 23 characters: the cash page's buyer identity
    Other,         // handed to the page buffer's Enter
};
TScreenShape ScreenShape(const QString& text);

// The text before the first "=" (all of it when there is none).
QString BeforeEquals(const QString& text);

// A track the card page may send for approval: 20 or more characters with
// the first "=" at position 14 (from 1) or later.
bool CardPageTrack(const QString& text);

// The tries of an entry typed on another page, in their order.
bool MemberNumberShape(const QString& text);   // exactly 12 characters
bool MemberCardShape(const QString& text);     // 12 or more beginning with "7"
QString MemberCardCode(const QString& text);   // its first 12 characters
QString ItemBarcode(const QString& text);      // the first 12 characters

} // namespace SaleInput
