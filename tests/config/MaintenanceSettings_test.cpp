// The maintenance screens' settings of install.ini: the SQL console's access
// code as a verifier only, and the notice web site.
#include "config/InstallSettings.h"
#include "config/MaintenanceSettings.h"
#include "platform/Log.h"
#include "staff/StaffUsersPassword.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// LoadInstallSettings fills gMaintenance along with gInstall, so both are saved here and put back
// after each test, together with the log path.
class MaintenanceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { gsLogFile = dir.path() + "/test.log"; }
    void TearDown() override
    {
        gsLogFile = savedLog;
        gInstall = savedInstall;
        gMaintenance = savedMaintenance;
    }

    // Replaces install.ini with a new [INSTALL] section on each call, so nothing from an earlier
    // call in the same test stays in the file. The file is closed before the load so that all
    // bytes are on disk. EXPECT is used because ASSERT can't be used in a function that returns a
    // value.
    bool Load(const QByteArray& lines)
    {
        QFile f(dir.path() + "/install.ini");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[INSTALL]\n" + lines + "\n");
        f.close();
        return LoadInstallSettings(dir.path() + '/');
    }

    QString LogText()
    {
        QFile f(gsLogFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    QString savedLog = gsLogFile;
    TInstallSettings savedInstall = gInstall;
    TMaintenanceSettings savedMaintenance = gMaintenance;
};

TEST_F(MaintenanceSettingsTest, TheCodeIsAVerifierAndTheSiteAnAddress)
{
    const QString verifier = HashPassword(QStringLiteral("c0nsole"));
    ASSERT_TRUE(Load("ConsoleCodeHash=" + verifier.toLatin1() + "\nNoticeSite=https://notice.example/shop"));
    EXPECT_EQ(gMaintenance.ConsoleCodeHash, verifier);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("c0nsole"), gMaintenance.ConsoleCodeHash));
    EXPECT_EQ(gMaintenance.NoticeSite, QStringLiteral("https://notice.example/shop"));

    // A second load without the keys must clear the values of the first one and still succeed,
    // since both settings may be left out.
    ASSERT_TRUE(Load(""));
    EXPECT_TRUE(gMaintenance.ConsoleCodeHash.isEmpty()) << "no code: the console stays shut";
    EXPECT_TRUE(gMaintenance.NoticeSite.isEmpty());
}

TEST_F(MaintenanceSettingsTest, ThePointCardBrandHasADefault)
{
    ASSERT_TRUE(Load("PointCardBrand=우리포인트"));
    EXPECT_EQ(gMaintenance.PointCardBrand, QStringLiteral("우리포인트"));
    // Without the key the built-in brand returns; the one from the previous load is not kept.
    ASSERT_TRUE(Load(""));
    EXPECT_EQ(gMaintenance.PointCardBrand, QStringLiteral("포인트카드"));
}

TEST_F(MaintenanceSettingsTest, APlainCodeOrAnotherSchemeIsRefusedAndNotLogged)
{
    // Two malformed values in one file: a code in plain text where a hash is expected, and an
    // address with the file scheme. Both have to be reported, so the load can't stop at the first.
    EXPECT_FALSE(Load("ConsoleCodeHash=c0nsole\nNoticeSite=file:///etc/passwd"));
    EXPECT_TRUE(gMaintenance.ConsoleCodeHash.isEmpty());
    EXPECT_TRUE(gMaintenance.NoticeSite.isEmpty());
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("ConsoleCodeHash is malformed")));
    EXPECT_TRUE(log.contains(QStringLiteral("NoticeSite is malformed")));
    EXPECT_FALSE(log.contains(QStringLiteral("c0nsole")));
}

}  // namespace
