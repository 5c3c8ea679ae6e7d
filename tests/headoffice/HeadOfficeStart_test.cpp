#include "HeadOfficeFixture.h"
#include "support/TestPaths.h"

#include <QDir>

namespace {

class HeadOfficeStartTest : public HeadOfficeTest {};

int SchemaFiles()
{
    return int(QDir(SourcePath("/headoffice/schema")).entryList({"*.sql"}, QDir::Files).size());
}

TEST_P(HeadOfficeStartTest, MakesTheDemoDataOnceOnly)
{
    const QString demo = "SELECT COUNT(*) FROM F0000 WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID = '99'";
    EXPECT_EQ(Count(demo), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HO_SCHEMA"), SchemaFiles());
    // The counter terminal 99 and the restaurant's tills 11 and 12 share the demo key.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HO_TERMINAL_KEY"), 3);

    StartServer();
    EXPECT_EQ(Count(demo), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM F0000"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HO_SCHEMA"), SchemaFiles());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HO_TERMINAL_KEY"), 3);
    const auto result = Post(Sql("SELECT SCPOID FROM F0000"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

TEST_P(HeadOfficeStartTest, TakesTheDemoKeyFromItsFileAtEachStart)
{
    const QJsonObject query = Sql("SELECT 1 AS X");
    WriteFile("terminal.key", "a-new-demo-key");
    StartServer();
    EXPECT_EQ(Status(Post(query, kDemoAgent, "a-new-demo-key")), 200);
    EXPECT_EQ(Status(Post(query, kDemoAgent, kDemoKey)), 401);

    ASSERT_TRUE(QFile::remove(files.filePath("terminal.key")));
    StartServer();
    EXPECT_EQ(Status(Post(query, kDemoAgent, "a-new-demo-key")), 401);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HO_TERMINAL_KEY"), 0);
}

TEST_P(HeadOfficeStartTest, RefusesAPortInUse)
{
    HeadOfficeOptions options = Options();
    options.port = server->Port();
    HeadOfficeServer second(options);
    EXPECT_THROW(second.Start(), std::runtime_error);
    EXPECT_EQ(Status(Post(Sql("SELECT 1 AS X"))), 200);
}

TEST_P(HeadOfficeStartTest, KeepsNoKeyInTheClear)
{
    QSqlQuery q(Connection());
    ASSERT_TRUE(q.exec("SELECT TKHASH FROM HO_TERMINAL_KEY"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().size(), 64);
    EXPECT_NE(q.value(0).toString(), QString::fromLatin1(kDemoKey));
}

TEST_P(HeadOfficeStartTest, ServesTheSiteFiles)
{
    httplib::Client client = Client();
    const auto page = client.Get("/version.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<html>3.0.0</html>");
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");

    // Bigger than one piece of the stream.
    QByteArray big(300 * 1024, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    WriteFile("site/query/archive.bz2", big);
    const auto archive = client.Get("/query/archive.bz2");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->status, 200);
    EXPECT_TRUE(QByteArray::fromStdString(archive->body) == big);

    for (const char* path : {"/../secret.txt", "/query/../../secret.txt", "/%2e%2e/secret.txt", "/query/%2E%2E/../secret.txt",
                             "/query", "/query/", "/", "/missing.html", "/BIN"}) {
        const auto result = client.Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_NE(result->status, 200) << path;
        EXPECT_EQ(result->body.find("not for terminals"), std::string::npos) << path;
    }
}

class HeadOfficeWithoutKeyTest : public HeadOfficeTest {
protected:
    QString DemoKeyFile() override { return files.filePath("missing.key"); }
};

TEST_P(HeadOfficeWithoutKeyTest, RefusesEveryRequest)
{
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HO_TERMINAL_KEY"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM F0000"), 3);
    for (const std::string& key : {std::string(kDemoKey), std::string()}) {
        const auto result = Post(Sql("SELECT 1 AS X"), kDemoAgent, key);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401);
    }
}

KV_DATABASE_TEST_SUITE(HeadOfficeStartTest);
KV_DATABASE_TEST_SUITE(HeadOfficeWithoutKeyTest);

}  // namespace
