#pragma once
// Free queries on PostgreSQL. The reader role may read nothing but the views
// of FreeQueryTables.h in the schema kv_free; each view shows the rows of the
// company and store recorded for the reading session (by its backend's
// process id, which a session cannot choose) in HO_FREE_SESSION, a table only
// the owner can write. The views are security barriers, so a function in a
// query's condition never sees rows of other shops.
#include "TerminalAuth.h"

#include <QSqlDatabase>
#include <QString>

// Makes (or makes again) the table, the schema and its views, and lets
// readerRole read the views. owner: the owner's connection. Throws
// std::runtime_error.
void InstallFreeQueryViews(QSqlDatabase& owner, const QString& readerRole);
// Throws std::runtime_error when the connection's role is a superuser.
void RefuseSuperuser(QSqlDatabase& db, const QString& what);
// Throws std::runtime_error unless the reader's role is another than the
// owner's, no superuser, no member of the owner and cannot read the key table.
void CheckReaderRole(QSqlDatabase& owner, QSqlDatabase& reader);
// The backend process id of a connection.
int BackendPid(QSqlDatabase& db);
// Records whose rows the session of readerPid sees; on the owner's connection,
// committed at once. Throws std::runtime_error.
void RecordFreeSession(QSqlDatabase& owner, int readerPid, const TerminalId& who);
// The statements that begin each free query's transaction on the reader's
// connection: read-only, the time limit, the views first in the search path.
QStringList FreeQueryTransaction(int timeLimitMs);
// The statements that end it and leave the session as it was before: the
// session-level advisory locks and prepared statements (a failed query's,
// whose DEALLOCATE failed in the aborted transaction) outlive a ROLLBACK.
// Not DISCARD ALL: it would reset the settings the driver made at connecting.
QStringList FreeQueryEnd();
