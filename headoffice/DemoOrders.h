#pragma once
// The order book's demo: two job types (common codes of group '31'), 14
// delivery staff (F0100 rows of kind '3' carrying only their trading name, so
// that a member search by name does not offer them) and two stored pickup and
// delivery orders of the demo store taken on `lastDay`: one paid in full
// (delivery), one with a rest of 8,500 (store visit). They are a terminal 98's, so that the demo terminals'
// own receipt lists stay as they were. Added only once, in one transaction.
// Throws std::runtime_error when the database fails.
#include <QDate>
#include <QSqlDatabase>

// True when the orders were added (false when they were there already).
bool AddDemoOrders(QSqlDatabase& db, const QDate& lastDay);
