#pragma once
// A whole terminal on each engine for tests of the master-data load, the
// local copies and the sale-record services: ChannelTestHome (home, log, DM,
// demo identity 9999/9999/99, fake clock) with DM's local connection open on
// the test's engine (the SQLite file of the home, or the test's PostgreSQL
// database), the local schema made, the local procedures installed and the
// in-memory tables open. StartOnline() adds the head-office stand-in and
// opens the channel to it.
#include "localdb/uKV_DataModuleU.h"
#include "platform/RowSet.h"
#include "shell/ChannelTestHome.h"
#include "support/LocalProcedures.h"
#include "support/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

class LocalTerminalTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        home_ = std::make_unique<ChannelTestHome>();
        if (IsPostgres()) {
            const TDbSettings& s = Db().Settings();
            gConfig.CnLocalIP = s.host + ',' + QString::number(s.port);
            gConfig.CnLocalDBName = s.databaseName;
            gConfig.CnLocalID = s.user;
            gConfig.CnLocalPW = s.password;
        }
        ASSERT_TRUE(DM->LDB_Open(true)) << home_->Log().toStdString();
        gConfig.CnLocalVer = 0;
        TDMU dmu([] { return DM->LocalConnection(); }, [] { return true; });
        ASSERT_TRUE(dmu.UpdateLocalTable()) << home_->Log().toStdString();
        InstallSiteProcedures(DM->LocalConnection());
        ASSERT_TRUE(DM->OpenVTables());
        QFile::remove(gsLogFile);
    }

    void TearDown() override
    {
        home_.reset();
        DatabaseTest::TearDown();
    }

    ChannelTestHome& Home() { return *home_; }

    // The stand-in with the repository's schema, the terminal online and its
    // channel open.
    void StartOnline()
    {
        home_->StartHeadOffice();
        ASSERT_TRUE(DM->SDB_Open()) << home_->Log().toStdString();
        gConfig.CnChkSerIn = true;
    }

    // Runs a statement on the local database; the test fails when it is refused.
    void Local(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DM->LocalConnection());
        // PostgreSQL prepares no schema statement: those run as they stand.
        if (values.isEmpty()) {
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return;
        }
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // The rows of a local query, read as the program reads them.
    TRowSet LocalRows(const QString& sql, const TProcParams& params = {})
    {
        try {
            return DM->LocalQuery(sql, params);
        } catch (const std::exception& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.what();
            return {};
        }
    }

    int LocalCount(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        const TRowSet rows = LocalRows(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(table, where));
        return rows.IsEmpty() ? -1 : rows.FieldByName(QStringLiteral("N")).AsInteger();
    }

    // The log lines so far, without their time stamps.
    QStringList LogLines() const
    {
        QStringList lines;
        for (const QString& line : home_->Log().split(u'\n', Qt::SkipEmptyParts))
            lines << line.section(QStringLiteral("]  "), 1);
        return lines;
    }

private:
    std::unique_ptr<ChannelTestHome> home_;
};
