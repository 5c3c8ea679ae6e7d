#pragma once
// A fresh database for one test, on SQLite (a file in a temporary folder) or
// on PostgreSQL (a database created on the server named by KV_TEST_PG, e.g.
// "host=127.0.0.1 port=54321 user=postgres", and dropped afterwards).
//
// Tests over both engines derive from DatabaseTest and instantiate with
// KV_DATABASE_TEST_SUITE(Suite):
//
//   class MyTest : public DatabaseTest {};
//   TEST_P(MyTest, Works) { QSqlDatabase db = Connection(); ... }
//   KV_DATABASE_TEST_SUITE(MyTest);
//
// Without KV_TEST_PG the PostgreSQL half is skipped, or fails when CI=true.
// A fixture that overrides SetUp calls DatabaseTest::SetUp() first and
// returns when IsSkipped() or HasFatalFailure().
#include "platform/LocalDatabase.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class TestDatabase {
public:
    // engine: "sqlite" or "postgres". Throws std::runtime_error when the
    // database cannot be made; Available() is false when PostgreSQL has no
    // server (KV_TEST_PG unset). With a prepared database of the same engine
    // (closed by everyone), the new one starts as its copy.
    explicit TestDatabase(const std::string& engine, const TestDatabase* copyOf = nullptr);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool Available() const { return available_; }
    bool IsPostgres() const { return postgres_; }
    const TDbSettings& Settings() const { return settings_; }
    QString SqliteFolder() const;   // with a trailing '/'

    // A new connection of the calling thread; closed when this object goes.
    QSqlDatabase Open(DbAccess access = DbAccess::ReadWrite);
    // Closes one connection opened by Open and empties db.
    void Close(QSqlDatabase& db);

    // KV_TEST_PG read into settings (databaseName empty); false when unset.
    static bool ServerSettings(TDbSettings& settings);

    // Prepared databases live until the test program ends: Keep holds one,
    // ReleaseKept (called by the test main while Qt still runs) drops them.
    static TestDatabase* Keep(std::unique_ptr<TestDatabase> db);
    static void ReleaseKept();

private:
    bool available_ = false;
    bool postgres_ = false;
    TDbSettings settings_;
    TDbSettings admin_;
    std::unique_ptr<QTemporaryDir> dir_;
    QStringList connections_;
};

class DatabaseTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    // A prepared database that the test's database starts as a copy of, for
    // fixtures whose every test needs the same costly set-up; none by default.
    virtual const TestDatabase* Prepared(const std::string& engine) { return nullptr; }

    TestDatabase& Db() { return *db_; }
    // The test's first connection, opened in SetUp.
    QSqlDatabase Connection() { return connection_; }
    bool IsPostgres() const { return db_ && db_->IsPostgres(); }

private:
    std::unique_ptr<TestDatabase> db_;
    QSqlDatabase connection_;
};

#define KV_DATABASE_TEST_SUITE(Suite)                                                    \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values("sqlite", "postgres"), \
                             [](const ::testing::TestParamInfo<std::string>& info) { return info.param; })
