/*
 * Makes a throwaway database for a test and removes it again. The constructor sets up a temporary
 * folder for SQLite, or creates a uniquely named PostgreSQL database through an admin connection,
 * and can start either from a prepared copy. Connections get generated names that the object
 * records, so that its destructor can close them before the database goes. DatabaseTest ties this
 * to a test: SetUp makes the database and opens one connection, TearDown lets go of both.
 */
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>
#include <vector>

namespace {

QString newConnectionName()
{
    return QStringLiteral("kvtest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Runs one statement on a short-lived connection to the server's
// maintenance database.
void adminExec(const TDbSettings& admin, const QString& sql)
{
    const QString name = newConnectionName();
    QString error;
    {
        // db and q must be gone before CloseDatabase, because Qt wants no handle left on a
        // connection that is removed. The error text is therefore carried out of the block and
        // thrown afterwards.
        QSqlDatabase db = OpenDatabase(admin, name, QString());
        QSqlQuery q(db);
        if (!q.exec(sql))
            error = q.lastError().text();
    }
    CloseDatabase(name);
    if (!error.isEmpty())
        throw std::runtime_error((sql + QStringLiteral(": ") + error).toStdString());
}

bool runningUnderCi()
{
    return qgetenv("CI") == "true";
}

std::vector<std::unique_ptr<TestDatabase>>& kept()
{
    // ReleaseKept empties this list from main; databases left in it would be destroyed only after
    // main, when the application object is gone.
    static std::vector<std::unique_ptr<TestDatabase>> databases;
    return databases;
}

} // namespace

bool TestDatabase::ServerSettings(TDbSettings& settings)
{
    const QString setting = qEnvironmentVariable("KV_TEST_PG").trimmed();
    if (setting.isEmpty())
        return false;
    settings = TDbSettings();
    for (const QString& pair : setting.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0);
        // Everything after the first '=' is the value, so "password=a=b" gives "a=b". A value
        // cannot hold a blank, since blanks separate the pairs.
        const QString value = pair.section(u'=', 1);
        if (key == u"host")
            settings.host = value;
        else if (key == u"port")
            settings.port = value.toInt();
        else if (key == u"user")
            settings.user = value;
        else if (key == u"password")
            settings.password = value;
    }
    return true;
}

TestDatabase::TestDatabase(const std::string& engine, const TestDatabase* copyOf)
{
    if (engine == "sqlite") {
        dir_ = std::make_unique<QTemporaryDir>();
        if (!dir_->isValid())
            throw std::runtime_error("cannot create a temporary folder");
        settings_.databaseName = QStringLiteral("test");
        if (copyOf && !QFile::copy(copyOf->SqliteFolder() + QStringLiteral("test.db"), SqliteFolder() + QStringLiteral("test.db")))
            throw std::runtime_error("cannot copy the prepared database");
        available_ = true;
        return;
    }
    if (engine != "postgres")
        throw std::invalid_argument("unknown database engine " + engine);
    postgres_ = true;
    // Returning here leaves available_ false, so Open throws and the destructor drops nothing.
    if (!ServerSettings(admin_))
        return;
    admin_.databaseName = QStringLiteral("postgres");
    settings_ = admin_;
    // Only our own generated name is written into the statement.
    settings_.databaseName = QStringLiteral("kvtest_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate64(), 0, 16);
    // PostgreSQL lets template0 be copied with another encoding than its own. It refuses to copy a
    // source that still has sessions, hence the rule that a prepared database is closed by
    // everyone.
    const QString source = copyOf ? copyOf->settings_.databaseName : QStringLiteral("template0");
    adminExec(admin_, QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE %2 STRATEGY FILE_COPY")
                          .arg(settings_.databaseName, source));
    available_ = true;
}

TestDatabase::~TestDatabase()
{
    for (const QString& name : connections_)
        CloseDatabase(name);
    if (postgres_ && available_) {
        try {
            adminExec(admin_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(settings_.databaseName));
        } catch (const std::exception& e) {
            // An exception leaving a destructor would end the program, so a failed drop is
            // reported as a test failure.
            ADD_FAILURE() << e.what();
        }
    }
}

TestDatabase* TestDatabase::Keep(std::unique_ptr<TestDatabase> db)
{
    kept().push_back(std::move(db));
    return kept().back().get();
}

void TestDatabase::ReleaseKept()
{
    kept().clear();
}

QString TestDatabase::SqliteFolder() const
{
    return dir_ ? dir_->path() + u'/' : QString();
}

QSqlDatabase TestDatabase::Open(DbAccess access)
{
    if (!available_)
        throw std::logic_error("no database server for this test");
    const QString name = newConnectionName();
    QSqlDatabase db = OpenDatabase(settings_, name, SqliteFolder(), access);
    connections_.append(name);
    return db;
}

void TestDatabase::Close(QSqlDatabase& db)
{
    const QString name = db.connectionName();
    db = QSqlDatabase();
    // A connection that this object did not open is left open, though db is emptied all the same.
    if (connections_.removeAll(name))
        CloseDatabase(name);
}

void DatabaseTest::SetUp()
{
    try {
        db_ = std::make_unique<TestDatabase>(GetParam(), Prepared(GetParam()));
        if (!db_->Available()) {
            if (runningUnderCi())
                FAIL() << "CI=true but KV_TEST_PG is not set: the PostgreSQL tests cannot run";
            GTEST_SKIP() << "KV_TEST_PG is not set: PostgreSQL tests skipped (scripts/test starts a server)";
        }
        connection_ = db_->Open();
    } catch (const std::exception& e) {
        FAIL() << "cannot make the test database: " << e.what();
    }
}

void DatabaseTest::TearDown()
{
    // The handle goes first, because destroying db_ closes the connection behind it.
    connection_ = QSqlDatabase();
    db_.reset();
}
