#pragma once
// The point windows' rules that need no screen: the card text a request
// carries, the points proposed and allowed for a use, and the changes to the
// bill's payment rows (a chosen point row cancelled, a forced row written).
#include "platform/Currency.h"

#include <QString>

class TDM;

// A typed number (shorter than 18 characters) becomes the track form
// number "=" YY MM; a swiped track is sent as read.
QString PointCardData(const QString& cardNo, const QString& yy, const QString& mm);

// Settings of the use rules: percent of the amount.
struct TPointRatios {
    double staticRatio = 0;   // a use must be exactly this share
    double maxRatio = 0;      // a use may be at most this share
};

// Below this many usable points nothing may be used.
inline constexpr int kLeastUsablePoints = 2000;

// The points proposed when the cashier touches the points-to-use field:
// `current` is what the field holds.
Currency ProposedPoints(Currency amount, Currency usable, Currency current, TPointRatios ratios);
// The points a typed value becomes (the field is rewritten with it).
Currency AllowedPoints(Currency typed, Currency amount, Currency usable, TPointRatios ratios);

// Cancels the payment row the cashier chose (vtb_SST's current row): a point
// use "012" (request 8) or earning "013" (request 6); a forced row (SSTYPE
// "2") is deleted without a request. After an approved cancel the row and the
// cancellation the network booked are deleted and the rows stored. False with
// the network's text in asMsg when the cancel was refused or the row is not
// a point row.
bool CancelChosenPointRow(TDM& dm, QString& asMsg);

// The forced point-use row "012" for points taken on a backup terminal: the
// card number masked, today's date, the brand text as issuer and acquirer.
// Asks the manager right first and logs who wrote it and the amount.
bool ForcedPointRow(TDM& dm, const QString& cardNo, Currency points);
