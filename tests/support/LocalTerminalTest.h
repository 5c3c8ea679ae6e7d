#pragma once
// A whole terminal on the test's database engine: the ChannelTestHome
// terminal (DM, demo identity 9999/9999/99, log, fake clock, the head-office
// stand-in on request) whose local database is the test's database, opened by
// DM->LDB_Open, with every local table made by TDMU::UpdateLocalTable, the
// local twins of the head-office procedures installed and the in-memory
// tables open. StartOnline() adds the stand-in and opens the channel to it.
// The tables and procedures are made once per test program and engine; each
// test gets a fresh copy of that database.
//
//   class MyTest : public LocalTerminalTest {};
//   TEST_P(MyTest, Works) { DM->LocalProc(...); Home().StartHeadOffice(); ... }
//   KV_DATABASE_TEST_SUITE(MyTest);
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/RowSet.h"
#include "shell/ChannelTestHome.h"
#include "support/LocalProcedures.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>
#include <string>

class LocalTerminalTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        home_ = std::make_unique<ChannelTestHome>();
        PointAt(Db());
        ASSERT_TRUE(DM->LDB_Open(true)) << home_->Log().toStdString();
        // The prepared copy holds every local table and procedure already.
        gConfig.CnLocalVer = kLocalSchemaVersion;
        ASSERT_TRUE(DM->OpenVTables());
        QFile::remove(gsLogFile);   // the schema steps' lines are not the test's
    }

    // The local database every test starts from, made once per test program
    // and engine: every local table made by TDMU::UpdateLocalTable and the
    // local twins of the head-office procedures installed.
    const TestDatabase* Prepared(const std::string& engine) override
    {
        static std::map<std::string, const TestDatabase*> prepared;
        if (const auto it = prepared.find(engine); it != prepared.end())
            return it->second;
        auto db = std::make_unique<TestDatabase>(engine);
        if (!db->Available())
            return prepared[engine] = nullptr;
        {
            ChannelTestHome home;   // puts every global back when it goes
            PointAt(*db);
            PrepareLocalDatabase(home);
            if (HasFatalFailure())
                return nullptr;
        }
        return prepared[engine] = TestDatabase::Keep(std::move(db));
    }

    void TearDown() override
    {
        home_.reset();   // closes the local connection before the database goes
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

    // Runs a statement of the test's own on the local database, with values
    // bound in order; the test fails when it is refused.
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
    // Points the local database settings of the terminal at db.
    static void PointAt(const TestDatabase& db)
    {
        const TDbSettings& s = db.Settings();
        gConfig.CnLocalDBName = s.databaseName;
        if (db.IsPostgres()) {
            gConfig.CnLocalIP = s.host + ',' + QString::number(s.port);
            gConfig.CnLocalID = s.user;
            gConfig.CnLocalPW = s.password;
        } else {
            gsHomeDir = db.SqliteFolder();
            gConfig.CnLocalIP = QStringLiteral("127.0.0.1");
        }
    }

    // As a first start makes it: opened before its tables exist, then upgraded.
    static void PrepareLocalDatabase(ChannelTestHome& home)
    {
        ASSERT_TRUE(DM->LDB_Open(false)) << home.Log().toStdString();
        TDMU dmu([] { return DM->LocalConnection(); }, [] { return true; });
        gConfig.CnLocalVer = 0;
        ASSERT_TRUE(dmu.UpdateLocalTable()) << home.Log().toStdString();
        InstallSiteProcedures(DM->LocalConnection());
    }

    std::unique_ptr<ChannelTestHome> home_;
};
