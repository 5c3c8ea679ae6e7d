/*
 * Brings a database up to the scripts of a folder: it reads the names recorded in HO_SCHEMA,
 * applies the scripts whose names are missing there, and records each one as it goes. The
 * settlement marks are installed at each successful run, even when no script was new.
 */
#include "HeadOfficeSchema.h"

#include "SettleDays.h"
#include "platform/ProcedureRunner.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& what, const QString& detail)
{
    throw std::runtime_error((what + QStringLiteral(": ") + detail).toStdString());
}

QSet<QString> AppliedNames(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // Created on demand, so a new database reads as one with nothing applied.
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS HO_SCHEMA (SHNAME VARCHAR(100) NOT NULL PRIMARY KEY)")))
        Fail(QStringLiteral("cannot create HO_SCHEMA"), q.lastError().text());
    if (!q.exec(QStringLiteral("SELECT SHNAME FROM HO_SCHEMA")))
        Fail(QStringLiteral("cannot read HO_SCHEMA"), q.lastError().text());
    QSet<QString> names;
    while (q.next())
        names.insert(q.value(0).toString());
    return names;
}

QString ReadScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read"), path);
    return QString::fromUtf8(file.readAll());
}

void Apply(QSqlDatabase& db, const QString& name, const QString& script)
{
    if (!db.transaction())
        Fail(QStringLiteral("cannot begin applying ") + name, db.lastError().text());
    try {
        RunStatements(db, script, {}, name);
        RunStatements(db, QStringLiteral("INSERT INTO HO_SCHEMA (SHNAME) VALUES (:SHNAME)"),
                      {Param(QStringLiteral("SHNAME"), name)}, name);
    } catch (...) {
        // Undone before the error goes on, so the connection is not left inside the failed
        // script's transaction.
        db.rollback();
        throw;
    }
    if (!db.commit())
        Fail(QStringLiteral("cannot commit ") + name, db.lastError().text());
}

}  // namespace

QStringList ApplySchema(QSqlDatabase& db, const QString& schemaFolder)
{
    const QDir dir(schemaFolder);
    if (!dir.exists())
        Fail(QStringLiteral("no schema folder"), schemaFolder);
    const QSet<QString> applied = AppliedNames(db);
    QStringList done;
    // Names sort as text, so the numbers need their leading zeros: 0009 comes before 0010, but 10
    // would come before 9.
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        // Cuts the four characters of ".sql": 0001_base.sql is recorded as 0001_base.
        const QString name = file.chopped(4);
        if (applied.contains(name))
            continue;
        Apply(db, name, ReadScript(dir.filePath(file)));
        done << name;
    }
    InstallSettleDayMarks(db);
    return done;
}
