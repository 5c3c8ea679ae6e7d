/*
 * Checks how a folder is served to terminals as an update site: scripts under their lower-case
 * text names, signatures made on request or stored beside the files, a version taken from
 * modification times, and a manifest of hashes. A request path is first matched to a file; a
 * signature then covers the asked name, the content and the site's version together. The tests
 * work on a real temporary folder and set file times by hand, because the version and whatever is
 * kept between requests depend on them. Each step that writes, links or removes an entry also
 * changes its folder's time, so stamps are set last.
 */
#include "UpdateSite.h"

#include "platform/Signature.h"
#include "updates/SiteSignature.h"
#include "updates/SiteManifest.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The tests sign with this seed and verify with the public key derived from it.
const QString kSeed = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");

class UpdateSiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(site.path()).mkpath("query");
        Write("query/GP_ALPHA_local.sql", "SELECT 1");
        Write("version.html", "<html>3</html>");
    }
    // Replaces the whole content, and the file is closed on return, so the data is on disk for the
    // next call. The folder must exist already. A failed ASSERT leaves this helper only, not the
    // test that called it.
    void Write(const QString& relative, const QByteArray& data)
    {
        QFile f(site.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QTemporaryDir site;
};

} // namespace

TEST_F(UpdateSiteTest, AScriptIsAskedForByItsLowerCaseTextName)
{
    // The request's gp_alpha_local.txt is found as GP_ALPHA_local.sql: the letter case and the
    // ending both differ from the file's.
    const auto file = UpdateSiteFile(site.path(), "/query/gp_alpha_local.txt");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->endsWith("/query/GP_ALPHA_local.sql"));
    EXPECT_TRUE(UpdateSiteFile(site.path(), "/version.html"));
    // The file's own spelling, an unknown script, a step to the parent folder, a slash at the end
    // and a script outside its folder all find nothing.
    for (const char* path : {"/query/GP_ALPHA_local.txt", "/query/gp_alpha.txt", "/query/../version.txt",
                             "/query/gp_alpha_local.txt/", "/gp_alpha_local.txt"})
        EXPECT_FALSE(UpdateSiteFile(site.path(), path)) << path;
}

TEST_F(UpdateSiteTest, FilesAreSignedOnRequestOnlyWithAKey)
{
    const auto signature = UpdateSiteSignature(site.path(), "/query/gp_alpha_local.txt.sig", kSeed);
    ASSERT_TRUE(signature);
    // Bound to the name the terminal asks by and to the site's version.
    EXPECT_EQ(VerifySiteFile("query/gp_alpha_local.txt", "SELECT 1", *signature, PublicKeyOf(kSeed)),
              UpdateSiteVersion(site.path()));
    EXPECT_FALSE(VerifySiteFile("query/gp_beta_local.txt", "SELECT 1", *signature, PublicKeyOf(kSeed)));
    EXPECT_FALSE(VerifySignature("SELECT 1", *signature, PublicKeyOf(kSeed))) << "not the bytes alone";
    // Without a key nothing is signed; nor is a file that does not exist, or a path without the
    // .sig ending.
    EXPECT_FALSE(UpdateSiteSignature(site.path(), "/query/gp_alpha_local.txt.sig", QString()));
    EXPECT_FALSE(UpdateSiteSignature(site.path(), "/missing.html.sig", kSeed));
    EXPECT_FALSE(UpdateSiteSignature(site.path(), "/version.html", kSeed));
}

// The version grows with every change of the site, a file taken away too.
TEST_F(UpdateSiteTest, TheVersionIsTheTimeOfTheNewestChange)
{
    const auto setTime = [&](const QString& relative, qint64 secs) {
        QFile f(site.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << relative.toStdString();
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(secs), QFileDevice::FileModificationTime));
    };
    // QFile cannot open a folder, so its time is set through the system call. The two entries are
    // the access and the modification time.
    const auto setFolderTime = [&](const QString& relative, qint64 secs) {
        const QByteArray path = QFile::encodeName(site.filePath(relative));
        const timespec times[2] = {{secs, 0}, {secs, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    };
    Write("query/GP_ALPHA_local.sql.sig", "a signature");
    setTime("query/GP_ALPHA_local.sql", 1000);
    setTime("version.html", 2000);
    setTime("query/GP_ALPHA_local.sql.sig", 9000);   // signatures do not count
    // Creating the signature file above moved the folder's time to now, so both folders are set
    // back; otherwise they would be the newest.
    setFolderTime("query", 1500);
    setFolderTime(".", 1500);
    EXPECT_EQ(UpdateSiteVersion(site.path()), 2000);
    setTime("query/GP_ALPHA_local.sql", 3000);
    EXPECT_EQ(UpdateSiteVersion(site.path()), 3000);
    // The newest file left is from 2000, yet the version must not fall back: the removal stamps
    // the folder with the present time, far above 3000.
    QFile::remove(site.filePath("query/GP_ALPHA_local.sql"));
    EXPECT_GT(UpdateSiteVersion(site.path()), 3000);
}

// What a folder listing leaves out does not count: hidden entries, and what
// lies behind a link to a folder outside the site (the link's own target
// time counts, as for any entry).
TEST_F(UpdateSiteTest, TheVersionCountsOnlyWhatTheSiteLists)
{
    QTemporaryDir outside;
    QDir(outside.path()).mkpath("inner");
    const auto setTime = [](const QString& path, qint64 secs) {
        const timespec times[2] = {{secs, 0}, {secs, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
    };
    Write(".hidden", "x");
    QDir(site.path()).mkpath(".cache");
    // The link is made before the times are set, because it changes the time of the site's folder.
    ASSERT_TRUE(QFile::link(outside.path(), site.filePath("linked")));
    for (const QString& path : {site.filePath("query/GP_ALPHA_local.sql"), site.filePath("version.html"),
                                site.filePath("query"), site.path(), outside.path()})
        setTime(path, 1000);
    // These three are newer than all the rest, so counting even one of them would give 5000
    // instead of 1000.
    for (const QString& path : {site.filePath(".hidden"), site.filePath(".cache"), outside.filePath("inner")})
        setTime(path, 5000);
    EXPECT_EQ(UpdateSiteVersion(site.path()), 1000);
    // Seen through the link, the target's own time raises the version to 2000, while the folder
    // inside it, at 5000, still does not count.
    setTime(outside.path(), 2000);
    EXPECT_EQ(UpdateSiteVersion(site.path()), 2000);
}

TEST_F(UpdateSiteTest, ASignedFolderServesItsSignaturesWithoutAKey)
{
    Write("query/GP_ALPHA_local.sql.sig", "stale");   // signatures are made anew, never signed
    // Three signatures: the script's, the page's and the manifest's. The stale one is replaced and
    // gets none of its own.
    EXPECT_EQ(SignSiteFolder(site.path(), kSeed), 3) << "the manifest too";
    QFile signature(site.filePath("query/GP_ALPHA_local.sql.sig"));
    ASSERT_TRUE(signature.open(QIODevice::ReadOnly));
    EXPECT_TRUE(VerifySiteFile("query/gp_alpha_local.txt", "SELECT 1", signature.readAll(), PublicKeyOf(kSeed)));
    // The .txt.sig asked for leads to the .sql.sig stored beside the script, so no key is needed
    // for serving.
    const auto served = UpdateSiteFile(site.path(), "/query/gp_alpha_local.txt.sig");
    ASSERT_TRUE(served);
    EXPECT_TRUE(served->endsWith("/query/GP_ALPHA_local.sql.sig"));
    EXPECT_TRUE(QFile::exists(site.filePath("version.html.sig")));
    EXPECT_FALSE(QFile::exists(site.filePath("query/GP_ALPHA_local.sql.sig.sig")));
}

TEST_F(UpdateSiteTest, TheManifestListsEveryFileAsATerminalAsksForIt)
{
    // Neither the signature nor the old manifest may appear in the list made below.
    Write("query/GP_ALPHA_local.sql.sig", "a signature");
    Write("update.manifest", "an old manifest");
    QDir(site.path()).mkpath("media");
    Write("media/clip.avi", "frames");
    EXPECT_TRUE(IsManifestRequest("/update.manifest"));
    EXPECT_FALSE(IsManifestRequest("/update.manifest.sig"));
    EXPECT_FALSE(IsManifestRequest("/query/update.manifest"));

    const QByteArray manifest = UpdateSiteManifest(site.path());
    // Each line is a hash, a blank and the path asked for, in the order of the paths: media,
    // query, version. The script stands under its request name, not its file name.
    EXPECT_EQ(manifest, TSiteManifest::HashOf("frames") + " media/clip.avi\n" + TSiteManifest::HashOf("SELECT 1")
                            + " query/gp_alpha_local.txt\n" + TSiteManifest::HashOf("<html>3</html>")
                            + " version.html\n");
    Write("version.html", "<html>4</html>");
    EXPECT_TRUE(UpdateSiteManifest(site.path()).contains(TSiteManifest::HashOf("<html>4</html>") + " version.html"))
        << "made from the folder as it is";

    const auto signature = UpdateSiteSignature(site.path(), "/update.manifest.sig", kSeed);
    ASSERT_TRUE(signature);
    // The manifest is built a second time here and must come out byte for byte the same, or the
    // signature would not hold.
    EXPECT_TRUE(VerifySiteFile("update.manifest", UpdateSiteManifest(site.path()), *signature, PublicKeyOf(kSeed)));
    EXPECT_FALSE(UpdateSiteSignature(site.path(), "/update.manifest.sig", QString()));
}

// Signatures and the script names are kept between requests once the site
// has settled; every change after that is still seen: a file rewritten with
// its size and modification time as before, another file changed (a new
// version), a script added, renamed or taken away.
TEST_F(UpdateSiteTest, WhatIsKeptBetweenRequestsFollowsTheSite)
{
    Write("query/GP_BETA_local.sql", "SELECT 2");
    QThread::msleep(2200);   // older than the second a stamp needs to settle
    // Asks for a signature as a terminal does and checks it against the bytes given. The result is
    // the signed version, or nothing if no signature came or it does not fit.
    const auto verified = [&](const char* asked, const QByteArray& data) {
        const auto signature = UpdateSiteSignature(site.path(), std::string("/") + asked + ".sig", kSeed);
        return signature ? VerifySiteFile(asked, data, *signature, PublicKeyOf(kSeed)) : std::nullopt;
    };
    ASSERT_TRUE(verified("query/gp_alpha_local.txt", "SELECT 1"));
    ASSERT_TRUE(verified("query/gp_beta_local.txt", "SELECT 2"));
    // The second request may be answered from what was kept, and must be as valid as the first.
    ASSERT_TRUE(verified("query/gp_alpha_local.txt", "SELECT 1")) << "asked again";

    const QByteArray alpha = QFile::encodeName(site.filePath("query/GP_ALPHA_local.sql"));
    struct stat before;
    ASSERT_EQ(::stat(alpha.constData(), &before), 0);
    // As long as the text it replaces, so the size does not give the change away.
    Write("query/GP_ALPHA_local.sql", "SELECT 9");
    // Both times are put back to the nanosecond. The system's own change time cannot be set this
    // way and still moves, so it can reveal the rewrite.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, alpha.constData(), times, 0), 0);
    EXPECT_TRUE(verified("query/gp_alpha_local.txt", "SELECT 9"));
    // A signature kept from before the rewrite would fit the old text, and then this check and the
    // one above would both fail.
    EXPECT_FALSE(verified("query/gp_alpha_local.txt", "SELECT 1"));

    {
        QFile f(site.filePath("version.html"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A time 100 seconds ahead is surely the newest on the site, whatever was written a moment
        // ago.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(100), QFileDevice::FileModificationTime));
    }
    // The script itself did not change, so a signature kept by the file's state alone would still
    // carry the earlier version.
    EXPECT_EQ(verified("query/gp_beta_local.txt", "SELECT 2"), UpdateSiteVersion(site.path()))
        << "an unchanged file is signed for the site's new version";

    Write("query/GP_GAMMA_local.sql", "SELECT 3");
    EXPECT_TRUE(UpdateSiteFile(site.path(), "/query/gp_gamma_local.txt")) << "a script added";
    // Between these steps there is no pause, so a list of script names may not be trusted while
    // the folder's time is this fresh.
    ASSERT_TRUE(QFile::rename(site.filePath("query/GP_BETA_local.sql"), site.filePath("query/GP_DELTA_local.sql")));
    EXPECT_FALSE(UpdateSiteFile(site.path(), "/query/gp_beta_local.txt")) << "a script renamed";
    EXPECT_TRUE(UpdateSiteFile(site.path(), "/query/gp_delta_local.txt"));
    ASSERT_TRUE(QFile::remove(site.filePath("query/GP_GAMMA_local.sql")));
    EXPECT_FALSE(UpdateSiteFile(site.path(), "/query/gp_gamma_local.txt")) << "a script taken away";
    // With the script gone its signature must go too, although its name was known a moment before.
    EXPECT_FALSE(UpdateSiteSignature(site.path(), "/query/gp_gamma_local.txt.sig", kSeed));
}
