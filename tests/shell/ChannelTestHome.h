#pragma once
// A terminal for tests of the connections, the procedure calls and the online
// check: a temporary home folder with a daily log, a data module as DM, the
// demo terminal's identity, a fake clock, an echo that never leaves the
// machine, and on request the head-office stand-in on a free loopback port.
// Every global it touches is put back when it goes.
#include "HeadOfficeServer.h"
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/LocalDatabase.h"
#include "platform/SystemClock.h"
#include "shell/Connections.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "shell/ThreadTime.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class FakeClock : public SystemClock {
public:
    QDateTime now() const override { return time; }
    bool set(const QDateTime& t) override
    {
        sets << t;
        if (refuse)
            return false;
        time = t;
        return true;
    }
    QDateTime time{QDate(2013, 5, 2), QTime(10, 20, 30, 456)};
    QList<QDateTime> sets;
    bool refuse = false;
};

inline const QString kTestTerminalKey = QStringLiteral("c0ffee00c0ffee00c0ffee00c0ffee00-test-key");
inline const QString kTestLocalPassword = QStringLiteral("Local-Pw-7b3e9d");

class ChannelTestHome {
public:
    ChannelTestHome()
        : savedHome_(gsHomeDir), savedLog_(gsLogFile), savedConfig_(gConfig), savedInstall_(gInstall), savedDM_(DM)
    {
        QDir(home_.path()).mkpath(QStringLiteral("log"));
        gsHomeDir = home_.path() + '/';
        gsLogFile = gsHomeDir + QStringLiteral("log/test.log");
        gConfig = TMyConfig{};
        gConfig.CompanyCode = QStringLiteral("9999");
        gConfig.StoreCode = QStringLiteral("9999");
        gConfig.PosID = QStringLiteral("99");
        gConfig.CnServerIP = QStringLiteral("127.0.0.1");
        gConfig.CnServerPort = ClosedPort();
        gConfig.CnTerminalKey = kTestTerminalKey;
        gConfig.CnLocalIP = QStringLiteral("127.0.0.1");
        gConfig.CnLocalDBName = QStringLiteral("KVLB");
        gConfig.CnLocalID = QStringLiteral("sa");
        gConfig.CnLocalPW = kTestLocalPassword;
        gInstall.CheckHost = QStringLiteral("check.invalid");   // only the fake echo ever sees it
        InstallPing([this](const QString& host, int timeoutMs, int payloadBytes) {
            echoes << Echo{host, timeoutMs, payloadBytes};
            return echoResult;
        });
        InstallClock(&clock);
        dm = std::make_unique<TDM>();
        DM = dm.get();
    }

    ~ChannelTestHome()
    {
        StopThreadTime();
        gShowOnlineState = nullptr;
        headOffice.reset();
        dm.reset();
        CloseDatabase(QLatin1String(kLocalConnectionName));
        CloseDatabase(QStringLiteral("channel-test-headoffice"));
        InstallPing(nullptr);
        InstallClock(nullptr);
        DM = savedDM_;
        gInstall = savedInstall_;
        gConfig = savedConfig_;
        gsLogFile = savedLog_;
        gsHomeDir = savedHome_;
    }
    ChannelTestHome(const ChannelTestHome&) = delete;
    ChannelTestHome& operator=(const ChannelTestHome&) = delete;

    QString Home() const { return gsHomeDir; }

    QString Log() const
    {
        QFile file(gsLogFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A loopback port nobody listens on.
    static QString ClosedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString port = QString::number(probe.serverPort());
        probe.close();
        return port;
    }

    // The stand-in with the repository's schema (the demo terminal in F0000)
    // and the demo terminal's key; the settings point at it. siteFolder: the
    // update site (default: an empty one); signingKeyFile: its signing key.
    void StartHeadOffice(const QString& siteFolder = {}, const QString& signingKeyFile = {})
    {
        QDir(headOfficeFiles_.path()).mkpath(QStringLiteral("site"));
        QFile key(headOfficeFiles_.filePath(QStringLiteral("terminal.key")));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(kTestTerminalKey.toUtf8());
        key.close();

        HeadOfficeOptions o;
        o.database.databaseName = QStringLiteral("headoffice");
        o.sqliteFolder = headOfficeFiles_.path() + '/';
        o.proceduresFolder = SourcePath("/headoffice/procedures");
        o.schemaFolder = SourcePath("/headoffice/schema");
        o.siteFolder = siteFolder.isEmpty() ? headOfficeFiles_.filePath(QStringLiteral("site")) : siteFolder;
        o.signingKeyFile = signingKeyFile;
        o.secretFile = headOfficeFiles_.filePath(QStringLiteral("server.secret"));
        o.demoTerminalKeyFile = key.fileName();
        o.workerThreads = 2;
        headOffice = std::make_unique<HeadOfficeServer>(o);
        ASSERT_NO_THROW(headOffice->Start());
        gConfig.CnServerPort = QString::number(headOffice->Port());
    }

    // Runs one statement on the stand-in's database, beside the server.
    void OnHeadOffice(const QString& sql)
    {
        TDbSettings s;
        s.databaseName = QStringLiteral("headoffice");
        QSqlDatabase db = OpenDatabase(s, QStringLiteral("channel-test-headoffice"), headOfficeFiles_.path() + '/');
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    }

    struct Echo {
        QString host;
        int timeoutMs;
        int payloadBytes;
    };
    QList<Echo> echoes;
    TPingResult echoResult = TPingResult::Reply;
    FakeClock clock;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<HeadOfficeServer> headOffice;

private:
    QTemporaryDir home_;
    QTemporaryDir headOfficeFiles_;
    QString savedHome_;
    QString savedLog_;
    TMyConfig savedConfig_;
    TInstallSettings savedInstall_;
    TDM* savedDM_;
};
