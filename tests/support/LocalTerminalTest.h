#pragma once
// A whole terminal on the test's database engine: the ChannelTestHome
// terminal (DM, demo identity 9999/9999/99, log, fake clock, the head-office
// stand-in on request) whose local database is the test's database, opened by
// DM->LDB_Open, with every local table made by TDMU::UpdateLocalTable and the
// local twins of the head-office procedures installed.
//
//   class MyTest : public LocalTerminalTest {};
//   TEST_P(MyTest, Works) { DM->LocalProc(...); Home().StartHeadOffice(); ... }
//   KV_DATABASE_TEST_SUITE(MyTest);
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/uKV_DataModuleU.h"
#include "shell/ChannelTestHome.h"
#include "support/LocalProcedures.h"
#include "support/TestDatabase.h"

#include <QFile>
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
        const TDbSettings& s = Db().Settings();
        gConfig.CnLocalDBName = s.databaseName;
        if (IsPostgres()) {
            gConfig.CnLocalIP = s.host + ',' + QString::number(s.port);
            gConfig.CnLocalID = s.user;
            gConfig.CnLocalPW = s.password;
        } else {
            gsHomeDir = Db().SqliteFolder();
            gConfig.CnLocalIP = QStringLiteral("127.0.0.1");
        }
        ASSERT_TRUE(DM->LDB_Open(true)) << home_->Log().toStdString();
        TDMU dmu([] { return DM->LocalConnection(); }, [] { return true; });
        gConfig.CnLocalVer = 0;
        ASSERT_TRUE(dmu.UpdateLocalTable()) << home_->Log().toStdString();
        InstallSiteProcedures(DM->LocalConnection());
        QFile::remove(gsLogFile);   // the schema steps' lines are not the test's
    }

    void TearDown() override
    {
        home_.reset();   // closes the local connection before the database goes
        DatabaseTest::TearDown();
    }

    ChannelTestHome& Home() { return *home_; }

    // Runs a statement of the test's own on the local database.
    void LocalExec(const QString& sql)
    {
        QSqlQuery q(DM->LocalConnection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    // The first column of the first row of a query on the local database.
    QVariant LocalScalar(const QString& sql)
    {
        QSqlQuery q(DM->LocalConnection());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }

private:
    std::unique_ptr<ChannelTestHome> home_;
};
