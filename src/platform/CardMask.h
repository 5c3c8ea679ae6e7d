#pragma once
// The one masked form of a payment card number, for what is stored, sent to
// the head office and printed: "9410-1234-****-9012".
#include <QString>

// The card form of a card number, of track data (only the number before "="
// counts) or of a number masked before: only digits and stars are read, so
// masking a masked number gives it back unchanged.
// 15 to 19 characters: the first eight in two groups, "-****-", the rest
// from the 13th; any other length: stars for all but the last four, "-" and
// those four; four or fewer: "****".
QString MaskCardNo(const QString& cardText);
