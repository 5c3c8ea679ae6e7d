/*
 * Checks how LoadInstallSettings turns install.ini in a home folder into the global gInstall, and
 * what it writes back. Each test works in its own temporary folder: it writes an ini file or
 * leaves it out, loads, then compares gInstall, the bytes of the file and the log. A missing
 * CipherKey or MemberCodeTable is generated and stored, while other missing keys take defaults
 * that stay out of the file. A malformed value makes the load return false, leaves its field empty
 * and is logged by key name without the value. gInstall and gsLogFile are process-wide, so they
 * are put back after each test.
 */
#include "config/InstallSettings.h"
#include "platform/Log.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A well-formed member code table in its ini form: ten rows of ten digits with nine bars between
// them, 109 characters. Each row is the one above shifted by one digit, so a mix-up of rows and
// columns could still go unseen, but a shift in either shows.
const char kTable[] =
    "0123456789|1234567890|2345678901|3456789012|4567890123|"
    "5678901234|6789012345|7890123456|8901234567|9012345678";

// Gives each test an empty home folder and a log file of its own. The two saved copies are member
// initialisers, so they are taken when the fixture is built, before SetUp changes gsLogFile.
class InstallSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash is needed because paths are made by plain concatenation, as in home +
        // "install.ini".
        home = dir.path() + '/';
        gsLogFile = home + "test.log";
    }
    void TearDown() override
    {
        gsLogFile = savedLog;
        gInstall = savedInstall;
    }

    QString iniPath() const { return home + "install.ini"; }
    // Replaces the whole file, since WriteOnly truncates it. A failed ASSERT leaves only this
    // helper and not the calling test; the test is still marked as failed. The bytes reach the
    // disk when f is destroyed at the end.
    void writeIni(const QByteArray& content) const
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Returns an empty array when the file can't be opened, so a missing file and an empty one
    // look the same to the caller.
    QByteArray iniBytes() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Reads the value back through a QSettings of its own and not through gInstall, so it shows
    // what the file holds. A key that is not there gives an empty string.
    QString stored(const char* key) const
    {
        return QSettings(iniPath(), QSettings::IniFormat).value(QString("INSTALL/") + key).toString();
    }
    QString logText() const
    {
        QFile f(gsLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Writes the table in the form it has in the ini file, so it can be compared directly with
    // kTable or with the stored text. An element outside 0 to 9 would make its row longer than ten
    // characters or put a minus sign in it, which the pattern in the first test refuses.
    static QString tableText(const TInstallSettings& s)
    {
        QStringList rows;
        for (const auto& row : s.MemberCodeTable) {
            QString text;
            for (const int d : row)
                text += QString::number(d);
            rows << text;
        }
        return rows.join('|');
    }

    QTemporaryDir dir;
    QString home;
    QString savedLog = gsLogFile;
    TInstallSettings savedInstall = gInstall;
};

TEST_F(InstallSettingsTest, FirstStartMakesTheInstallationsOwnValues)
{
    ASSERT_TRUE(LoadInstallSettings(home));
    // A generated key has exactly twelve characters, letters and digits only, the same form that a
    // given key must have.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{12}$").match(gInstall.CipherKey).hasMatch());
    // Nine groups of ten digits with a bar, then a tenth group without one.
    EXPECT_TRUE(QRegularExpression("^([0-9]{10}\\|){9}[0-9]{10}$").match(tableText(gInstall)).hasMatch());
    EXPECT_EQ(stored("CipherKey"), gInstall.CipherKey);
    EXPECT_EQ(stored("MemberCodeTable"), tableText(gInstall));
    // The file holds the secret, so neither the group nor other users may have read permission on
    // it.
    EXPECT_EQ(QFile::permissions(iniPath()) & (QFile::ReadGroup | QFile::ReadOther), 0);
    // The secret never reaches the log.
    EXPECT_FALSE(logText().contains(gInstall.CipherKey));

    // A later start reads the same values and leaves the file as it is.
    const TInstallSettings first = gInstall;
    const QByteArray firstFile = iniBytes();
    // The settings are emptied before the second load, so the values compared below can only have
    // come from the file.
    gInstall = TInstallSettings{};
    ASSERT_TRUE(LoadInstallSettings(home));
    EXPECT_EQ(gInstall.CipherKey, first.CipherKey);
    EXPECT_EQ(gInstall.MemberCodeTable, first.MemberCodeTable);
    // Equal bytes show that a load with nothing to generate does not rewrite the file, not even in
    // another key order or layout.
    EXPECT_EQ(iniBytes(), firstFile);

    // Another installation gets another secret.
    QTemporaryDir other;
    // The load replaces the values in gInstall, which is why the comparison uses the copy in
    // first. Two random keys of twelve characters out of 62 practically cannot be equal.
    ASSERT_TRUE(LoadInstallSettings(other.path() + '/'));
    EXPECT_NE(gInstall.CipherKey, first.CipherKey);
}

TEST_F(InstallSettingsTest, ValuesOfACopiedFileAreUsed)
{
    writeIni(QByteArray("[INSTALL]\nCipherKey=Ab3dE6gH9jK2\nMemberCodeTable=") + kTable + "\n");
    const QByteArray before = iniBytes();
    ASSERT_TRUE(LoadInstallSettings(home));
    EXPECT_EQ(gInstall.CipherKey, "Ab3dE6gH9jK2");
    EXPECT_EQ(tableText(gInstall), kTable);
    // Row 3 is 3456789012, and its element 9, counted from 0, is 2. This fixes the order of the
    // indexes: row first, then column.
    EXPECT_EQ(gInstall.MemberCodeTable[3][9], 2);
    EXPECT_EQ(iniBytes(), before);
}

TEST_F(InstallSettingsTest, OnlyAMissingKeyIsGenerated)
{
    // The table is missing, so the load has to write to the file. The [OTHER] section is there to
    // show that this write keeps what it does not know.
    writeIni("[INSTALL]\nCipherKey=Ab3dE6gH9jK2\n[OTHER]\nKeep=1\n");
    ASSERT_TRUE(LoadInstallSettings(home));
    EXPECT_EQ(gInstall.CipherKey, "Ab3dE6gH9jK2");
    EXPECT_EQ(stored("CipherKey"), "Ab3dE6gH9jK2");
    // The generated table must be stored as well as used, or the next start would generate a
    // different one.
    EXPECT_EQ(stored("MemberCodeTable"), tableText(gInstall));
    EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value("OTHER/Keep").toString(), "1");
}

TEST_F(InstallSettingsTest, MalformedCipherKeyIsReportedWithoutItsValue)
{
    // The first two cases miss the length of twelve by one on either side. The hyphen, Hangul and
    // comma cases do have twelve characters and fail on a single one that is neither an ASCII
    // letter nor a digit.
    const char* cases[] = {
        "Ab3dE6gH9jK",     // 11
        "Ab3dE6gH9jK2x",   // 13
        "Ab3dE6gH-jK2",
        "Ab3dE6gH9jK가",
        "\"\"",
        "Ab3dE6,H9jK2",
    };
    for (const char* value : cases) {
        // Without this, a message left by an earlier case could satisfy the log checks of the
        // current one.
        QFile::remove(gsLogFile);
        writeIni(QByteArray("[INSTALL]\nCipherKey=") + value + "\nMemberCodeTable=" + kTable + "\n");
        const QByteArray before = iniBytes();
        EXPECT_FALSE(LoadInstallSettings(home)) << value;
        // The field ends up empty, and SystemCipherKey then throws instead of handing out an empty
        // key.
        EXPECT_EQ(gInstall.CipherKey, QString()) << value;
        EXPECT_THROW(SystemCipherKey(), std::runtime_error);
        // One malformed key does not stop the load: the table of the same file is still read.
        EXPECT_EQ(tableText(gInstall), kTable) << value;
        // A malformed key is not replaced by a generated one. Only a missing key is, so the file
        // stays byte for byte as it was.
        EXPECT_EQ(iniBytes(), before) << value;
        const QString log = logText();
        EXPECT_TRUE(log.contains("LoadInstallSettings Error:")) << log.toStdString();
        EXPECT_TRUE(log.contains("CipherKey is malformed")) << log.toStdString();
        // Every case except the pair of quotes starts with these six characters, so this also
        // catches a log line that holds just the beginning of the value.
        EXPECT_FALSE(log.contains("Ab3dE6")) << log.toStdString();
    }
}

TEST_F(InstallSettingsTest, MalformedMemberCodeTableIsReported)
{
    // In order: nine rows, eleven rows, a last row of nine digits, one of eleven, one of ten
    // characters with a letter among them, an empty last row, and a pair of quotes.
    const char* cases[] = {
        "0123456789|1234567890|2345678901|3456789012|4567890123|5678901234|6789012345|7890123456|8901234567",
        "0123456789|1234567890|2345678901|3456789012|4567890123|5678901234|6789012345|7890123456|8901234567|9012345678|0123456789",
        "0123456789|1234567890|2345678901|3456789012|4567890123|5678901234|6789012345|7890123456|8901234567|901234567",
        "0123456789|1234567890|2345678901|3456789012|4567890123|5678901234|6789012345|7890123456|8901234567|90123456789",
        "0123456789|1234567890|2345678901|3456789012|4567890123|5678901234|6789012345|7890123456|8901234567|9012345A78",
        "0123456789|1234567890|2345678901|3456789012|4567890123|5678901234|6789012345|7890123456|8901234567|",
        "\"\"",
    };
    for (const char* value : cases) {
        QFile::remove(gsLogFile);
        writeIni(QByteArray("[INSTALL]\nCipherKey=Ab3dE6gH9jK2\nMemberCodeTable=") + value + "\n");
        EXPECT_FALSE(LoadInstallSettings(home)) << value;
        EXPECT_EQ(gInstall.CipherKey, "Ab3dE6gH9jK2");
        // The table must equal that of a default-constructed record. In most cases the first nine
        // rows are valid, so this shows that no partly filled table is left behind.
        EXPECT_EQ(gInstall.MemberCodeTable, TInstallSettings{}.MemberCodeTable) << value;
        EXPECT_TRUE(logText().contains("MemberCodeTable is malformed")) << logText().toStdString();
    }
}

TEST_F(InstallSettingsTest, FolderThatCantHoldTheFileIsReported)
{
    // A file where the home folder should be: nothing can be written below it.
    QFile blocker(home + "notafolder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Only the settings file is out of reach here. The log lies directly in home, which can be
    // written, so the report can still be read below.
    EXPECT_FALSE(LoadInstallSettings(home + "notafolder/"));
    EXPECT_TRUE(logText().contains("LoadInstallSettings Error:")) << logText().toStdString();
}

TEST_F(InstallSettingsTest, KeysThatAreNotGeneratedTakeTheirDefaults)
{
    // There is no ini file at this point, so these are the values of keys that are missing. A key
    // that is present but malformed ends up empty instead, even where a default exists.
    ASSERT_TRUE(LoadInstallSettings(home));
    EXPECT_EQ(gInstall.HeadOfficeAddress, "192.168.0.100");
    EXPECT_EQ(gInstall.HeadOfficePort, "9999");
    EXPECT_EQ(gInstall.CheckHost, "www.google.com");
    EXPECT_EQ(gInstall.TerminalKey, QString()) << "no key is built in";
    EXPECT_EQ(gInstall.UpdatePublicKey, QString()) << "no key is built in";
    EXPECT_EQ(gInstall.LocalDbPassword, QString()) << "no password is built in";
    // Only the generated keys are written.
    EXPECT_EQ(QString::fromUtf8(iniBytes()).count('\n'), 3) << iniBytes().toStdString();
    // Three line ends fit the section line and the two generated keys. The names are looked up as
    // well, so a default written to the file would be found by name.
    for (const char* key : {"HeadOfficeAddress", "HeadOfficePort", "CheckHost", "TerminalKey",
                            "UpdatePublicKey", "LocalDbPassword"})
        EXPECT_FALSE(iniBytes().contains(key)) << key;
}

TEST_F(InstallSettingsTest, GivenValuesAreReadAsTheyStand)
{
    // The pointer to member lets one loop check different fields. The read column is separate from
    // value because the two can differ: port 08010 is read as 8010.
    struct Case { const char* key; const char* value; QString TInstallSettings::*field; const char* read; };
    const Case cases[] = {
        {"HeadOfficeAddress", "127.0.0.1", &TInstallSettings::HeadOfficeAddress, "127.0.0.1"},
        {"HeadOfficeAddress", "ho.example-shop.co.kr", &TInstallSettings::HeadOfficeAddress, "ho.example-shop.co.kr"},
        {"HeadOfficeAddress", "https://ho.example.com", &TInstallSettings::HeadOfficeAddress, "https://ho.example.com"},
        {"HeadOfficePort", "8010", &TInstallSettings::HeadOfficePort, "8010"},
        {"HeadOfficePort", "65535", &TInstallSettings::HeadOfficePort, "65535"},
        {"HeadOfficePort", "08010", &TInstallSettings::HeadOfficePort, "8010"},
        {"TerminalKey", "Tk_9f8e7d6c5b4a+/=!~", &TInstallSettings::TerminalKey, "Tk_9f8e7d6c5b4a+/=!~"},
        {"TerminalKey", "", &TInstallSettings::TerminalKey, ""},
        {"UpdatePublicKey", "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=", &TInstallSettings::UpdatePublicKey,
         "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo="},
        {"UpdatePublicKey", "", &TInstallSettings::UpdatePublicKey, ""},
        // Commas, quotes and backslashes are no syntax of the file.
        {"LocalDbPassword", "a,b\"c\\d e;#", &TInstallSettings::LocalDbPassword, "a,b\"c\\d e;#"},
        {"LocalDbPassword", "로컬 비번", &TInstallSettings::LocalDbPassword, "로컬 비번"},
        {"LocalDbPassword", "", &TInstallSettings::LocalDbPassword, ""},
        {"CheckHost", "localhost", &TInstallSettings::CheckHost, "localhost"},
        {"CheckHost", "dns.example-1.net", &TInstallSettings::CheckHost, "dns.example-1.net"},
        {"CheckHost", "127.0.0.1", &TInstallSettings::CheckHost, "127.0.0.1"},
    };
    for (const Case& k : cases) {
        // Both generated keys are given in valid form, so the load has nothing to add and the file
        // must come out unchanged.
        writeIni(QByteArray("[INSTALL]\nCipherKey=Ab3dE6gH9jK2\nMemberCodeTable=") + kTable + "\n" + k.key
                 + "=" + k.value + "\n");
        const QByteArray before = iniBytes();
        // Empty values count as given and valid for TerminalKey, UpdatePublicKey and
        // LocalDbPassword. For the address, the port and CheckHost an empty value is malformed, as
        // the next test shows.
        EXPECT_TRUE(LoadInstallSettings(home)) << k.key << " " << k.value;
        // The parentheses are needed because a member call binds tighter than .* does.
        EXPECT_EQ((gInstall.*k.field).toStdString(), std::string(k.read)) << k.key;
        EXPECT_EQ(iniBytes(), before);
    }
}

TEST_F(InstallSettingsTest, MalformedValuesAreReportedWithoutThem)
{
    // The limit is counted in bytes of code page 949 and not in characters: 76 syllables of two
    // bytes each come to 152, the same size as the 152 single-byte letters used for the address
    // and the terminal key below.
    const QString tooLongForTheCipher = QString(76, QChar(0xAC00));   // 152 bytes in code page 949
    struct Case { const char* key; QString value; QString TInstallSettings::*field; };
    // Ports 0 and 65536 lie just outside the range 1 to 65535. An address may carry http or https
    // but no other scheme, no port and no path. A public key can be valid base64 and still be
    // refused for its length. The smiley has no code in code page 949.
    const Case cases[] = {
        {"HeadOfficeAddress", "", &TInstallSettings::HeadOfficeAddress},
        {"HeadOfficeAddress", "ho example", &TInstallSettings::HeadOfficeAddress},
        {"HeadOfficeAddress", "ho.example:8010", &TInstallSettings::HeadOfficeAddress},
        {"HeadOfficeAddress", "http://", &TInstallSettings::HeadOfficeAddress},
        {"HeadOfficeAddress", "ftp://ho.example", &TInstallSettings::HeadOfficeAddress},
        {"HeadOfficeAddress", "ho.example/BIN", &TInstallSettings::HeadOfficeAddress},
        {"HeadOfficeAddress", QString(152, 'a'), &TInstallSettings::HeadOfficeAddress},
        {"HeadOfficePort", "", &TInstallSettings::HeadOfficePort},
        {"HeadOfficePort", "0", &TInstallSettings::HeadOfficePort},
        {"HeadOfficePort", "65536", &TInstallSettings::HeadOfficePort},
        {"HeadOfficePort", "-1", &TInstallSettings::HeadOfficePort},
        {"HeadOfficePort", "80a", &TInstallSettings::HeadOfficePort},
        {"TerminalKey", "key with blanks", &TInstallSettings::TerminalKey},
        {"TerminalKey", "키", &TInstallSettings::TerminalKey},
        {"TerminalKey", QString(152, 'k'), &TInstallSettings::TerminalKey},
        {"UpdatePublicKey", "not base64!", &TInstallSettings::UpdatePublicKey},
        {"UpdatePublicKey", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGx0e", &TInstallSettings::UpdatePublicKey},  // 30 bytes
        {"LocalDbPassword", "tab\there", &TInstallSettings::LocalDbPassword},
        {"LocalDbPassword", tooLongForTheCipher, &TInstallSettings::LocalDbPassword},
        {"LocalDbPassword", QStringLiteral("smile\U0001F600"), &TInstallSettings::LocalDbPassword},
        {"CheckHost", "", &TInstallSettings::CheckHost},
        {"CheckHost", "-bad.example", &TInstallSettings::CheckHost},
        {"CheckHost", "bad_host", &TInstallSettings::CheckHost},
        {"CheckHost", "a..b", &TInstallSettings::CheckHost},
        {"CheckHost", "http://host", &TInstallSettings::CheckHost},
        {"CheckHost", QString(254, 'h'), &TInstallSettings::CheckHost},
    };
    for (const Case& k : cases) {
        QFile::remove(gsLogFile);
        writeIni(QByteArray("[INSTALL]\nCipherKey=Ab3dE6gH9jK2\nMemberCodeTable=") + kTable + "\n" + k.key
                 + "=" + k.value.toUtf8() + "\n");
        const QByteArray before = iniBytes();
        EXPECT_FALSE(LoadInstallSettings(home)) << k.key << " " << k.value.toStdString();
        // The field is left empty and does not fall back to its default, so a mistyped
        // HeadOfficeAddress does not silently become the built-in one.
        EXPECT_EQ(gInstall.*k.field, QString()) << k.key;
        EXPECT_EQ(gInstall.CipherKey, "Ab3dE6gH9jK2") << "the others are read";
        EXPECT_EQ(iniBytes(), before);
        const QString log = logText();
        EXPECT_TRUE(log.contains(QLatin1String(k.key) + " is malformed")) << log.toStdString();
        // An empty text is found in every string, and short values such as 0 or -1 can occur in a
        // log line by chance. Only values longer than three characters can therefore be looked
        // for.
        if (k.value.size() > 3)
            EXPECT_FALSE(log.contains(k.value)) << log.toStdString();
    }
}

TEST(SystemCipherKey, IsTheLoadedKey)
{
    // This test has no fixture, so it saves and restores the global settings itself.
    const TInstallSettings saved = gInstall;
    gInstall.CipherKey = "Ab3dE6gH9jK2";
    EXPECT_EQ(SystemCipherKey(), "Ab3dE6gH9jK2");
    gInstall = saved;
}

} // namespace
