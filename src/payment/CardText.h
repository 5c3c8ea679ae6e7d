#pragma once
// Card text as the till may hold it: a swiped track keeps only the card
// number and its expiry, and a text that held card data is overwritten
// before it is let go.
#include <QString>

// The card number, "=" and the four expiry digits of a track; a text
// without "=" (a typed number, an identity) comes back as it is.
QString CardNumberAndExpiry(const QString& track);
// The expiry (YYMM) after "=", or the four characters from position 18 of a
// text without one; blanks removed.
QString CardExpiry(const QString& cardText);
// Overwrites the characters and empties the text.
void WipeText(QString& text);
