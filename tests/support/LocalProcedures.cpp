/*
 * Reads each .sql script of the source tree's query folder and stores its text as a row of
 * KV_PROCEDURE, so that tests find the procedures in the local database under their normalised
 * names.
 */
#include "support/LocalProcedures.h"

#include "localdb/ProcedureCalls.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

void InstallSiteProcedures(QSqlDatabase db)
{
    ASSERT_NO_THROW(CreateProcedureTable(db));
    const QDir folder(SourcePath("/headoffice/site/query"));
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
        const QString name = ProcedureRunner::NormaliseName(info.completeBaseName());
        QSqlQuery q(db);
        // With the delete first, a second install replaces the row instead of adding another one
        // for the same name.
        q.prepare(QStringLiteral("DELETE FROM KV_PROCEDURE WHERE UPPER(PROC_NAME) = ?"));
        q.addBindValue(name);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        q.prepare(QStringLiteral("INSERT INTO KV_PROCEDURE (PROC_NAME, PROC_TEXT) VALUES (?, ?)"));
        q.addBindValue(name);
        q.addBindValue(QString::fromUtf8(file.readAll()));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}
