// The update site's manifest: its text, read back, and refused when malformed.
#include "updates/SiteManifest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SiteManifest, TextReadsBackSortedByPath)
{
    const QByteArray a = TSiteManifest::HashOf("a");
    const QByteArray b = TSiteManifest::HashOf("b");
    // The hash is SHA-256 in lower-case hex, 64 characters long.
    EXPECT_EQ(a, "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb");
    const QByteArray text = TSiteManifest::Text({{"query/x.txt", a}, {"TUpdater.bz2", b}});
    // The entries go in as query, then TUpdater, and come out the other way round: 'T' sorts
    // before 'q' because capitals precede small letters in byte order.
    EXPECT_EQ(text, b + " TUpdater.bz2\n" + a + " query/x.txt\n");
    const auto manifest = TSiteManifest::Parse(text);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Hash("query/x.txt"), a);
    EXPECT_EQ(manifest->Hash("TUpdater.bz2"), b);
    EXPECT_TRUE(manifest->Hash("query/y.txt").isEmpty());
    // Empty text is a valid manifest without entries, unlike the malformed texts of the next test.
    EXPECT_TRUE(TSiteManifest::Parse("")->Hash("TUpdater.bz2").isEmpty());
}

TEST(SiteManifest, RefusesMalformedText)
{
    const QByteArray hash = TSiteManifest::HashOf("a");
    // Each text breaks one rule of the line format: a full lower-case hash, one blank, then a path
    // without blanks that occurs once. The fourth, for example, has 63 hash characters instead of
    // 64.
    const QByteArray refused[] = {
        "not a manifest\n",
        hash + "\n",                                         // no path
        hash + "  two-blanks.txt\n",
        hash.left(63) + " short.txt\n",
        hash.toUpper() + " upper.txt\n",
        hash + " a.txt\n" + hash + " a.txt\n",               // a path twice
        hash + " with blank.txt\n",
    };
    for (const QByteArray& text : refused)
        EXPECT_FALSE(TSiteManifest::Parse(text)) << text.constData();
}

TEST(SiteManifest, HoldsComparesTheLocalFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.sql");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SELECT 1");
    // Closing writes out the buffered bytes, so that the hash is taken over the whole content.
    file.close();
    const auto manifest = TSiteManifest::Parse(TSiteManifest::HashOf("SELECT 1") + " query/x.txt\n");
    ASSERT_TRUE(manifest);
    // The manifest path and the local file name need not agree; only the content's hash is
    // compared.
    EXPECT_TRUE(manifest->Holds("query/x.txt", path));
    // A path the manifest does not list is not held, even though the local file exists.
    EXPECT_FALSE(manifest->Holds("query/y.txt", path));
    EXPECT_FALSE(manifest->Holds("query/x.txt", dir.filePath("missing.sql")));
    EXPECT_TRUE(TSiteManifest::HashOfFile(dir.filePath("missing.sql")).isEmpty());
}

} // namespace
