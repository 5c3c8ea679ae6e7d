/*
 * Checks that a unit of work run by TOrderWork::Run is whole or absent, both to other connections
 * and after a failure. One test has two writer threads replace a table's rows while a reader
 * thread judges what it selects; the other fails a nested unit and looks at what is left. Threads
 * open their own connections and share only atomics.
 */
#include "records/OpenOrderSql.h"

#include "platform/LocalDatabase.h"
#include "support/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <thread>

namespace {

// Two terminals rewriting one table's rows (delete, then append) while a
// third reads them: every read sees one whole write, and so does the end.
class OpenOrderSql : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        QSqlQuery q(Connection());
        ASSERT_TRUE(q.exec("CREATE TABLE ROWS_OF_TABLE (FL_NO SMALLINT NOT NULL, TBL_NO SMALLINT NOT NULL, "
                           "WRITER INTEGER, ROUND INTEGER)"))
            << q.lastError().text().toStdString();
    }

    static constexpr int kRows = 5;
    static constexpr int kRounds = 25;

    // Runs fn on a thread with a connection of its own.
    template <class F>
    std::thread Terminal(const QString& name, F fn)
    {
        return std::thread([this, name, fn] {
            {
                // Opened inside the thread because Qt ties a connection to the thread that made
                // it. The inner block drops this handle before CloseDatabase, as Qt wants no copy
                // alive when a connection is removed.
                QSqlDatabase db = OpenDatabase(Db().Settings(), name, Db().SqliteFolder());
                fn(db);
            }
            CloseDatabase(name);
        });
    }
};

TEST_P(OpenOrderSql, TerminalsNeverSeeOrLeaveATableHalfWritten)
{
    std::atomic<bool> writing{true};
    std::atomic<int> halfSeen{0}, reads{0}, saved{0};
    const auto writer = [&](int id) {
        // id is copied because writer's parameter is gone by the time the thread runs.
        return [&, id](QSqlDatabase db) {
            for (int round = 1; round <= kRounds; ++round) {
                try {
                    TOrderWork::Run(db, TOrderWork::TKind::Write, "write:", [&](TOrderSql& sql) {
                        sql.Exec("DELETE FROM ROWS_OF_TABLE WHERE FL_NO = ? AND TBL_NO = ?", {1, 1}, "delete:");
                        TOrderSql::Batch insert =
                            sql.Prepare("INSERT INTO ROWS_OF_TABLE (FL_NO, TBL_NO, WRITER, ROUND) VALUES (?, ?, ?, ?)",
                                        "insert:");
                        for (int i = 0; i < kRows; ++i)
                            insert.Run({1, 1, id, round});
                    });
                    ++saved;
                } catch (const TOrderFailure&) {
                    // refused after its retries: nothing of it stays
                }
            }
        };
    };
    const auto reader = [&](QSqlDatabase db) {
        while (writing) {
            TOrderWork::Run(db, TOrderWork::TKind::Read, "read:", [&](TOrderSql& sql) {
                TRowSet rows = sql.Select("SELECT WRITER, ROUND FROM ROWS_OF_TABLE WHERE FL_NO = ? AND TBL_NO = ?",
                                          {1, 1}, "select:");
                QSet<QString> writes;
                for (rows.First(); !rows.Eof(); rows.Next())
                    writes << rows.FieldByName("WRITER").AsString() + '/' + rows.FieldByName("ROUND").AsString();
                // No rows is fine, as before the first write. Five rows are not enough: three of
                // "1/7" and two of "2/4" give two keys and count as half seen.
                if (!rows.IsEmpty() && (rows.RowCount() != kRows || writes.size() != 1))
                    ++halfSeen;
            });
            ++reads;
        }
    };
    std::thread first = Terminal("terminal-1", writer(1));
    std::thread second = Terminal("terminal-2", writer(2));
    std::thread third = Terminal("terminal-3", reader);
    first.join();
    second.join();
    // Cleared after both writers end, so the reader covers all their rounds, and before its join,
    // which would otherwise wait forever.
    writing = false;
    third.join();

    EXPECT_EQ(halfSeen, 0);
    EXPECT_GT(reads, 0);
    // One writer can save at most 25 rounds, so more than 25 of the 50 proves that both got
    // through.
    EXPECT_GT(saved, kRounds);
    QSqlQuery q(Connection());
    // Rounds stay below 1000, so the key is unique per write: 1025 is writer 1, round 25, and 2001
    // is writer 2, round 1.
    ASSERT_TRUE(q.exec("SELECT COUNT(*), COUNT(DISTINCT WRITER * 1000 + ROUND) FROM ROWS_OF_TABLE"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), kRows);
    EXPECT_EQ(q.value(1).toInt(), 1);
}

TEST_P(OpenOrderSql, FailedUnitLeavesNothingAndNestedUnitsJoinIt)
{
    QSqlDatabase db = Connection();
    QSqlQuery(db).exec("INSERT INTO ROWS_OF_TABLE (FL_NO, TBL_NO, WRITER) VALUES (1, 1, 7)");
    EXPECT_THROW(TOrderWork::Run(db, TOrderWork::TKind::Write, "outer:",
                                 [&](TOrderSql& sql) {
                                     sql.Exec("DELETE FROM ROWS_OF_TABLE", {}, "delete:");
                                     TOrderWork::Run(db, TOrderWork::TKind::Write, "inner:", [](TOrderSql& inner) {
                                         inner.Exec("INSERT INTO NO_SUCH_TABLE VALUES (?)", {1}, "insert:");
                                     });
                                 }),
                 TOrderFailure);
    // This connection would see its own pending delete, so a count of 1 means the outer unit's
    // delete was undone too.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM ROWS_OF_TABLE") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_FALSE(TOrderWork::Active());
}

KV_DATABASE_TEST_SUITE(OpenOrderSql);

} // namespace
