#include "platform/LocalDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

// What KeepWithConnection keeps, by connection name and tag. Never destroyed:
// at the program's end the Qt Sql objects it holds may be gone before it.
std::mutex keptLock;

std::map<QString, std::map<const void*, std::shared_ptr<void>>>& keptWithConnections()
{
    static auto* kept = new std::map<QString, std::map<const void*, std::shared_ptr<void>>>;
    return *kept;
}

// A writer waits this long for another connection's write to end.
constexpr int BusyTimeoutMs = 10000;

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString sqliteFile(const TDbSettings& settings, const QString& sqliteFolder)
{
    const QString host = settings.host.trimmed();
    if (host.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        return host;
    const QString name = settings.databaseName.trimmed();
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        fail(QStringLiteral("invalid database name '%1'").arg(settings.databaseName));
    return QDir(host.isEmpty() ? sqliteFolder : host).filePath(name + QStringLiteral(".db"));
}

void configure(QSqlDatabase& db, const TDbSettings& settings, const QString& sqliteFolder, DbAccess access)
{
    const bool readOnly = access == DbAccess::ReadOnly;
    if (IsSqlite(settings)) {
        const QString file = sqliteFile(settings, sqliteFolder);
        if (!readOnly && !QDir().mkpath(QFileInfo(file).absolutePath()))
            fail(QStringLiteral("cannot create the folder of %1").arg(file));
        db.setDatabaseName(file);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        return;
    }
    db.setHostName(settings.host.trimmed());
    db.setPort(settings.port);
    db.setDatabaseName(settings.databaseName);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    QString options = QStringLiteral("connect_timeout=10");
    if (readOnly)
        options += QStringLiteral(";options='-c default_transaction_read_only=on'");
    db.setConnectOptions(options);
}

// Settings of an open SQLite connection; a read-only one keeps the file's
// journal mode (WAL is a property of the file, set by its writers).
void prepareSqlite(QSqlDatabase& db, DbAccess access)
{
    QStringList pragmas{QStringLiteral("PRAGMA foreign_keys = ON")};
    if (access == DbAccess::ReadWrite)
        pragmas.prepend(QStringLiteral("PRAGMA journal_mode = WAL"));
    for (const QString& pragma : pragmas) {
        QSqlQuery q(db);
        if (!q.exec(pragma))
            fail(QStringLiteral("%1: %2").arg(pragma, q.lastError().text()));
    }
    // The file and its WAL files are the owner's alone (SQLite gives later
    // WAL files the database file's mode).
    if (access == DbAccess::ReadWrite)
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFile::exists(db.databaseName() + suffix))
                QFile::setPermissions(db.databaseName() + suffix, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

bool IsSqlite(const TDbSettings& settings)
{
    const QString host = settings.host.trimmed();
    return host.isEmpty() || host.contains(u'/') || host.contains(u'\\');
}

QSqlDatabase OpenDatabase(const TDbSettings& settings, const QString& connectionName,
                          const QString& sqliteFolder, DbAccess access)
{
    CloseDatabase(connectionName);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(IsSqlite(settings) ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                                    connectionName);
        try {
            if (!db.isValid())
                fail(db.lastError().text());
            configure(db, settings, sqliteFolder, access);
            if (!db.open())
                fail(db.lastError().text().trimmed());
            if (IsSqlite(settings))
                prepareSqlite(db, access);
            return db;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    fail(error);
}

void KeepWithConnection(const QString& connectionName, const void* tag, std::shared_ptr<void> kept)
{
    std::shared_ptr<void> replaced;   // ends outside the lock
    const std::lock_guard lock(keptLock);
    std::shared_ptr<void>& slot = keptWithConnections()[connectionName][tag];
    replaced = std::exchange(slot, std::move(kept));
}

void CloseDatabase(const QString& connectionName)
{
    {
        std::map<const void*, std::shared_ptr<void>> kept;   // ends outside the lock, before the close
        {
            const std::lock_guard lock(keptLock);
            if (const auto it = keptWithConnections().find(connectionName); it != keptWithConnections().end()) {
                kept = std::move(it->second);
                keptWithConnections().erase(it);
            }
        }
    }
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}
