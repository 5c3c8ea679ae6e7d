#pragma once
// The libpq connection under a Qt PostgreSQL connection: Qt's driver hands it
// out as "pg_conn*" (PGconn's struct). Null for another driver or none.
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

inline PGconn* PostgresHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}
