/*
 * Checks how a request path is turned into a file below the site folder, and which content type a
 * file name gets. The fixture builds a small site in a temporary folder, with files and links
 * around it that must stay out of reach, and the tests ask for paths on both sides of that border.
 */
#include "SiteFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, since opening a file for writing does not.
void Write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class SiteFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        site = dir.filePath("site");
        Write(site + "/version.html", "v");
        Write(site + "/query/GP_X.sql", "SELECT 1");
        Write(dir.filePath("secret.txt"), "secret");
        Write(dir.filePath("outside/other.txt"), "other");
        QDir(site).mkpath("empty");
        // Two links lead out of the site, to a file and to a folder; the third stays inside and
        // must still work.
        ASSERT_TRUE(QFile::link(dir.filePath("secret.txt"), site + "/leak.txt"));
        ASSERT_TRUE(QFile::link(dir.filePath("outside"), site + "/leakdir"));
        ASSERT_TRUE(QFile::link(site + "/version.html", site + "/alias.html"));
    }

    QTemporaryDir dir;
    QString site;
};

TEST_F(SiteFilesTest, FindsFilesInsideTheSite)
{
    // The temporary folder may itself be reached through a link, so the expected paths start from
    // the resolved root.
    const QString root = QFileInfo(site).canonicalFilePath();
    EXPECT_EQ(SiteFile(site, "/version.html"), root + "/version.html");
    EXPECT_EQ(SiteFile(site, "/query/GP_X.sql"), root + "/query/GP_X.sql");
    EXPECT_EQ(SiteFile(site, "/alias.html"), root + "/version.html");   // a link that stays inside
}

TEST_F(SiteFilesTest, RefusesEverythingElse)
{
    const char* refused[] = {
        "",           "/",          "version.html",   "/missing.html",     "/query",           "/query/",
        "/empty",     "/../secret.txt", "/query/../../secret.txt", "/query/../version.html", "/./version.html",
        "//etc/passwd", "/query//GP_X.sql", "/..\\secret.txt", "/leak.txt", "/leakdir/other.txt",
    };
    // Dot segments and doubled slashes are refused even where they would end at a file inside the
    // site, as /query/../version.html would.
    for (const char* path : refused)
        EXPECT_FALSE(SiteFile(site, path)) << path;
    // The explicit length 18 keeps the null byte: 13 characters, the null and 4 more. Without it
    // the string would end at /version.html, which exists.
    EXPECT_FALSE(SiteFile(site, std::string("/version.html\0.txt", 18)));
    EXPECT_FALSE(SiteFile(dir.filePath("no-site"), "/version.html"));
}

TEST(SiteContentType, FollowsTheExtension)
{
    EXPECT_STREQ(SiteContentType("a/version.html"), "text/html; charset=utf-8");
    EXPECT_STREQ(SiteContentType("a/b.PNG"), "image/png");
    EXPECT_STREQ(SiteContentType("a/Tupdater.bz2"), "application/octet-stream");
    EXPECT_STREQ(SiteContentType("a/README"), "application/octet-stream");
}

}  // namespace
