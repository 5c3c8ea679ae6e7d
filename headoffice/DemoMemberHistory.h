#pragma once
// The demo member's history for the member desk, beside the demo sales
// history: an address and balances, a family row, a purchase that earned
// points, a prepayment deposit and a purchase paid from it, a purchase put on
// account and part of it paid in, and an unused coupon, in the days up to
// `lastDay`. The sales are a terminal 90's of the demo store, so that the
// demo terminals' own receipt lists stay as they were. Added only once; all
// rows in one transaction. Throws std::runtime_error when the database fails.
#include <QDate>
#include <QSqlDatabase>

// True when the history was added (false when it was there already).
bool AddDemoMemberHistory(QSqlDatabase& db, const QDate& lastDay);
