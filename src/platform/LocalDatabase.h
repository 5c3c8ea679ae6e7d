#pragma once
// Opens the connection of the local database or of the head-office stand-in:
// SQLite (a file) when no server is named, else PostgreSQL.
#include <QSqlDatabase>
#include <QString>

#include <memory>

struct TDbSettings {
    // Empty, or a path (it holds a '/'): SQLite, the file databaseName + ".db"
    // in sqliteFolder (host empty), in the folder host, or host itself when it
    // ends in ".db". Else the PostgreSQL server's name or address.
    QString host;
    QString databaseName;
    QString user;
    QString password;
    int port = 5432;
};

enum class DbAccess { ReadWrite, ReadOnly };

// True when the settings name an SQLite file rather than a server.
bool IsSqlite(const TDbSettings& settings);

// Opens (or reopens) the connection named connectionName; the connection
// belongs to the calling thread. SQLite: the file is created when missing
// (read-write only), runs in WAL mode with a busy time-out of several seconds
// and enforces foreign keys. PostgreSQL: host, port, database, user and
// password from the settings. ReadOnly: SQLite opens the file read-only,
// PostgreSQL makes every transaction of the session read-only.
// Throws std::runtime_error with the driver's message on failure (the
// connection is then removed again).
QSqlDatabase OpenDatabase(const TDbSettings& settings, const QString& connectionName,
                          const QString& sqliteFolder, DbAccess access = DbAccess::ReadWrite);

// Closes and removes a connection of the calling thread; nothing when there is none.
// What was kept with the connection (KeepWithConnection) ends first.
void CloseDatabase(const QString& connectionName);

// Keeps kept (statements prepared on the connection) until CloseDatabase
// closes the connection named connectionName; one thing per tag, a later one
// replacing the earlier.
void KeepWithConnection(const QString& connectionName, const void* tag, std::shared_ptr<void> kept);

// Closes the calling thread's connection named name however the scope is left.
struct ConnectionScope {
    QString name;
    ~ConnectionScope() { CloseDatabase(name); }
};
