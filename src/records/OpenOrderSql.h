#pragma once
// Statements on the open-order tables of the local database (TBLMST, TBLDTL,
// TBLSST, TBLMMO, TBLDCM, TBLORD, their backups, TBLSALELIST), run as units
// of work so that a table's order is never seen half written.
//
// TOrderWork::Run runs a body in one transaction of the local connection:
// SQLite BEGIN IMMEDIATE (writers take their turns); PostgreSQL SERIALIZABLE
// for writes, so that two terminals rewriting one table cannot interleave
// their deletes and appends, and REPEATABLE READ READ ONLY for reads, so that
// the six tables of one load come from one moment. A Run inside a running one
// joins it: the outermost commits, or rolls back when the body throws. A write
// that PostgreSQL refuses for a conflict with another terminal (serialization
// failure, deadlock) runs again from the start, up to a few times; its body
// must therefore only read the bill, never change it (WriteOnce: a body that
// changes the bill, never run again).
//
// Failures are TOrderFailure, carrying the whole log line of the operation
// that failed ("TDM.SaveSaleDtl Error:" + message).
#include "platform/RowSet.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <deque>
#include <functional>
#include <stdexcept>

class TOrderFailure : public std::runtime_error {
public:
    TOrderFailure(const QString& logLine, const QString& sqlState = QString());
    const QString& LogLine() const { return logLine_; }
    // PostgreSQL's refusal for a conflict with a concurrent transaction.
    bool IsConflict() const;

private:
    QString logLine_;
    QString sqlState_;
};

// The statements of one unit of work. Queries live until the transaction has
// ended (PostgreSQL frees a prepared statement only outside a failed one).
class TOrderSql {
public:
    explicit TOrderSql(QSqlDatabase db) : db_(db) {}

    // Runs one statement with positional '?' values; the number of rows it
    // changed. logPrefix begins the failure's log line.
    int Exec(const QString& sql, const QVariantList& values, const QString& logPrefix);
    TRowSet Select(const QString& sql, const QVariantList& values, const QString& logPrefix);

    // One prepared statement run many times (the appends of a table's rows).
    class Batch {
    public:
        void Run(const QVariantList& values);

    private:
        friend class TOrderSql;
        Batch(QSqlQuery& q, QString logPrefix) : q_(&q), logPrefix_(std::move(logPrefix)) {}
        QSqlQuery* q_;
        QString logPrefix_;
    };
    Batch Prepare(const QString& sql, const QString& logPrefix);

    bool IsPostgres() const { return db_.driverName() == QLatin1String("QPSQL"); }

private:
    QSqlQuery& newQuery();

    QSqlDatabase db_;
    std::deque<QSqlQuery> queries_;
};

class TOrderWork {
public:
    enum class TKind { Write, WriteOnce, Read };
    // Throws TOrderFailure (logPrefix + message for a failure of the
    // transaction itself, or the body's own).
    static void Run(TKind kind, const QString& logPrefix, const std::function<void(TOrderSql&)>& body);
    // The same on a connection of the calling thread (DM's local connection above).
    static void Run(QSqlDatabase db, TKind kind, const QString& logPrefix,
                    const std::function<void(TOrderSql&)>& body);
    static bool Active();   // a unit of work runs on this thread
};

// An operation of TDM on the open-order tables. Inside a running unit of work
// its failure goes on to that unit, which is undone as a whole; alone it runs
// as a unit of its own, and a failure is logged (the TOrderFailure's line, or
// logPrefix + the message of any other exception) and answers false.
bool RunOrderOperation(TOrderWork::TKind kind, const QString& logPrefix,
                       const std::function<bool(TOrderSql&)>& body);

// A part of a running unit that may fail without undoing the rest (the
// day's bill list beside a saved order): under a savepoint; its failure is
// logged, undone, and answers false. A conflict with another terminal still
// fails the whole unit.
bool RunOptionalPart(TOrderSql& sql, const QString& logPrefix, const std::function<bool()>& body);
