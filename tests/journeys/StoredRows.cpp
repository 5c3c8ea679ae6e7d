#include "StoredRows.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

TRows Run(const QString& databaseFile, bool readOnly, const QString& sql, const QVariantList& values)
{
    TRows rows;
    const QString name = QStringLiteral("journey-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            ADD_FAILURE() << databaseFile.toStdString() << ": " << db.lastError().text().toStdString();
        else
            rows = RunRows(db, sql, values);
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

}  // namespace

TRows RunRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    TRows rows;
    QSqlQuery q(db);
    const bool prepared = q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!prepared || !q.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return rows;
    }
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i).toUpper(), r.value(i));
        rows << row;
    }
    return rows;
}

TRows ReadRows(const QString& databaseFile, const QString& sql, const QVariantList& values)
{
    return Run(databaseFile, true, sql, values);
}

void WriteRows(const QString& databaseFile, const QString& sql, const QVariantList& values)
{
    Run(databaseFile, false, sql, values);
}
