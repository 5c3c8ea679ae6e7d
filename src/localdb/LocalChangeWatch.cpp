#include "localdb/LocalChangeWatch.h"

#include "platform/SqliteDirect.h"

#include <QSqlQuery>

#include <sqlite3.h>

TLocalChangeWatch::TLocalChangeWatch(QSqlDatabase db) : db_(std::move(db)), first_(now()) {}

TLocalChangeWatch::Mark TLocalChangeWatch::now() const
{
    sqlite3* handle = SqliteHandle(db_);
    if (!handle)
        return {};
    // The pragma reads the database's state afresh: a commit of another
    // connection shows even when this one has read nothing since.
    QSqlQuery version(db_);
    if (!version.exec(QStringLiteral("PRAGMA data_version")) || !version.next())
        return {};
    return {sqlite3_total_changes64(handle), version.value(0).toLongLong()};
}

bool TLocalChangeWatch::Unwritten() const
{
    const Mark last = now();
    return first_.ownChanges >= 0 && last.ownChanges == first_.ownChanges && last.dataVersion == first_.dataVersion;
}
