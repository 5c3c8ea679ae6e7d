// The ini file at start-up: a first start writes it from the installation's
// values, a later start reads it, an independent parser reads what we write,
// and the defaults step that follows resets the day's values.
#include "ConfigFields.h"
#include "config/LinkInstallSettings.h"
#include "config/SharedDatabaseSettings.h"
#include "IniFileFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using namespace configtest;

namespace {

const char kPublicKey[] = "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=";
const char kTerminalKey[] = "Tk_9f8e7d6c5b4a";
const char kLocalPassword[] = "로컬 비번#1";

// What the installer gives a shop's terminals.
void WriteInstallation(const QString& homeDir)
{
    QFile f(homeDir + QStringLiteral("install.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[INSTALL]\n"
                       "CipherKey=Ab3dE6gH9jK2\n"
                       "HeadOfficeAddress=127.0.0.2\n"
                       "HeadOfficePort=8010\n"
                       "TerminalKey=") + kTerminalKey + "\n"
            "UpdatePublicKey=" + kPublicKey + "\n"
            "LocalDbPassword=" + kLocalPassword + "\n");
}

}  // namespace

// A shop's terminals share one local database: install.ini names it, and a
// new ini file keeps it enciphered as LIP, LDB and LID.
TEST_F(IniFileTest, TheSharedLocalDatabaseComesFromTheInstallation)
{
    WriteInstallation(gsHomeDir);
    QFile f(gsHomeDir + QStringLiteral("install.ini"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("LocalDbHost=127.0.0.1,55432\nLocalDbName=shop_db\nLocalDbUser=shop_till\n");
    f.close();
    ASSERT_TRUE(LoadInstallSettings(gsHomeDir));
    EXPECT_EQ(gSharedDatabase.Host, QStringLiteral("127.0.0.1,55432"));
    gIniFile.clear();
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.InitConnection());
    EXPECT_EQ(deciphered("SYSTEM", "LIP"), QStringLiteral("127.0.0.1,55432"));
    EXPECT_EQ(deciphered("SYSTEM", "LDB"), QStringLiteral("shop_db"));
    EXPECT_EQ(deciphered("SYSTEM", "LID"), QStringLiteral("shop_till"));
    EXPECT_EQ(deciphered("SYSTEM", "LPW"), QString::fromUtf8(kLocalPassword));
    gSharedDatabase = {};

    // A host with blanks or a name that could reach a path is refused.
    for (const char* bad : {"LocalDbHost=a b\n", "LocalDbName=../x\n"}) {
        WriteInstallation(gsHomeDir);
        QFile g(gsHomeDir + QStringLiteral("install.ini"));
        ASSERT_TRUE(g.open(QIODevice::Append));
        g.write(bad);
        g.close();
        EXPECT_FALSE(LoadInstallSettings(gsHomeDir)) << bad;
    }
    gSharedDatabase = {};
}

TEST_F(IniFileTest, FirstStartWritesTheDefaultsAndTheInstallationsValues)
{
    WriteInstallation(gsHomeDir);
    ASSERT_TRUE(LoadInstallSettings(gsHomeDir));
    ASSERT_EQ(gInstall.CipherKey, QLatin1String(kCipherKey));
    gIniFile.clear();
    gConfig = ShopRecord();
    gConfig.CnUserID = QStringLiteral("0001");
    gConfig.CnTempName = QStringLiteral("김");
    gConfig.CnConnIP = QStringLiteral("127.0.0.9");

    ASSERT_TRUE(cm.InitConnection());
    EXPECT_EQ(gIniFile, iniPath());
    EXPECT_EQ(TIniDocument::Load(iniPath()).Sections(), (std::vector<QString>{"SYSTEM", "COMPANY"}));
    EXPECT_EQ(QFile::permissions(iniPath()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    const struct { const char* section; const char* key; QString text; } enciphered[] = {
        {"SYSTEM", "SIP", QStringLiteral("127.0.0.2")},
        {"SYSTEM", "SPO", QStringLiteral("8010")},
        {"SYSTEM", "CIP", QStringLiteral("168.126.63.1")},
        {"SYSTEM", "LIP", QStringLiteral("127.0.0.1")},
        {"SYSTEM", "LDB", QStringLiteral("KVLB")},
        {"SYSTEM", "LID", QStringLiteral("sa")},
        {"SYSTEM", "LPW", QString::fromUtf8(kLocalPassword)},
        {"SYSTEM", "UPU", QStringLiteral("http://127.0.0.2:8010/")},
        {"SYSTEM", "UPP", QStringLiteral("TUpdater.exe")},
        {"SYSTEM", "TKY", QLatin1String(kTerminalKey)},
        {"COMPANY", "CCD", QStringLiteral("9999")},
        {"COMPANY", "SCD", QStringLiteral("9999")},
        {"COMPANY", "PID", QStringLiteral("99")},
    };
    for (const auto& k : enciphered) {
        EXPECT_NE(stored(k.section, k.key), k.text) << k.key << " is enciphered";
        EXPECT_EQ(deciphered(k.section, k.key), k.text) << k.key;
    }
    const struct { const char* key; const char* text; } plain[] = {
        {"CIV", "10"}, {"LVR", "0"}, {"CNT", "0"}, {"TTP", "1"},
        {"TIP", "127.0.0.1"}, {"TPT", "20307"}, {"UPK", kPublicKey},
    };
    for (const auto& k : plain)
        EXPECT_EQ(stored("SYSTEM", k.key), QLatin1String(k.text)) << k.key;

    // The record holds what the file gives; the OPERATION keys are missing
    // and read their defaults.
    using S = QString;
    const std::vector<FieldRow> rows = {
        FIELD(CnUserID, S()),
        FIELD(CnTempName, S()),
        FIELD(CnConnIP, S()),
        FIELD(CnServerIP, S("127.0.0.2")),
        FIELD(CnServerPort, S("8010")),
        FIELD(CnCheckInteval, qint16(10)),
        FIELD(CnLocalPW, S::fromUtf8(kLocalPassword)),
        FIELD(CnUpdate, S("http://127.0.0.2:8010/")),
        FIELD(CnTcpTp, qint8(1)),
        FIELD(CnTcpPt, qint32(20307)),
        FIELD(CnTerminalKey, S(kTerminalKey)),
        FIELD(CnUpdatePublicKey, S(kPublicKey)),
        FIELD(CompanyCode, S("9999")),
        FIELD(PosID, S("99")),
        FIELD(VANIndex, qint8(0)),
        FIELD(SaleToday, qint32(0)),
        FIELD(Weather, QChar('0')),
    };
    for (const FieldRow& row : rows)
        ExpectField(row, gConfig);

    const QString log = logText();
    EXPECT_FALSE(log.contains(QString::fromUtf8(kLocalPassword))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String(kTerminalKey))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String(kCipherKey))) << log.toStdString();
}

TEST_F(IniFileTest, WithoutInstallationValuesANewFileHasNoSecrets)
{
    // install.ini with its generated keys only.
    ASSERT_TRUE(LoadInstallSettings(gsHomeDir));
    gInstall.CipherKey = QLatin1String(kCipherKey);
    ASSERT_TRUE(cm.InitConnection());
    EXPECT_EQ(gConfig.CnServerIP, QLatin1String(kDefaultHeadOfficeAddress));
    EXPECT_EQ(gConfig.CnServerPort, QLatin1String(kDefaultHeadOfficePort));
    EXPECT_EQ(gConfig.CnLocalPW, QString());
    EXPECT_EQ(gConfig.CnTerminalKey, QString());
    EXPECT_EQ(gConfig.CnUpdatePublicKey, QString());
    EXPECT_EQ(stored("SYSTEM", "UPK"), QString());
}

TEST_F(IniFileTest, ANewFileTakesTheInstallationsLinkRole)
{
    ASSERT_TRUE(LoadInstallSettings(gsHomeDir));
    gInstall.CipherKey = QLatin1String(kCipherKey);
    EXPECT_EQ(gInstall.LinkRole, QString());
    gInstall.LinkRole = QStringLiteral("2");   // a till on its own: its shop's main terminal
    ASSERT_TRUE(cm.InitConnection());
    EXPECT_EQ(gConfig.CnTcpTp, 2);
    EXPECT_EQ(stored("SYSTEM", "TTP"), QStringLiteral("2"));
}

// A sub terminal set up from install.ini finds its main terminal: the
// link's address and port reach a new ini file as TIP and TPT.
TEST_F(IniFileTest, ANewFileTakesTheInstallationsLinkAddressAndPort)
{
    WriteInstallation(gsHomeDir);
    QFile f(gsHomeDir + QStringLiteral("install.ini"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("LinkRole=1\nLinkAddress=192.168.0.20\nLinkPort=20411\n");
    f.close();
    ASSERT_TRUE(LoadInstallSettings(gsHomeDir));
    gIniFile.clear();
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.InitConnection());
    EXPECT_EQ(gConfig.CnTcpTp, 1);
    EXPECT_EQ(gConfig.CnTcpIp, QStringLiteral("192.168.0.20"));
    EXPECT_EQ(gConfig.CnTcpPt, 20411);
    EXPECT_EQ(stored("SYSTEM", "TIP"), QStringLiteral("192.168.0.20"));
    EXPECT_EQ(stored("SYSTEM", "TPT"), QStringLiteral("20411"));

    // An address with blanks or a scheme, and a port that is no port, are refused.
    for (const char* bad : {"LinkAddress=main pos\n", "LinkAddress=http://main\n", "LinkPort=0\n",
                            "LinkPort=65536\n", "LinkPort=20307a\n"}) {
        WriteInstallation(gsHomeDir);
        QFile g(gsHomeDir + QStringLiteral("install.ini"));
        ASSERT_TRUE(g.open(QIODevice::Append));
        g.write(bad);
        g.close();
        EXPECT_FALSE(LoadInstallSettings(gsHomeDir)) << bad;
    }
    WriteInstallation(gsHomeDir);
    ASSERT_TRUE(LoadInstallSettings(gsHomeDir));
    EXPECT_EQ(gLinkInstall.Address, QString()) << "a new reading forgets the earlier one";
}

TEST_F(IniFileTest, ALaterStartReadsTheFileNotTheInstallation)
{
    WriteInstallation(gsHomeDir);
    ASSERT_TRUE(LoadInstallSettings(gsHomeDir));
    ASSERT_TRUE(cm.InitConnection());
    gConfig = ShopRecord();
    ASSERT_TRUE(cm.SaveConnection());
    const QByteArray written = fileBytes(iniPath());

    gInstall.HeadOfficeAddress = QStringLiteral("127.0.0.3");
    gInstall.TerminalKey = QStringLiteral("another");
    gConfig = TMyConfig{};
    ASSERT_TRUE(cm.InitConnection());
    EXPECT_EQ(gConfig.CnServerIP, ShopRecord().CnServerIP);
    EXPECT_EQ(gConfig.CnTerminalKey, ShopRecord().CnTerminalKey);
    EXPECT_EQ(gConfig.CnTcpPt, ShopRecord().CnTcpPt);
    EXPECT_EQ(fileBytes(iniPath()), written) << "reading writes nothing";
}

TEST_F(IniFileTest, AFirstStartThatCantWriteTheFileFails)
{
    gsHomeDir += QStringLiteral("missing/");   // a home folder that does not exist
    EXPECT_FALSE(cm.InitConnection());
    EXPECT_TRUE(logText().contains(QStringLiteral("TCM.SaveConnection Error:"))) << logText().toStdString();

    gsHomeDir.clear();
    EXPECT_FALSE(cm.InitConnection());
    EXPECT_TRUE(logText().contains(QStringLiteral("환경 설정 초기화 에러: "))) << logText().toStdString();
}

TEST_F(IniFileTest, AnExistingFileThatCantBeReadFailsTheStart)
{
    ASSERT_TRUE(QDir(gsHomeDir).mkdir(QLatin1String(kIniFileName)));
    EXPECT_FALSE(cm.InitConnection());
    EXPECT_TRUE(logText().contains(QStringLiteral("TCM.LoadConnection Error:"))) << logText().toStdString();
}

TEST_F(IniFileTest, TheDefaultsStepResetsTheDaysValuesButKeepsTheRest)
{
    WriteInstallation(gsHomeDir);
    ASSERT_TRUE(LoadInstallSettings(gsHomeDir));
    ASSERT_TRUE(cm.InitConnection());
    TIniDocument doc = TIniDocument::Load(iniPath());
    const struct { const char* key; const char* value; } operation[] = {
        {"AVN", "1"}, {"CTC", "3"}, {"STD", "40"}, {"VZT", "12"}, {"RFT", "5"}, {"WTH", "5"},
    };
    for (const auto& k : operation)
        doc.SetValue(QStringLiteral("OPERATION"), QLatin1String(k.key), QLatin1String(k.value));
    doc.Save(iniPath());

    ASSERT_TRUE(cm.InitConnection());
    EXPECT_EQ(gConfig.VANIndex, 1);
    EXPECT_EQ(gConfig.SaleToday, 40);

    ASSERT_TRUE(cm.InitConfig());
    using S = QString;
    const std::vector<FieldRow> rows = {
        FIELD(VANIndex, qint8(0)),
        FIELD(CashTrayCount, qint32(0)),
        FIELD(SaleToday, qint32(0)),
        FIELD(VisitorsToday, qint32(0)),
        FIELD(RefillToday, qint32(0)),
        FIELD(Weather, QChar('5')),
        FIELD(CnServerIP, S("127.0.0.2")),
        FIELD(CnLocalPW, S::fromUtf8(kLocalPassword)),
        FIELD(CnTerminalKey, S(kTerminalKey)),
        FIELD(CnUpdatePublicKey, S(kPublicKey)),
        FIELD(PosID, S("99")),
    };
    for (const FieldRow& row : rows)
        ExpectField(row, gConfig);
}

TEST_F(IniFileTest, AStandardParserReadsPlainSectionsAndKeys)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "python3 is missing (scripts/deps installs it)";
        GTEST_SKIP() << "python3 is not installed";
    }
    WriteInstallation(gsHomeDir);
    ASSERT_TRUE(LoadInstallSettings(gsHomeDir));
    ASSERT_TRUE(cm.InitConnection());
    gConfig.Weather = QChar(0xB9D1);   // 맑
    ASSERT_TRUE(cm.SaveCntCnf());

    const QString script = QStringLiteral(
        "import configparser, json, sys\n"
        "p = configparser.ConfigParser(interpolation=None, strict=True)\n"
        "p.optionxform = str\n"
        "with open(sys.argv[1], encoding='utf-8') as f:\n"
        "    p.read_file(f)\n"
        "print(json.dumps([[s, list(p[s].items())] for s in p.sections()]))\n");
    QProcess proc;
    proc.start(python, {QStringLiteral("-c"), script, iniPath()});
    ASSERT_TRUE(proc.waitForFinished(30000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();

    // [[section, [[key, value], ...]], ...]
    const QJsonArray sections = QJsonDocument::fromJson(proc.readAllStandardOutput()).array();
    QStringList names;
    QStringList keys;
    QHash<QString, QString> values;
    for (const QJsonValue& section : sections) {
        const QString name = section[0].toString();
        names << name;
        for (const QJsonValue& entry : section[1].toArray()) {
            keys << name + QLatin1Char('.') + entry[0].toString();
            values.insert(name + QLatin1Char('.') + entry[0].toString(), entry[1].toString());
        }
    }
    EXPECT_EQ(names, (QStringList{"SYSTEM", "COMPANY", "OPERATION"}));
    EXPECT_EQ(keys, (QStringList{"SYSTEM.SIP", "SYSTEM.SPO", "SYSTEM.CIP", "SYSTEM.CIV", "SYSTEM.LIP",
                                 "SYSTEM.LDB", "SYSTEM.LID", "SYSTEM.LPW", "SYSTEM.LVR", "SYSTEM.CNT",
                                 "SYSTEM.UPU", "SYSTEM.UPP", "SYSTEM.TTP", "SYSTEM.TIP", "SYSTEM.TPT",
                                 "SYSTEM.TKY", "SYSTEM.UPK", "COMPANY.CCD", "COMPANY.SCD", "COMPANY.PID",
                                 "OPERATION.AVN", "OPERATION.CTC", "OPERATION.STD", "OPERATION.VZT",
                                 "OPERATION.RFT", "OPERATION.WTH"}));
    EXPECT_EQ(values.value("SYSTEM.TIP"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(values.value("SYSTEM.TPT"), QStringLiteral("20307"));
    EXPECT_EQ(values.value("SYSTEM.UPK"), QLatin1String(kPublicKey));
    EXPECT_EQ(values.value("OPERATION.WTH"), QStringLiteral("맑"));

    // What the parser sees of an enciphered key is the cipher text, which
    // deciphers to the clear text.
    const struct { const char* key; QString text; } clear[] = {
        {"SYSTEM.LPW", QString::fromUtf8(kLocalPassword)},
        {"SYSTEM.TKY", QLatin1String(kTerminalKey)},
        {"SYSTEM.SIP", QStringLiteral("127.0.0.2")},
        {"COMPANY.PID", QStringLiteral("99")},
    };
    for (const auto& k : clear) {
        const QString value = values.value(QLatin1String(k.key));
        EXPECT_FALSE(value.isEmpty()) << k.key;
        // A short clear text ("99") may turn up in random cipher text by chance.
        if (k.text.size() >= 8)
            EXPECT_FALSE(value.contains(k.text)) << k.key;
        else
            EXPECT_NE(value, k.text) << k.key;
        EXPECT_EQ(Decrypt(QLatin1String(kCipherKey), value), k.text) << k.key;
    }
}
