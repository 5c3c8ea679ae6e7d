#pragma once
// What a shop keeps, read back by a journey: the rows of a query on an SQLite
// file (the till's local database or the stand-in's), opened read-only beside
// the program that writes it, or on an open connection (the stand-in's
// PostgreSQL database); and data of a journey's own written there.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Each row maps its upper-case column names to their values.
using TRows = QList<QVariantMap>;

// The rows of sql on an open connection of the calling thread; fails the
// running test (and returns no rows) when the statement is refused.
TRows RunRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// Fails the running test (and returns no rows) when the query is refused.
TRows ReadRows(const QString& databaseFile, const QString& sql, const QVariantList& values = {});
// Writes a journey's own data beside the program; fails the running test
// when the statement is refused.
void WriteRows(const QString& databaseFile, const QString& sql, const QVariantList& values = {});
