#include "CommandLine.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QStringList Args(const QString& text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

TEST(HeadOfficeCommandLine, ReadsAnSqliteSetting)
{
    const auto line = ParseHeadOfficeCommandLine(
        Args("--port 0 --db /tmp/ho/headoffice.db --procedures /x/headoffice/procedures --site /x/headoffice/site "
             "--demo-terminal-key-file /run/terminal.key --port-file /tmp/ho/port --threads 3"));
    const HeadOfficeOptions& o = line.options;
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.bindAddress, "127.0.0.1");
    EXPECT_EQ(o.database.databaseName, "headoffice");
    EXPECT_EQ(o.sqliteFolder, "/tmp/ho/");
    EXPECT_EQ(o.secretFile, "/tmp/ho/headoffice.db.secret");
    EXPECT_EQ(o.proceduresFolder, "/x/headoffice/procedures/");
    EXPECT_EQ(o.schemaFolder, "/x/headoffice/schema/");
    EXPECT_EQ(o.siteFolder, "/x/headoffice/site/");
    EXPECT_EQ(o.demoTerminalKeyFile, "/run/terminal.key");
    EXPECT_EQ(o.workerThreads, 3);
    EXPECT_EQ(line.portFile, "/tmp/ho/port");
}

TEST(HeadOfficeCommandLine, ReadsAPostgresSetting)
{
    QStringList args = Args("--port 9999 --bind 127.0.0.2 --procedures /p --site /s --schema /d "
                            "--secret-file /k/ho.secret --pg");
    args << "host=127.0.0.1 port=5433 dbname=ho user=kv password='a b\\'c'";
    const auto line = ParseHeadOfficeCommandLine(args);
    const HeadOfficeOptions& o = line.options;
    EXPECT_EQ(o.port, 9999);
    EXPECT_EQ(o.bindAddress, "127.0.0.2");
    EXPECT_EQ(o.database.host, "127.0.0.1");
    EXPECT_EQ(o.database.port, 5433);
    EXPECT_EQ(o.database.databaseName, "ho");
    EXPECT_EQ(o.database.user, "kv");
    EXPECT_EQ(o.database.password, "a b'c");
    EXPECT_EQ(o.schemaFolder, "/d/");
    EXPECT_EQ(o.secretFile, "/k/ho.secret");
    EXPECT_TRUE(o.demoTerminalKeyFile.isEmpty());
    EXPECT_TRUE(o.readerUser.isEmpty());

    args << "--pg-reader-user" << "ho_free";
    EXPECT_EQ(ParseHeadOfficeCommandLine(args).options.readerUser, "ho_free");
}

TEST(HeadOfficeCommandLine, RefusesWhatItCannotUse)
{
    const QString base = "--procedures /p --site /s ";
    const QString cases[] = {
        "",
        base + "--db /a/ho.db",                                   // no port
        base + "--port 70000 --db /a/ho.db",
        base + "--port x --db /a/ho.db",
        base + "--port 1",                                        // no database
        base + "--port 1 --db /a/ho.db --pg host=h",              // both
        base + "--port 1 --db /a/ho.sqlite",
        base + "--port 1 --pg host=h\tdbname=d",                  // --pg needs a secret file
        base + "--port 1 --db /a/ho.db --threads 0",
        base + "--port 1 --db /a/ho.db --pg-reader-user r",         // a reader goes with --pg
        base + "--port 1 --db /a/ho.db --port 2",
        base + "--port 1 --db /a/ho.db --verbose 1",
        base + "--port 1 --db",
        "--site /s --port 1 --db /a/ho.db",                       // no procedures
    };
    for (const QString& c : cases)
        EXPECT_THROW(ParseHeadOfficeCommandLine(Args(c)), UsageError) << qPrintable(c);
}

TEST(PostgresSettings, RefusesMalformedText)
{
    for (const char* text : {"host=h", "dbname=d", "host=h dbname=d sslmode=off", "host=h dbname=d port=0",
                             "host=h dbname=d password='open", "host"})
        EXPECT_THROW(PostgresSettings(QString::fromUtf8(text)), UsageError) << text;
    EXPECT_EQ(PostgresSettings("host=h dbname=d").port, 5432);
}

}  // namespace
