/*
 * Runs the update window against a head office server on loopback and checks what it leaves
 * behind. The site folder, the key and the global settings have to be ready before the window is
 * shown, since showing it starts the run. The window then closes itself, and the test reads its
 * result, its stages and the script at home.
 */
#include "shell/ChannelTestHome.h"

#include "platform/Signature.h"
#include "platform/ModalResult.h"
#include "updates/ui/u002_Updater.h"

#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

const QString kSeed = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");

void Write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(UpdaterWindow, RunsTheUpdateWhenShownAndClosesItself)
{
    ChannelTestHome t;
    QTemporaryDir site;
    Write(site.filePath("query/GP_ALPHA_local.sql"), "SELECT 1");
    Write(site.filePath("signing.key"), kSeed.toLatin1());
    t.StartHeadOffice(site.path(), site.filePath("signing.key"));
    gConfig.CnUpdate = QStringLiteral("http://127.0.0.1:%1/").arg(t.headOffice->Port());
    gConfig.CnUpdatePublicKey = PublicKeyOf(kSeed);
    gConfig.CnUpdateProg = QStringLiteral("TUpdater.exe");
    ASSERT_TRUE(t.dm->SDB_Open());

    TF002_Updater window;
    EXPECT_EQ(window.size(), QSize(426, 314));
    // Returns only when the window closes itself; a window that stayed open would hang the test
    // here.
    EXPECT_EQ(window.exec(), mrOk);
    for (int stage = 1; stage <= 5; ++stage)
        EXPECT_EQ(window.StageState(stage), 2) << stage;
    EXPECT_TRUE(QFile::exists(t.Home() + "sql/gp_alpha_local.sql"));
    if (const QByteArray dir = qgetenv("KV_GALLERY_DIR"); !dir.isEmpty())
        window.grab().save(QString::fromLocal8Bit(dir) + "/updater.png");
}
