#pragma once
// Demo sales history for the reports: `days` business days up to and
// including the day of `until` of the demo terminal (company 9999, store 9999,
// terminal 99), `salesPerDay` sales a day of one to three menu items between
// 08:00 and 21:59 (none later than `until`), paid in cash or by card (some with a cash receipt); every
// 7th sale of a day is a return of an earlier one, and each day has one waste
// sale, a kitchen cancellation and every third day a coupon. The same
// arguments always make the same rows. Added only to a database without
// sales of that terminal; all rows in one transaction. Throws
// std::runtime_error when the database fails.
#include <QDateTime>
#include <QSqlDatabase>

// Returns the number of sales added (0 when there were sales already).
int AddDemoSales(QSqlDatabase& db, const QDateTime& until, int days, int salesPerDay);
