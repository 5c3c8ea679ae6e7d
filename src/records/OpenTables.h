#pragma once
// The tables still open when the day is closed: named to the staff before the
// closing and before 폐점 (which empties the open-order tables), and written to
// the daily log when they go, so that no served, unpaid order vanishes unseen.
#include "platform/Currency.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TDM;

struct TOpenTable {
    int floor = 0, table = 0;   // TBLMST's FL_NO and TBL_NO (from 1)
    QString name;               // the layout's name, else "floor-table"
    Currency amount;            // BILL_AMT
    int guests = 0;             // CUST_CNT
    QStringList lines;          // "name quantity" of the lines not cancelled
};

// The open tables of the local database (the floors of the map only, not the
// lines set aside for a part payment), in floor and table order. Throws
// std::runtime_error on a database failure.
QVector<TOpenTable> ReadOpenTables(TDM& dm);

// "1번 26,000원, 2번 18,500원" with at most `shown` tables, then "외 N개".
QString OpenTablesText(const QVector<TOpenTable>& tables, int shown = 6);

// Names the open tables and asks `question` (yes/no) about them. True when no
// table is open or the staff answer yes; false when they answer no or the
// tables cannot be read (the staff are told). `tables` receives the tables named.
bool ConfirmOpenTables(TDM& dm, const QString& question, QVector<TOpenTable>* tables = nullptr);

// One log line per table deleted with the day's close, with its lines.
void LogDeletedTables(const QVector<TOpenTable>& tables, const QString& who);
