#pragma once
// Runs stored procedures and free queries on one Qt Sql connection, for the
// local database and for the head-office stand-in alike.
//
// A procedure is an SQL script whose statements name their parameters
// ":A_CMCD". A caller's parameter "@A_CMCD", "A_CMCD" or "@a_cmcd" fills it;
// a parameter the caller does not pass is NULL, a caller's parameter the
// script does not name is ignored. Every value is bound, never pasted into
// the text. Money is bound as decimal text ("1234.5000"): a script that does
// arithmetic on a money parameter casts it (CAST(:A_AMT AS NUMERIC(19,4))).
//
// A call runs all statements of the procedure in one transaction: committed
// when all succeed, rolled back when one fails. It returns the rows of the
// last statement that returns rows (an empty row set when none does). A
// procedure that only reads (see ReadsOnly) takes no write lock on SQLite:
// its transaction is a deferred one, so it runs beside another connection's
// writes and sees what was committed before it began. On PostgreSQL it runs
// without a transaction of its own; at READ COMMITTED each of its statements
// sees what was committed before that statement, as inside one.
//
// A native procedure is a C++ function registered under a procedure name; it
// wins over a script of the same name and runs inside the call's transaction.
//
// Errors are ProcedureError: the driver's text with the procedure's name, or
// "procedure not found: NAME".
//
// A connection belongs to one thread: a runner is used on the thread of its
// connection. A runner keeps the scripts it has parsed and their statements
// prepared on its connection (copies share them); it ends before its
// connection is closed.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class ProcedureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Finds the script text of a procedure by its normalised name (see
// ProcedureRunner::NormaliseName); nullopt when there is none.
using ScriptSource = std::function<std::optional<QString>(const QString& normalisedName)>;

// A procedure written in C++: gets the connection (inside the call's
// transaction) and the caller's parameters; throws on failure.
using NativeProcedure = std::function<TRowSet(QSqlDatabase& db, const TProcParams& params)>;

// Scripts from the files "NAME.sql" of a folder, the name matched without
// regard to letter case. The listing and the texts are kept, and read again
// when the folder or the file changes, so a script put in place or edited
// later is found.
ScriptSource ScriptFolder(const QString& dir);

class ProcedureRunner {
public:
    ProcedureRunner(QSqlDatabase db, ScriptSource scripts);

    // Runs a procedure; the name may be written "[GP_X]" or "GP_X_local;1".
    TRowSet Call(const QString& name, const TProcParams& params);

    // Runs free SQL (one or more statements) in one transaction with the same
    // binding. With readOnly the transaction is a read-only one: a statement
    // that writes fails and nothing changes.
    TRowSet Query(const QString& sql, const TProcParams& params, bool readOnly);

    QSqlDatabase& Database() { return db_; }

    // How many COMMITs Call and Query have sent. A call that failed on a lost
    // connection after its COMMIT went out may have kept its changes.
    std::uint64_t CommitsSent() const { return commitsSent_; }

    // With on, Call runs inside a transaction its owner has begun, in a
    // savepoint of its own: a failed call undoes only its own changes, and
    // the owner's COMMIT makes them durable.
    void SetCallsInsideTransaction(bool on) { insideTransaction_ = on; }

    // Whether the procedure only reads: a native one registered so, or a
    // script whose every statement is a SELECT. False for a procedure that
    // is not found (Call then reports it).
    bool ReadsOnly(const QString& name);

    // Registers (or replaces) a native procedure for every runner; one that
    // writes nothing is registered with readsOnly.
    static void RegisterNative(const QString& name, NativeProcedure fn, bool readsOnly = false);
    // "[gp_x_Local];1" -> "GP_X_LOCAL": brackets, a ";n" suffix and blanks
    // dropped, upper case. Names are compared in this form.
    static QString NormaliseName(const QString& name);

    struct Prepared;   // parsed scripts and prepared statements of the connection

private:
    QSqlDatabase db_;
    ScriptSource scripts_;
    std::shared_ptr<Prepared> prepared_;
    bool insideTransaction_ = false;
    std::uint64_t commitsSent_ = 0;
};

// A statement of a native procedure, prepared once per runner: during a
// runner's call on db it is that runner's statement for sql (kept for its
// later calls once the call's transaction has committed), otherwise one
// prepared for this use alone. A query it reads ends with it.
class KeptStatement {
public:
    KeptStatement(const QSqlDatabase& db, const QString& sql);
    ~KeptStatement();
    KeptStatement(const KeptStatement&) = delete;
    KeptStatement& operator=(const KeptStatement&) = delete;

    // False when the statement did not prepare (Query() holds the error).
    bool Prepared() const { return prepared_; }
    QSqlQuery& Query() { return *query_; }

private:
    std::unique_ptr<QSqlQuery> own_;
    QSqlQuery* query_ = nullptr;
    bool prepared_ = false;
};

// Runs the statements of an SQL text on db inside the caller's transaction
// and returns the rows of the last statement that returns rows. For native
// procedures that run SQL of their own; throws ProcedureError naming `what`.
TRowSet RunStatements(QSqlDatabase& db, const QString& sql, const TProcParams& params,
                      const QString& what);
