// The SQLite writer that commits concurrent calls as one group: every call
// that succeeds is stored and visible once it returns, a failing call undoes
// only its own changes, and a call's error reaches its caller.
#include "GroupCommit.h"

#include "platform/LocalDatabase.h"
#include "platform/ProcedureRunner.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QString kWriter = QStringLiteral("group-commit-writer");
const QString kReader = QStringLiteral("group-commit-reader");

class GroupCommitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        settings_.databaseName = QStringLiteral("group");
        QSqlDatabase db = OpenDatabase(settings_, kReader, Folder());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (V INTEGER PRIMARY KEY)")));
    }

    void TearDown() override { CloseDatabase(kReader); }

    QString Folder() const { return folder_.path() + '/'; }

    // The scripts: STORE inserts :V; BROKEN inserts :V, then fails.
    std::unique_ptr<GroupCommit> Writer()
    {
        return std::make_unique<GroupCommit>(
            [this] {
                runner_.emplace(OpenDatabase(settings_, kWriter, Folder()), [](const QString& name) -> std::optional<QString> {
                    if (name == u"STORE")
                        return QStringLiteral("INSERT INTO T (V) VALUES (:V)");
                    if (name == u"BROKEN")
                        return QStringLiteral("INSERT INTO T (V) VALUES (:V); INSERT INTO MISSING VALUES (1)");
                    return std::nullopt;
                });
                runner_->SetCallsInsideTransaction(true);
            },
            [this] {
                runner_.reset();
                CloseDatabase(kWriter);
            },
            [this]() -> QSqlDatabase& { return runner_->Database(); });
    }

    void Call(GroupCommit& writer, const char* procedure, int value)
    {
        writer.Run([&] { runner_->Call(QString::fromLatin1(procedure), {Param(QStringLiteral("@V"), value)}); });
    }

    // Read on a connection of its own: what is committed.
    bool Stored(int value)
    {
        QSqlQuery q(QSqlDatabase::database(kReader));
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM T WHERE V = ?"));
        q.addBindValue(value);
        return q.exec() && q.next() && q.value(0).toInt() == 1;
    }

    int Count()
    {
        QSqlQuery q(QSqlDatabase::database(kReader));
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM T")) && q.next() ? q.value(0).toInt() : -1;
    }

    QTemporaryDir folder_;
    TDbSettings settings_;
    std::optional<ProcedureRunner> runner_;   // the writer thread's
};

TEST_F(GroupCommitTest, ConcurrentCallsAreCommittedBeforeTheyReturnAndAFailureUndoesOnlyItself)
{
    auto writer = Writer();
    constexpr int kThreads = 40;
    constexpr int kCalls = 10;
    std::atomic<int> notVisible{0}, wrongErrors{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < kCalls; ++n) {
                const int value = t * kCalls + n;
                const bool broken = value % 7 == 3;
                try {
                    Call(*writer, broken ? "BROKEN" : "STORE", value);
                    if (broken)
                        ++wrongErrors;
                } catch (const ProcedureError& e) {
                    if (!broken || !QString::fromUtf8(e.what()).contains(QLatin1String("MISSING")))
                        ++wrongErrors;
                }
                if (!broken) {
                    // Visible to another connection the moment the call returns.
                    QSqlDatabase db = OpenDatabase(settings_, QStringLiteral("check-%1").arg(t), Folder());
                    QSqlQuery q(db);
                    q.prepare(QStringLiteral("SELECT COUNT(*) FROM T WHERE V = ?"));
                    q.addBindValue(value);
                    if (!q.exec() || !q.next() || q.value(0).toInt() != 1)
                        ++notVisible;
                }
            }
            CloseDatabase(QStringLiteral("check-%1").arg(t));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(notVisible, 0);
    EXPECT_EQ(wrongErrors, 0);
    int broken = 0;
    for (int value = 0; value < kThreads * kCalls; ++value) {
        broken += value % 7 == 3;
        EXPECT_EQ(Stored(value), value % 7 != 3) << value;
    }
    EXPECT_EQ(Count(), kThreads * kCalls - broken);
}

TEST_F(GroupCommitTest, AGroupThatCannotCommitAnswersEveryCallWithTheError)
{
    auto writer = Writer();
    Call(*writer, "STORE", 1);
    // A second writer holds the file: the group cannot begin.
    QSqlDatabase db = QSqlDatabase::database(kReader);
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 0")));
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
    std::thread blocked([&] {
        try {
            Call(*writer, "STORE", 2);
            ADD_FAILURE() << "a call was answered while its group could not be written";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("BEGIN IMMEDIATE"))) << e.what();
        }
    });
    blocked.join();
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("ROLLBACK")));
    Call(*writer, "STORE", 3);
    EXPECT_TRUE(Stored(1));
    EXPECT_FALSE(Stored(2));
    EXPECT_TRUE(Stored(3));
}

} // namespace
