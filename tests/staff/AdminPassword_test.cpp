// The administrator password setting of install.ini: a verifier, read as it
// stands (its '$', '=' and ',' included), never a password.
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "staff/StaffUsersPassword.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AdminPasswordSettingTest : public ::testing::Test {
protected:
    void SetUp() override { gsLogFile = dir.path() + "/test.log"; }
    void TearDown() override
    {
        gsLogFile = savedLog;
        gInstall = savedInstall;
    }

    // Writes an install.ini whose [INSTALL] section holds just this line, replacing an earlier
    // one, and returns whether loading it succeeded.
    bool Load(const QByteArray& line)
    {
        QFile f(dir.path() + "/install.ini");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[INSTALL]\n" + line + "\n");
        f.close();
        return LoadInstallSettings(dir.path() + '/');
    }

    QTemporaryDir dir;
    // These initialisers run when the fixture is constructed, before SetUp redirects the log, so
    // they hold the values TearDown must put back.
    QString savedLog = gsLogFile;
    TInstallSettings savedInstall = gInstall;
};

TEST_F(AdminPasswordSettingTest, AVerifierIsReadAsItStands)
{
    const QString verifier = HashPassword(QStringLiteral("Adm1n!"));
    ASSERT_TRUE(Load("AdminPasswordHash=" + verifier.toLatin1()));
    EXPECT_EQ(gInstall.AdminPasswordHash, verifier);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Adm1n!"), gInstall.AdminPasswordHash));
}

TEST_F(AdminPasswordSettingTest, MissingMeansNoPassword)
{
    // An empty line leaves the section without the key. That is a valid file, unlike one with a
    // malformed value.
    ASSERT_TRUE(Load(""));
    EXPECT_TRUE(gInstall.AdminPasswordHash.isEmpty());
}

TEST_F(AdminPasswordSettingTest, APlainPasswordIsMalformed)
{
    // A value that is not a verifier makes the whole load fail and leaves the setting empty.
    EXPECT_FALSE(Load("AdminPasswordHash=Adm1n!"));
    EXPECT_TRUE(gInstall.AdminPasswordHash.isEmpty());
    QFile log(gsLogFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("AdminPasswordHash is malformed"));
    // The log may name the setting but must not repeat its value, which could be somebody's real
    // password.
    EXPECT_FALSE(text.contains("Adm1n!"));
}

}  // namespace
