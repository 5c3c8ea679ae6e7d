#pragma once
// Free SQL from terminals. A free query is one statement that reads (it
// begins with SELECT or WITH). It runs on a connection of its own that cannot
// write or change settings and sees the shop tables only through the views of
// FreeQueryTables.h (see SqliteReadGuard.h and PostgresFreeViews.h): the rows
// of the terminal's company, and of its store where a table has a store
// column. It may run for a limited time, and its answer is capped in rows and
// bytes.
#include "TerminalAuth.h"
#include "platform/LocalDatabase.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// The query is refused; the message says why (for the terminal).
class FreeQueryRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Room for the largest answer a shop asks for: its item master (a shop of
// 100,000 items reads tens of megabytes of cells).
// A PostgreSQL session may grow by sessionMemory for one query where the
// server runs on this machine (BackendMemoryWatch.h); an SQLite connection
// keeps to its page cache, spilling to temporary files, and values of 4 MB.
struct FreeQueryLimits {
    std::chrono::milliseconds time{5000};
    int maxRows = 500000;
    qint64 maxBytes = 128 * 1024 * 1024;
    qint64 sessionMemory = 256 * 1024 * 1024;
};

class SqliteReadGuard;

class FreeQueryReader {
public:
    // settings: SQLite, the shop database (opened read-only); PostgreSQL, the
    // reader role's login. Throws std::runtime_error.
    FreeQueryReader(const TDbSettings& settings, const QString& connectionName, const QString& sqliteFolder,
                    FreeQueryLimits limits = {});
    ~FreeQueryReader();
    FreeQueryReader(const FreeQueryReader&) = delete;
    FreeQueryReader& operator=(const FreeQueryReader&) = delete;

    QSqlDatabase& Database() { return db_; }
    // Whether the connection still answers.
    bool Alive();

    // Runs sql for who and gives its answer's bytes (BinProtocol.h's row
    // set). owner: the worker's own connection (PostgreSQL records on it
    // whose rows this session sees). Throws FreeQueryRefused, else
    // std::runtime_error.
    std::string Run(QSqlDatabase& owner, const TerminalId& who, const QString& sql, const TProcParams& params);

private:
    std::string Answer(const QString& statement, const TProcParams& params);
    void Stopped(const QSqlError& error) const;

    QString connectionName_;
    FreeQueryLimits limits_;
    QSqlDatabase db_;
    bool postgres_ = false;
    std::unique_ptr<SqliteReadGuard> guard_;
    int pid_ = 0;
    std::optional<TerminalId> recorded_;   // PostgreSQL: whose rows the session sees
    bool spent_ = false;   // a query outgrew its memory: the session is not used again
};

// The statement of a free query; throws FreeQueryRefused unless sql is one
// statement beginning with SELECT or WITH.
QString FreeQueryStatement(const QString& sql);
