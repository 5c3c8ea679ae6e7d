#pragma once
// The SQLite connection under a Qt connection, for the local readers and
// writers that bypass the driver's per-value bookkeeping; null for another engine.
#include <QSqlDatabase>

struct sqlite3;

sqlite3* SqliteHandle(const QSqlDatabase& db);
