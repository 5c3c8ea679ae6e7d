// Files written as a batch: nothing is in place before the batch is placed,
// a batch given up leaves the files as they were, and a placed batch leaves
// no temporary files behind.
#include "updates/StagedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one in comparisons.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void Write(const QString& path, const QByteArray& data)
{
    // The file is closed when f goes out of scope, so the data is on disk once Write returns.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class StagedFiles : public ::testing::Test {
protected:
    QString File(const QString& name) const { return folder.filePath(name); }
    QStringList Names() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }
    // GoogleTest makes a new fixture for each test, so every test starts with an empty folder,
    // which is removed with the fixture.
    QTemporaryDir folder;
};

TEST_F(StagedFiles, NothingIsInPlaceBeforeTheBatchIsPlaced)
{
    Write(File("a.sql"), "old a");
    {
        // The batch lives in an inner block so that its destructor has run before the folder is
        // listed.
        TStagedFiles batch;
        batch.Stage(File("a.sql"), "new a");
        batch.Stage(File("b.sql"), "new b");
        EXPECT_EQ(Read(File("a.sql")), "old a");
        EXPECT_FALSE(QFile::exists(File("b.sql")));
        batch.Place();
        EXPECT_EQ(Read(File("a.sql")), "new a");
        EXPECT_EQ(Read(File("b.sql")), "new b");
    }
    EXPECT_EQ(Names(), QStringList({"a.sql", "b.sql"})) << "no temporary file stays";
}

TEST_F(StagedFiles, ABatchGivenUpLeavesTheFilesAsTheyWere)
{
    Write(File("a.sql"), "old a");
    {
        TStagedFiles batch;
        batch.Stage(File("a.sql"), "new a");
        batch.Stage(File("b.sql"), "new b");
    }
    // The batch went without Place: a.sql keeps its old text, and b.sql, which did not exist
    // before, must not appear.
    EXPECT_EQ(Read(File("a.sql")), "old a");
    EXPECT_EQ(Names(), QStringList({"a.sql"}));
}

TEST_F(StagedFiles, AFileThatCannotBeWrittenIsRefused)
{
    TStagedFiles batch;
    // The folder is missing, so the failure shows at Stage already, not at Place. The batch stays
    // usable: b.sql is staged and placed afterwards, and nothing of the refused file remains.
    EXPECT_THROW(batch.Stage(File("no such folder/a.sql"), "a"), std::runtime_error);
    batch.Stage(File("b.sql"), "b");
    batch.Place();
    EXPECT_EQ(Names(), QStringList({"b.sql"}));
}

} // namespace
