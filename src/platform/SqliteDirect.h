#pragma once
// SQLite under a Qt connection, for the readers and writers that bypass the
// driver's per-value bookkeeping on big tables: the handle, a cell read as
// the driver reads it and a value bound as the driver binds it.
#include <QSqlDatabase>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// Null for another engine.
sqlite3* SqliteHandle(const QSqlDatabase& db);

// As QSqlQuery::value gives it: whole numbers as qint64, reals as double,
// text as QString, a blob as QByteArray, NULL as a null QString.
QVariant SqliteCell(sqlite3_stmt* statement, int column);

// Binds as QSqlQuery binds on SQLite: text, whole numbers, reals, times as
// ISO text with milliseconds; a null text or an invalid time as NULL. A text
// or byte array is bound in place and must outlive the statement's run.
// Returns SQLite's result code.
int SqliteBind(sqlite3_stmt* statement, int place, const QVariant& value);
