#pragma once
// A whole terminal for the business-day tests, on each engine: the test home
// of ChannelTestHome (log, DM, demo identity 9999/9999/99, fake clock), DM's
// local database on the test's engine with the local schema and the local
// twins installed, and the head-office stand-in on a second database of the
// same engine with the repository's schema and procedures, online.
//
//   class MyTest : public BusinessDayTest {};
//   TEST_P(MyTest, Works) { UsePath(TPath::Local); ... }
//   KV_DATABASE_TEST_SUITE(MyTest);
#include "localdb/uKV_DataModuleU.h"
#include "shell/ChannelTestHome.h"
#include "support/LocalProcedures.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

enum class TPath { HeadOffice, Local };

inline const char* PathName(TPath path)
{
    return path == TPath::HeadOffice ? "head office" : "local";
}

class BusinessDayTest : public DatabaseTest {
protected:
    // The business date of the tests; the fake clock stands on it at 10:20:30.456.
    static QDate Day() { return QDate(2013, 5, 2); }
    static QString DayText() { return QStringLiteral("20130502"); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        home_ = std::make_unique<ChannelTestHome>();
        gConfig.StartDate = QDateTime(Day(), QTime(9, 0));
        gConfig.CnUserID = QStringLiteral("KIM01");
        if (IsPostgres()) {
            const TDbSettings& s = Db().Settings();
            gConfig.CnLocalIP = s.host + u',' + QString::number(s.port);
            gConfig.CnLocalDBName = s.databaseName;
            gConfig.CnLocalID = s.user;
            gConfig.CnLocalPW = s.password;
        }
        ASSERT_TRUE(DM->LDB_Open(false)) << Home().Log().toStdString();
        gConfig.CnLocalVer = 0;
        TDMU dmu([] { return DM->LocalConnection(); }, [] { return true; });
        ASSERT_TRUE(dmu.UpdateLocalTable()) << Home().Log().toStdString();
        InstallSiteProcedures(DM->LocalConnection());
        StartHeadOffice();
        ClearLog();
    }

    void TearDown() override
    {
        server_.reset();
        headConnection_ = QSqlDatabase();
        home_.reset();
        headDb_.reset();
        DatabaseTest::TearDown();
    }

    ChannelTestHome& Home() { return *home_; }

    // The head office when online and localyn is not "1", else the local
    // database: the rule of every business-day operation.
    static void UsePath(TPath path)
    {
        gConfig.CnChkSerIn = true;
        gConfig.localyn = path == TPath::HeadOffice ? QStringLiteral("0") : QStringLiteral("1");
    }

    QSqlDatabase HeadDb() { return headConnection_; }
    static QSqlDatabase LocalDb() { return DM->LocalConnection(); }
    QSqlDatabase PathDb(TPath path) { return path == TPath::HeadOffice ? HeadDb() : LocalDb(); }

    // The stand-in stops answering: its calls fail as an unreachable head office's do.
    void StopHeadOffice() { server_.reset(); }

    static void Exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db);
        bool ok = values.isEmpty() ? q.exec(sql) : q.prepare(sql);   // PostgreSQL prepares no DDL
        if (ok && !values.isEmpty()) {
            for (const QVariant& v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    static QVariant Scalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }

    // A time as the procedure runner writes one: milliseconds only when there are some.
    static QString StampText(const QDateTime& t)
    {
        return t.toString(t.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }

    // One F4600 row of a terminal of the demo store.
    static void AddSession(QSqlDatabase db, const QString& date, int seq, const QString& kind,
                           const QDateTime& written = {}, const QString& terminal = QStringLiteral("99"))
    {
        Exec(db,
             QStringLiteral("INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLYEAR, PLMONTH, PLMAGU, PLLADT) "
                            "VALUES ('9999', '9999', ?, ?, ?, ?, ?, ?, ?)"),
             {terminal, date, seq, date.left(4), date.left(6), kind,
              written.isValid() ? QVariant(StampText(written)) : QVariant()});
    }

    // One sale header of a terminal of the demo store, written at `written`.
    static void AddSale(QSqlDatabase db, int number, const QDateTime& written,
                        const QString& terminal = QStringLiteral("99"))
    {
        Exec(db,
             QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHLADT) "
                            "VALUES ('9999', '9999', ?, ?, ?, ?)"),
             {terminal, written.toString(QStringLiteral("yyyyMMdd")), number,
              StampText(written)});
    }

    // The log's texts since the last ClearLog, without their time stamps.
    QStringList LogLines()
    {
        QStringList lines;
        for (const QString& line : Home().Log().split(u'\n', Qt::SkipEmptyParts))
            lines << line.section(QStringLiteral("]  "), 1);
        return lines;
    }
    static void ClearLog() { QFile::remove(gsLogFile); }

private:
    void StartHeadOffice()
    {
        ASSERT_TRUE(files_.isValid());
        QDir(files_.path()).mkpath(QStringLiteral("site"));
        QFile key(files_.filePath(QStringLiteral("terminal.key")));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(kTestTerminalKey.toUtf8());
        key.close();

        headDb_ = std::make_unique<TestDatabase>(GetParam());
        HeadOfficeOptions o;
        o.database = headDb_->Settings();
        o.sqliteFolder = headDb_->SqliteFolder();
        o.proceduresFolder = SourcePath("/headoffice/procedures");
        o.schemaFolder = SourcePath("/headoffice/schema");
        o.siteFolder = files_.filePath(QStringLiteral("site"));
        o.secretFile = files_.filePath(QStringLiteral("server.secret"));
        o.demoTerminalKeyFile = key.fileName();
        o.workerThreads = 2;
        server_ = std::make_unique<HeadOfficeServer>(o);
        ASSERT_NO_THROW(server_->Start());
        headConnection_ = headDb_->Open();
        gConfig.CnServerPort = QString::number(server_->Port());
        ASSERT_TRUE(DM->SDB_Open());
        UsePath(TPath::HeadOffice);
    }

    std::unique_ptr<ChannelTestHome> home_;
    QTemporaryDir files_;
    std::unique_ptr<TestDatabase> headDb_;
    QSqlDatabase headConnection_;
    std::unique_ptr<HeadOfficeServer> server_;
};
