/*
 * Opens databases by settings and connection name with OpenDatabase, takes them away with
 * CloseDatabase, and checks what each connection may do in between. Qt keeps connections in a
 * registry shared by the whole process, so names are drawn fresh, and handles and queries have to
 * be gone before a name is removed. Failures are expected as std::runtime_error, with no
 * connection left under the name. Most of the tests use SQLite files in a temporary folder; the
 * parameterised suite at the end takes its database from the shared fixture and has extra checks
 * for PostgreSQL.
 */
#include "platform/LocalDatabase.h"

#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

QString uniqueName()
{
    // Qt replaces a connection when its name is used again, so with a fixed name two connections
    // open in one test would end each other.
    return QStringLiteral("localdb-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Gives the first column of the first row. A query without rows throws just as a failed one does,
// so "no row" can't pass for a zero or an empty value.
QVariant scalar(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
    return q.value(0);
}

TDbSettings at(const QString& host, const QString& databaseName)
{
    TDbSettings settings;
    settings.host = host;
    settings.databaseName = databaseName;
    return settings;
}

// Returns false instead of throwing, so that a test can expect a refusal. The query ends with the
// call and keeps no statement open on the connection.
bool exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    return q.exec(sql);
}

// Opens and closes one connection for the test's body.
class Connection {
public:
    // If OpenDatabase throws, the object was never built and its destructor doesn't run, so no
    // CloseDatabase follows.
    Connection(const TDbSettings& settings, const QString& folder, DbAccess access = DbAccess::ReadWrite)
        : name_(uniqueName()), db_(OpenDatabase(settings, name_, folder, access))
    {
    }
    ~Connection()
    {
        // The handle is let go first: Qt warns about a connection that is removed while a
        // QSqlDatabase still refers to it.
        db_ = QSqlDatabase();
        CloseDatabase(name_);
    }
    QSqlDatabase& db() { return db_; }

private:
    // Must stay declared before db_. Members are initialised in the order of their declaration,
    // and opening db_ already uses the name.
    QString name_;
    QSqlDatabase db_;
};

TEST(LocalDatabase, SqliteFileRunsInWalModeWithBusyTimeoutAndForeignKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nothing here makes home/, so finding the file in it shows that opening creates the folder
    // too.
    const QString folder = dir.filePath("home/");
    Connection c(at(QString(), "KVLB"), folder);
    EXPECT_TRUE(QFileInfo::exists(folder + "KVLB.db"));
    EXPECT_EQ(scalar(c.db(), "PRAGMA journal_mode").toString(), "wal");
    EXPECT_GE(scalar(c.db(), "PRAGMA busy_timeout").toInt(), 5000);
    EXPECT_EQ(scalar(c.db(), "PRAGMA foreign_keys").toInt(), 1);
    ASSERT_TRUE(exec(c.db(), "CREATE TABLE parent (id INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(exec(c.db(), "CREATE TABLE child (id INTEGER REFERENCES parent(id))"));
    // No parent has id 1. SQLite enforces such a reference only on connections with foreign keys
    // switched on, so the refusal shows the setting at work.
    EXPECT_FALSE(exec(c.db(), "INSERT INTO child VALUES (1)"));
}

TEST(LocalDatabase, HostMayNameTheFolderOrTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty host or a folder's path means SQLite, while an address or a host name means a
    // server.
    EXPECT_TRUE(IsSqlite(at(QString(), "KVLB")));
    EXPECT_TRUE(IsSqlite(at(dir.path(), "KVLB")));
    EXPECT_FALSE(IsSqlite(at("127.0.0.1", "KVLB")));
    EXPECT_FALSE(IsSqlite(at("db.example", "KVLB")));
    {
        // The folder argument points elsewhere, so a file found in dir can only have come from the
        // host.
        Connection c(at(dir.path(), "KVLB"), "/nonexistent/");
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("KVLB.db")));
    {
        // A host that names the file itself leaves the database name without effect: the file is
        // own.db.
        Connection c(at(dir.filePath("own.db"), "ignored"), "/nonexistent/");
    }
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("own.db")));
}

TEST(LocalDatabase, DatabaseNameNeverLeavesTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString name : {"", "../KVLB", "sub/KVLB", "a\\b"}) {
        const QString connection = uniqueName();
        EXPECT_THROW(OpenDatabase(at(QString(), name), connection, dir.path()), std::runtime_error) << name.toStdString();
        // A refused name must not leave a half-made connection in the registry.
        EXPECT_FALSE(QSqlDatabase::contains(connection));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(LocalDatabase, UnreachableServerThrowsWithTheDriversMessage)
{
    // Listening without a port number lets the system choose a free one. Once the probe is closed,
    // a connection to that port is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();   // nothing listens there now
    const QString connection = uniqueName();
    try {
        OpenDatabase({"127.0.0.1", "KVLB", "sa", "secret", port}, connection, QString());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).trimmed(), "");
    }
    EXPECT_FALSE(QSqlDatabase::contains(connection));
}

TEST(LocalDatabase, ReopeningUnderTheSameNameReplacesTheConnection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = uniqueName();
    {
        // The inner blocks end each handle before its name is opened again or closed.
        QSqlDatabase first = OpenDatabase(at(QString(), "one"), name, dir.path());
        ASSERT_TRUE(exec(first, "CREATE TABLE t (a INTEGER)"));
    }
    {
        QSqlDatabase second = OpenDatabase(at(QString(), "two"), name, dir.path());
        EXPECT_TRUE(second.isOpen());
        // Table t was made in "one". A count of 0 shows that the name now leads to "two" and not
        // to the first file.
        EXPECT_EQ(scalar(second, "SELECT COUNT(*) FROM sqlite_master").toInt(), 0);
    }
    CloseDatabase(name);
    EXPECT_FALSE(QSqlDatabase::contains(name));
    CloseDatabase(name);   // a second close does nothing
}

TEST(LocalDatabase, SqliteReaderIsNotBlockedAndWriterWaitsForTheLock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TDbSettings settings = at(QString(), "KVLB");
    Connection writer(settings, dir.path());
    ASSERT_TRUE(exec(writer.db(), "CREATE TABLE t (a INTEGER)"));
    // Takes SQLite's write lock at once, rather than at the first change, and holds it until the
    // COMMIT below.
    ASSERT_TRUE(exec(writer.db(), "BEGIN IMMEDIATE"));
    ASSERT_TRUE(exec(writer.db(), "INSERT INTO t VALUES (1)"));

    Connection reader(settings, dir.path(), DbAccess::ReadOnly);
    // In WAL mode a reader goes on beside an open write transaction and sees the last committed
    // state, here no rows.
    EXPECT_EQ(scalar(reader.db(), "SELECT COUNT(*) FROM t").toInt(), 0);

    // A second writer on its own thread waits until the first one commits.
    std::atomic<bool> inserted = false;
    // A plain string is enough, because it is read only after join(). The flag is atomic because
    // it is also read while the thread runs.
    std::string error;
    std::thread other([&] {
        try {
            // Qt allows a connection to be used only in the thread that created it, so this one is
            // opened here and not outside.
            Connection second(settings, dir.path());
            if (exec(second.db(), "INSERT INTO t VALUES (2)"))
                inserted = true;
            else
                error = second.db().lastError().text().toStdString();
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    // Well under the busy timeout of at least 5000 ms, so the second writer should still be
    // waiting and not have given up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(inserted);
    ASSERT_TRUE(exec(writer.db(), "COMMIT"));
    other.join();
    EXPECT_TRUE(inserted) << error;
    // The reader's first query is finished and holds no old snapshot, so it now sees both rows, 1
    // and 2.
    EXPECT_EQ(scalar(reader.db(), "SELECT COUNT(*) FROM t").toInt(), 2);
}

// The procedure runner relies on it: text that its statement cutter reads as
// one statement never runs as two.
TEST(LocalDatabase, SqliteNeverRunsTwoStatementsFromOneText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Connection c(at(QString(), "KVLB"), dir.path());
    ASSERT_TRUE(exec(c.db(), "CREATE TABLE t (a INTEGER)"));
    ASSERT_TRUE(exec(c.db(), "INSERT INTO t VALUES (1)"));
    EXPECT_FALSE(exec(c.db(), "SELECT 1; DELETE FROM t"));
    QSqlQuery q(c.db());
    // The refusal may come from prepare or from exec; either one will do.
    EXPECT_FALSE(q.prepare("SELECT a FROM t; DELETE FROM t") && q.exec());
    q.finish();
    // The one row is still there, so neither attempt ran its DELETE.
    EXPECT_EQ(scalar(c.db(), "SELECT COUNT(*) FROM t").toInt(), 1);
}

class LocalDatabaseEngines : public DatabaseTest {};

TEST_P(LocalDatabaseEngines, ReadOnlyConnectionReadsButNeverWrites)
{
    // Inside the fixture this name is the inherited method, which hides the helper class of the
    // same name above.
    QSqlDatabase db = Connection();
    ASSERT_TRUE(exec(db, "CREATE TABLE t (a INTEGER)"));
    ASSERT_TRUE(exec(db, "INSERT INTO t VALUES (1)"));
    // Opened after the table was made, since opening for reading doesn't create a missing SQLite
    // file.
    QSqlDatabase readOnly = Db().Open(DbAccess::ReadOnly);
    EXPECT_EQ(scalar(readOnly, "SELECT COUNT(*) FROM t").toInt(), 1);
    EXPECT_FALSE(exec(readOnly, "INSERT INTO t VALUES (2)"));
    EXPECT_FALSE(exec(readOnly, "DELETE FROM t"));
    if (IsPostgres()) {
        // Every transaction of the session is read-only.
        EXPECT_EQ(scalar(readOnly, "SHOW default_transaction_read_only").toString(), "on");
    }
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM t").toInt(), 1);
    Db().Close(readOnly);
}

TEST_P(LocalDatabaseEngines, FailedOpenThrowsAndLeavesNoConnection)
{
    TDbSettings settings = Db().Settings();
    settings.databaseName = "kv_does_not_exist";
    const QString name = uniqueName();
    // SQLite makes a missing file, except for reading.
    EXPECT_THROW(OpenDatabase(settings, name, Db().SqliteFolder(), DbAccess::ReadOnly), std::runtime_error);
    EXPECT_FALSE(QSqlDatabase::contains(name));
    // Opened for writing, SQLite would simply make the file, so only PostgreSQL can fail here.
    if (IsPostgres()) {
        EXPECT_THROW(OpenDatabase(settings, name, QString()), std::runtime_error);
    }
}

KV_DATABASE_TEST_SUITE(LocalDatabaseEngines);

} // namespace
