#pragma once
// A home folder for tests of the ini file: the cipher library loaded from its
// dll/, an installation with a cipher key, and gConfig and gIniFile put back
// when the test ends.
#include "config/IniFile.h"
#include "config/MyConfig.h"
#include "platform/IniDocument.h"
#include "platform/Cipher.h"
#include "platform/CipherTestHome.h"
#include "config/InstallSettings.h"
#include "platform/uKV_Common.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

class IniFileTest : public testing::Test {
protected:
    static constexpr const char* kCipherKey = "Ab3dE6gH9jK2";

    void SetUp() override
    {
        ASSERT_TRUE(home_.installAndLoad());
        gInstall.CipherKey = QLatin1String(kCipherKey);
        gIniFile = iniPath();
    }
    void TearDown() override
    {
        gConfig = savedConfig_;
        gIniFile = savedIniFile_;
    }

    static QString iniPath() { return gsHomeDir + QLatin1String(kIniFileName); }
    static QString rposPath() { return gsHomeDir + QLatin1String(kRPosIniFileName); }

    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The stored text of a key, as the file holds it.
    static std::optional<QString> stored(const char* section, const char* key, const QString& path = iniPath())
    {
        return TIniDocument::Load(path).Value(QLatin1String(section), QLatin1String(key));
    }
    // The clear text of an enciphered key.
    static QString deciphered(const char* section, const char* key, const QString& path = iniPath())
    {
        return Decrypt(QLatin1String(kCipherKey), stored(section, key, path).value_or(QString()));
    }
    static QString enciphered(const QString& text) { return Encrypt(QLatin1String(kCipherKey), text); }

    QString logText() const { return home_.logText(); }

    TCM cm;

private:
    TCipherTestHome home_;
    TMyConfig savedConfig_ = gConfig;
    QString savedIniFile_ = gIniFile;
};

// The ini fields of a shop's terminal, every one away from its default; the
// enciphered texts hold Hangul as well.
inline TMyConfig ShopRecord()
{
    TMyConfig c;
    c.CnServerIP = QStringLiteral("본사.example.com");
    c.CnServerPort = QStringLiteral("8443");
    c.CnCheckIP = QStringLiteral("127.0.0.5");
    c.CnCheckInteval = -32768;
    c.CnLocalIP = QStringLiteral("127.0.0.6");
    c.CnLocalDBName = QStringLiteral("매장DB");
    c.CnLocalID = QStringLiteral("pos");
    c.CnLocalPW = QStringLiteral("비밀 번호=;#[x]");
    c.CnLocalVer = 127;
    c.CnConnTarget = true;
    c.CnUpdate = QStringLiteral("http://127.0.0.4:8080/");
    c.CnUpdateProg = QStringLiteral("Updater2.exe");
    c.CnTcpTp = -128;
    c.CnTcpIp = QStringLiteral("127.0.0.7");
    c.CnTcpPt = 2147483647;
    c.CnTerminalKey = QStringLiteral("tk-AbCdEf0123456789");
    c.CnUpdatePublicKey = QStringLiteral("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");
    c.CompanyCode = QStringLiteral("1234");
    c.StoreCode = QStringLiteral("0007");
    c.PosID = QStringLiteral("03");
    c.VANIndex = 1;
    c.CashTrayCount = 2;
    c.SaleToday = -40;
    c.VisitorsToday = 17;
    c.RefillToday = 6;
    c.Weather = QChar(0xB9D1);   // 맑
    return c;
}
