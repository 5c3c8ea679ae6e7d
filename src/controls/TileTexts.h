#pragma once
// Texts shown on the tiles and menu-item buttons: money and order times.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

// The amount in whole won with thousands separators and no decimals:
// 4,500 won gives "4,500", 0 gives "0".
QString GetCommaNb(Currency value);

// True when `enterTime` names a time: later than 2000-01-01 00:00:00 (an
// earlier or invalid time means that no order is open).
bool HasOrderTime(const QDateTime& enterTime);

// "hh:nn(hh:nn)": when the order was opened, then the time elapsed until
// `now` in whole minutes, its hours wrapping after 24 ("12:05(00:35)").
// A clock behind the opening time counts as no time elapsed. Empty when
// `enterTime` names no time.
QString OrderTimeText(const QDateTime& enterTime, const QDateTime& now);
