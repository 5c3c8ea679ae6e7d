// Whole starts of the program, each on a home folder of its own: the real
// start-up steps, data modules and windows, with the head-office stand-in on a
// loopback port (its demo data, the repository's update site, signed). A wrong
// address or port is a loopback one where nothing listens. The echo of the
// online check and the clock are the test's own; the receipt printer's port is
// a pseudo-terminal.
#include "shell/ChannelTestHome.h"
#include "devices/SerialTestDevices.h"

#include "config/IniFile.h"
#include "config/InstallSettings.h"
#include "localdb/uKV_DataModuleU.h"
#include "platform/Cipher.h"
#include "platform/IniDocument.h"
#include "platform/Signature.h"
#include "staff/Login.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "devices/PrintSpool.h"
#include "shell/StartUp.h"
#include "updates/Updater.h"
#include "platform/uKV_Common.h"
#include "shell/ui/ProgramStartUp.h"
#include "shell/ui/u101_Splash.h"
#include "shell/ui/u201_Main.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kDll = BuildPath("/dll");
const QString kSite = SourcePath("/headoffice/site");

// What one start showed and did.
struct TStart {
    TStartUpResult result;
    bool online = false;
    QString log;                 // the day's log (every splash text is in it) after the start and its shut-down
    QStringList unanswered;      // windows and questions nobody expected
    QString storeName;           // gConfig.StoreName after the start
    int items = -1;              // items the sale screen has after Sales loaded them
    bool receiptThread = false;  // PreparePrints made the receipt printer's thread
    int kitchenThreads = 0;
};

class StartUpTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(receipt_.valid());
        QRandomGenerator* random = QRandomGenerator::global();
        QByteArray seed(32, '\0');
        for (char& b : seed)
            b = char(random->bounded(256));
        QFile key(keys_.filePath(QStringLiteral("signing.key")));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(seed.toBase64());
        key.close();
        signingKeyFile_ = key.fileName();
    }

    void StartHeadOffice()
    {
        t.StartHeadOffice(kSite, signingKeyFile_);
        port_ = gConfig.CnServerPort;
    }

    // A home folder with the libraries and an installation file that names
    // the head office at address:port.
    void MakeHome(const QString& address, const QString& port)
    {
        ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("dll")));
        for (const QString& f : QDir(kDll).entryList(QDir::Files))
            QFile::copy(kDll + '/' + f, home_.filePath(QStringLiteral("dll/") + f));
        QFile pub(signingKeyFile_ + QStringLiteral(".pub"));
        const QString publicKey = pub.open(QIODevice::ReadOnly) ? QString::fromLatin1(pub.readAll()).trimmed() : QString();
        QFile install(home_.filePath(QStringLiteral("install.ini")));
        ASSERT_TRUE(install.open(QIODevice::WriteOnly));
        install.write(QStringLiteral("[INSTALL]\nHeadOfficeAddress=%1\nHeadOfficePort=%2\nTerminalKey=%3\n"
                                     "UpdatePublicKey=%4\nCheckHost=check.invalid\n")
                          .arg(address, port, kTestTerminalKey, publicKey)
                          .toUtf8());
    }

    // One start: the start login passed by the demo manager; when the start
    // succeeds, the main menu shows, Sales loads the master data when asked,
    // `between` runs, and the menu closes (the shut-down).
    TStart Start(bool loadSale, const std::function<void()>& between = {})
    {
        gConfig = TMyConfig{};
        gInstall = TInstallSettings{};
        TStart s;
        ModalAnswers::Script script;
        ModalAnswers::Push("TF501_MainLogin", mrOk, [](QObject*) {
            TStaffLogin manager{QStringLiteral("00000100"), QStringLiteral("김매니저"), {}};
            manager.rights.fill(true);
            ApplyStaffLogin(manager, lmCashier);
        });
        {
            auto* splash = new TF101_Splash;
            ProgramStartUp steps(home_.path(), splash);
            InstallUpdaterWindow(nullptr);   // the update runs unseen
            s.result = RunStartUp(steps);
            delete splash;
            s.online = gConfig.CnChkSerIn;
            s.storeName = gConfig.StoreName;
            if (s.result.ok) {
                F201_Main->show();
                s.receiptThread = gReceiptThread != nullptr;
                for (TMyPrintThread* thread : gCookeryThread)
                    s.kitchenThreads += thread != nullptr;
                if (loadSale && DM->LoadSaleLists())
                    s.items = DM->vtb_ITM.RecordCount();
                if (between)
                    between();
                F201_Main->close();
            }
        }
        CloseDatabase(QLatin1String(kLocalConnectionName));
        s.unanswered = ModalAnswers::Missing();
        s.log = Log();
        return s;
    }

    QString Log() const
    {
        QString all;
        const QDir logs(home_.filePath(QStringLiteral("log")));
        for (const QString& f : logs.entryList({QStringLiteral("*.log")})) {
            QFile file(logs.filePath(f));
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    void ClearLog()
    {
        QDir(home_.filePath(QStringLiteral("log"))).removeRecursively();
    }

    // Lines that report a failure.
    static QStringList Failures(const QString& log)
    {
        QStringList failures;
        for (const QString& line : log.split(u'\n', Qt::SkipEmptyParts))
            if (line.contains(QLatin1String("Error")) || line.contains(QStringLiteral("에러"))
                || line.contains(QStringLiteral("실패")))
                failures << line;
        return failures;
    }

    // The ini file's head-office address and port, as the settings screen would save them.
    static void SaveServer(const QString& address, const QString& port)
    {
        gConfig.CnServerIP = address;
        gConfig.CnServerPort = port;
        ASSERT_TRUE(CM->SaveConnection());
    }

    // The ini file's head-office port written as it stands, past the check of SaveConnection.
    static void WriteServerPort(const QString& port)
    {
        TIniDocument ini = TIniDocument::Load(gIniFile);
        ini.SetValue(QStringLiteral("SYSTEM"), QStringLiteral("SPO"), Encrypt(SystemCipherKey(), port));
        ini.Save(gIniFile);
    }

    ChannelTestHome t;   // the echo, the clock, the stand-in; puts every global back
    Pty receipt_;
    PortAssignment com1_{QStringLiteral("COM1"), receipt_.slave()};
    QTemporaryDir keys_;
    QTemporaryDir home_;
    QString signingKeyFile_;
    QString port_;
};

// An empty home, online: the schema is made, the settings come from the head
// office, the update site's files are placed, and nothing fails.
TEST_F(StartUpTable, OnlineFirstStart)
{
    StartHeadOffice();
    MakeHome(QStringLiteral("127.0.0.1"), port_);
    const TStart s = Start(true);
    ASSERT_TRUE(s.result.ok) << s.log.toStdString();
    EXPECT_FALSE(s.result.bUpdate);
    EXPECT_TRUE(s.online);
    EXPECT_TRUE(s.unanswered.isEmpty()) << s.unanswered.join('\n').toStdString();
    EXPECT_FALSE(s.log.contains(QStringLiteral("인터넷연결이 안되 local 작업 으로 변환 합니다..")));
    for (const char* shown : {"운영 데이터베이스 연결중...", "프로그램 업데이트 확인중...", "로컬 테이블 업데이트중...",
                              "로컬 테이블 연결중...", "포인트사용창  생성중...", "로그인 정보 확인중...", "프로그램 실행중..."})
        EXPECT_TRUE(s.log.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_TRUE(s.log.contains(QStringLiteral("Local UpdateLT11 Ver : 0->1")));
    EXPECT_EQ(Failures(s.log), QStringList()) << s.log.toStdString();
    EXPECT_FALSE(s.storeName.isEmpty());
    EXPECT_GT(s.items, 0);
    EXPECT_TRUE(QFileInfo::exists(home_.filePath(QStringLiteral("TUpdater.exe"))));
    EXPECT_FALSE(QDir(home_.filePath(QStringLiteral("sql"))).entryList({QStringLiteral("*.sql")}).isEmpty());
}

// A home that has worked online before, started with the head office at a
// wrong address or port: offline, as without a network, on the local tables
// and settings, with the items the last online Sales copied.
TEST_F(StartUpTable, WrongAddressAndWrongPortStartOfflineOnTheLocalCopies)
{
    StartHeadOffice();
    MakeHome(QStringLiteral("127.0.0.1"), port_);
    const TStart first = Start(true, [this] { SaveServer(QStringLiteral("127.0.0.9"), port_); });
    ASSERT_TRUE(first.result.ok) << first.log.toStdString();
    ASSERT_GT(first.items, 0);

    const struct {
        const char* what;
        std::function<void()> before;
        const char* logged;
    } cases[] = {
        {"wrong address", [] {}, "TDM.GetSEVer_yn Error:"},
        // nothing listens on the named port now
        {"wrong port", [this] { t.headOffice.reset(); }, "TDM.GetSEVer_yn Error:"},
        // no channel can be made: as the ini file holds it, written by hand
        {"a port that is no port number", [] { WriteServerPort(QStringLiteral("99999")); },
         "TDM.SDB_Open Error:the head-office port is not a port number: 99999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        ClearLog();
        const qsizetype clockSets = t.clock.sets.size();
        const TStart s = Start(true, [this] { SaveServer(QStringLiteral("127.0.0.1"), port_); });
        ASSERT_TRUE(s.result.ok) << s.log.toStdString();
        EXPECT_FALSE(s.online);
        EXPECT_TRUE(s.log.contains(QStringLiteral("인터넷연결이 안되 local 작업 으로 변환 합니다..")));
        EXPECT_TRUE(s.log.contains(QString::fromUtf8(c.logged))) << s.log.toStdString();
        EXPECT_EQ(t.clock.sets.size(), clockSets);   // the clock is left alone
        EXPECT_FALSE(s.log.contains(QStringLiteral("TavroUpdater")));
        EXPECT_FALSE(s.log.contains(QStringLiteral("TDM.LDB_Open Error:")));
        EXPECT_TRUE(s.log.contains(QStringLiteral("프로그램 실행중...")));
        EXPECT_EQ(s.storeName, first.storeName);   // the local copy of the settings
        EXPECT_EQ(s.items, first.items);
        EXPECT_TRUE(s.unanswered.isEmpty()) << s.unanswered.join('\n').toStdString();
    }
}

// No network and nothing local yet: the start ends, and the log says why.
TEST_F(StartUpTable, OfflineFirstStartOnAnEmptyHomeEnds)
{
    MakeHome(QStringLiteral("127.0.0.1"), ChannelTestHome::ClosedPort());
    t.echoResult = TPingResult::Error;
    const TStart s = Start(false);
    EXPECT_FALSE(s.result.ok);
    EXPECT_FALSE(s.result.bUpdate);
    EXPECT_TRUE(s.log.contains(QStringLiteral("인터넷연결이 안되 local 작업 으로 변환 합니다..")));
    EXPECT_TRUE(s.log.contains(QStringLiteral("TDM.LDB_Open Error:the local table TBLMST is missing")))
        << s.log.toStdString();
    EXPECT_TRUE(s.log.contains(QStringLiteral("프로그램 시작에 실패했습니다.")));
    EXPECT_FALSE(s.log.contains(QStringLiteral("로그인 정보 확인중...")));   // no login nobody can pass
    EXPECT_FALSE(s.log.contains(QStringLiteral("메인 화면 생성중...")));
    EXPECT_TRUE(s.unanswered.isEmpty()) << s.unanswered.join('\n').toStdString();
}

// Local tables but no settings in any store: the defaults alone run the till;
// the kitchen printers they leave unset stop no device and get no thread.
TEST_F(StartUpTable, DefaultsOnly)
{
    MakeHome(QStringLiteral("127.0.0.1"), ChannelTestHome::ClosedPort());
    {
        TDbSettings local;
        local.databaseName = QStringLiteral("KVLB");
        QSqlDatabase db = OpenDatabase(local, QStringLiteral("start-up-table"), home_.path() + '/');
        TDMU dmu([db] { return db; }, [] { return true; });
        gConfig.CnLocalVer = 0;
        ASSERT_TRUE(dmu.UpdateLocalTable());
    }
    CloseDatabase(QStringLiteral("start-up-table"));
    ClearLog();
    t.echoResult = TPingResult::Error;
    const TStart s = Start(true);
    ASSERT_TRUE(s.result.ok) << s.log.toStdString();
    EXPECT_FALSE(s.online);
    EXPECT_TRUE(s.log.contains(QStringLiteral("인터넷연결이 안되 local 작업 으로 변환 합니다..")));
    EXPECT_TRUE(s.log.contains(QStringLiteral("환경설정을 읽지 못했습니다. 기본 설정으로 실행합니다.")));
    EXPECT_TRUE(s.log.contains(QStringLiteral("프로그램 실행중...")));
    EXPECT_TRUE(s.receiptThread);
    EXPECT_EQ(s.kitchenThreads, 0);
    EXPECT_FALSE(s.log.contains(QStringLiteral("invalid baud rate"))) << s.log.toStdString();
    EXPECT_FALSE(s.log.contains(QStringLiteral("TCM.PreparePrints Error:")));
    EXPECT_EQ(s.items, 0);   // nothing was ever copied here
    EXPECT_TRUE(s.unanswered.isEmpty()) << s.unanswered.join('\n').toStdString();
}

} // namespace
