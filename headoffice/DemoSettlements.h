#pragma once
// Demo settlement rows of the demo terminal (company 9999, store 9999,
// terminal 99) for the settlement reissue screen and the cheque list: on
// each of the three days before `today` an opening float, a middle
// collection and deposit, a middle settlement and the closing, stored
// through the procedures the till calls (so their figures are the days'
// demo sales); and two cheques, of the day before yesterday and of
// yesterday. Added only to a database without settlement rows of that
// terminal, each step in the transaction of its procedure call. Throws
// std::exception when the database fails.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Returns the number of days added (0 when there were rows already).
int AddDemoSettlements(QSqlDatabase& db, const QString& proceduresFolder, const QDate& today);
