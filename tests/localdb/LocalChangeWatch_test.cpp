// What the local database can tell of being written between two moments: on
// SQLite any row this connection changes and any other connection's commit;
// on other engines it cannot tell, and every watch says "written".
#include "support/TestDatabase.h"

#include "localdb/LocalChangeWatch.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace {

// The fixture gives every case the same start: table A with the single row (1, 'a') and table B
// empty. The tests then write through Connection() or through a second connection to the same
// database.
class LocalChangeWatchTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // asked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* sql : {"CREATE TABLE A (K INTEGER PRIMARY KEY, S VARCHAR(20))",
                                "CREATE TABLE B (K INTEGER PRIMARY KEY)", "INSERT INTO A (K, S) VALUES (1, 'a')"})
            Run(Connection(), QString::fromLatin1(sql));
    }

    static void Run(QSqlDatabase db, const QString& sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
};

struct TWatchCase {
    const char* name;
    // The expected answer on SQLite only; on PostgreSQL the check turns every case into false.
    bool unwritten;   // on SQLite
    std::function<void(QSqlDatabase own, QSqlDatabase other)> meanwhile;
};

TEST_P(LocalChangeWatchTest, TellsWhetherAnyoneWroteMeanwhile)
{
    const auto run = [](QSqlDatabase db, const char* sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << ": " << q.lastError().text().toStdString();
    };
    // The cases run in this order on the same tables, with no reset between them. The insert of
    // key 1 into B works because no other case fills B.
    const TWatchCase cases[] = {
        {"nothing", true, [](QSqlDatabase, QSqlDatabase) {}},
        {"reads of both", true,
         [&](QSqlDatabase own, QSqlDatabase other) {
             run(own, "SELECT * FROM A");
             run(other, "SELECT * FROM A");
         }},
        {"an update that finds no row", true, [&](QSqlDatabase own, QSqlDatabase) { run(own, "UPDATE A SET S = 'x' WHERE K = 9"); }},
        {"a row of this connection", false, [&](QSqlDatabase own, QSqlDatabase) { run(own, "UPDATE A SET S = 'b'"); }},
        {"a row of another table", false, [&](QSqlDatabase own, QSqlDatabase) { run(own, "INSERT INTO B (K) VALUES (1)"); }},
        {"a row written and rolled back", false,
         [&](QSqlDatabase own, QSqlDatabase) {
             // The rollback puts the old text back, yet the watch must still report a write: it
             // tells of writing, not of a lasting difference.
             ASSERT_TRUE(own.transaction());
             run(own, "UPDATE A SET S = 'c'");
             ASSERT_TRUE(own.rollback());
         }},
        {"another connection's commit", false,
         [&](QSqlDatabase, QSqlDatabase other) { run(other, "UPDATE A SET S = 'd'"); }},
    };
    // Opened once before the loop, so that opening it falls outside every watched stretch.
    QSqlDatabase other = Db().Open();
    for (const TWatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new watch for each case takes its starting point after the writes of the cases before;
        // a shared one would go on saying "written" from the first write onwards.
        const TLocalChangeWatch watch(Connection());
        c.meanwhile(Connection(), other);
        EXPECT_EQ(watch.Unwritten(), c.unwritten && !IsPostgres());
    }
}

KV_DATABASE_TEST_SUITE(LocalChangeWatchTest);

} // namespace
