#pragma once
// Two stored pickup and delivery orders of the demo store for the order
// book, taken on `lastDay`: one paid in full (delivery), one with a rest of
// 8,500 (store visit). They are a terminal 98's, so that the demo terminals'
// own receipt lists stay as they were. Added only once, in one transaction.
// Throws std::runtime_error when the database fails.
#include <QDate>
#include <QSqlDatabase>

// True when the orders were added (false when they were there already).
bool AddDemoOrders(QSqlDatabase& db, const QDate& lastDay);
