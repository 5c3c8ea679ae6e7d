/*
 * Runs SQL on a SQLite or PostgreSQL connection as transactions that belong to the calling thread.
 * RunOrderOperation gives its body to TOrderWork::Run, which joins the unit held in tCurrent or
 * has Attempt begin, run and commit a new one. Statement failures become TOrderFailure, and the
 * error code inside it decides whether Run starts the body again. RunOptionalPart needs that
 * transaction to be open already, since it sets a savepoint in it.
 */
#include "records/OpenOrderSql.h"

#include "engine/uKV_DataModule.h"
#include "platform/Log.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

namespace {

// Includes the first try: a write in conflict sleeps 10, 20, 30 and 40 ms between tries, and the
// fifth conflict goes to the caller.
constexpr int kConflictAttempts = 5;

// The unit of work running on this thread, joined by nested runs.
thread_local TOrderSql* tCurrent = nullptr;

QString ErrorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

[[noreturn]] void Fail(const QString& logPrefix, const QSqlError& error)
{
    throw TOrderFailure(logPrefix + ErrorText(error), error.nativeErrorCode());
}

void Bind(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
}

// The wall-clock time as stored, whatever zone the driver attached.
QVariant RowValue(const QVariant& v)
{
    if (v.isNull())
        return {};
    // A stored 14:30 that arrives marked as UTC stays 14:30; converting it would shift it by the
    // zone's offset.
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return QDateTime(dt.date(), dt.time());
    }
    return v;
}

void ExecPlain(QSqlDatabase db, const QString& sql, const QString& logPrefix)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        Fail(logPrefix, q.lastError());
}

QString BeginStatement(bool postgres, TOrderWork::TKind kind)
{
    const bool write = kind != TOrderWork::TKind::Read;
    // IMMEDIATE takes SQLite's write lock at the start, so a body that reads before it writes
    // cannot fail later while upgrading its lock.
    if (!postgres)
        return write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    return write ? QStringLiteral("START TRANSACTION ISOLATION LEVEL SERIALIZABLE")
                 : QStringLiteral("START TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
}

// One attempt: begin, body, commit; rolled back when anything throws.
void Attempt(QSqlDatabase db, TOrderWork::TKind kind, const QString& logPrefix,
             const std::function<void(TOrderSql&)>& body)
{
    TOrderSql sql(db);
    // Stands outside the try: when BEGIN fails there is nothing to roll back and tCurrent is still
    // null.
    ExecPlain(db, BeginStatement(sql.IsPostgres(), kind), logPrefix);
    tCurrent = &sql;
    try {
        body(sql);
        tCurrent = nullptr;
        // PostgreSQL may report a serialization conflict only at COMMIT, so this stays inside the
        // try and reaches Run like a failure of the body.
        ExecPlain(db, QStringLiteral("COMMIT"), logPrefix);
    } catch (...) {
        tCurrent = nullptr;
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace

TOrderFailure::TOrderFailure(const QString& logLine, const QString& sqlState)
    : std::runtime_error(logLine.toStdString()), logLine_(logLine), sqlState_(sqlState)
{
}

bool TOrderFailure::IsConflict() const
{
    return sqlState_ == QLatin1String("40001") || sqlState_ == QLatin1String("40P01");
}

QSqlQuery& TOrderSql::newQuery()
{
    // A deque keeps references to its elements valid while it grows at the end; Batch holds a
    // pointer to its query and depends on that.
    QSqlQuery& q = queries_.emplace_back(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return q;
}

int TOrderSql::Exec(const QString& sql, const QVariantList& values, const QString& logPrefix)
{
    QSqlQuery& q = newQuery();
    // PostgreSQL prepares only queries and data changes, not SAVEPOINT.
    if (values.isEmpty()) {
        if (!q.exec(sql))
            Fail(logPrefix, q.lastError());
        return q.numRowsAffected();
    }
    if (!q.prepare(sql))
        Fail(logPrefix, q.lastError());
    Bind(q, values);
    if (!q.exec())
        Fail(logPrefix, q.lastError());
    return q.numRowsAffected();
}

TRowSet TOrderSql::Select(const QString& sql, const QVariantList& values, const QString& logPrefix)
{
    QSqlQuery& q = newQuery();
    if (!q.prepare(sql))
        Fail(logPrefix, q.lastError());
    Bind(q, values);
    if (!q.exec())
        Fail(logPrefix, q.lastError());
    const QSqlRecord record = q.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    QVector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << RowValue(q.value(i));
        rows << row;
    }
    // next() answers false at the end and on an error alike; without this test a broken read would
    // pass for a short, complete result.
    if (q.lastError().isValid())
        Fail(logPrefix, q.lastError());
    return TRowSet(columns, rows);
}

TOrderSql::Batch TOrderSql::Prepare(const QString& sql, const QString& logPrefix)
{
    QSqlQuery& q = newQuery();
    if (!q.prepare(sql))
        Fail(logPrefix, q.lastError());
    return Batch(q, logPrefix);
}

void TOrderSql::Batch::Run(const QVariantList& values)
{
    Bind(*q_, values);
    if (!q_->exec())
        Fail(logPrefix_, q_->lastError());
}

void TOrderWork::Run(TKind kind, const QString& logPrefix, const std::function<void(TOrderSql&)>& body)
{
    // A joined body keeps the outer unit's kind: a Write inside a Read gets PostgreSQL's read-only
    // transaction, which refuses its changes.
    if (tCurrent) {
        body(*tCurrent);
        return;
    }
    Run(DM->LocalConnection(), kind, logPrefix, body);
}

void TOrderWork::Run(QSqlDatabase db, TKind kind, const QString& logPrefix,
                     const std::function<void(TOrderSql&)>& body)
{
    // A joined body also runs on the outer unit's connection, not on db.
    if (tCurrent) {
        body(*tCurrent);
        return;
    }
    if (!db.isOpen())
        throw TOrderFailure(logPrefix + QStringLiteral("the local database is not open"));
    for (int attempt = 1;; ++attempt) {
        try {
            Attempt(db, kind, logPrefix, body);
            return;
        } catch (const TOrderFailure& e) {
            if (kind != TKind::Write || !e.IsConflict() || attempt == kConflictAttempts)
                throw;
        }
        QThread::msleep(10 * attempt);   // let the other terminal's save finish
    }
}

bool TOrderWork::Active()
{
    return tCurrent != nullptr;
}

bool RunOrderOperation(TOrderWork::TKind kind, const QString& logPrefix,
                       const std::function<bool(TOrderSql&)>& body)
{
    // Set afresh by each try. A body that answers false without throwing is still committed; only
    // an exception rolls back.
    bool result = false;
    const auto run = [&](TOrderSql& sql) {
        try {
            result = body(sql);
        } catch (const TOrderFailure&) {
            // Passed on unchanged, because wrapping it would lose the error code that Run needs to
            // recognise a conflict.
            throw;
        } catch (const std::exception& e) {
            throw TOrderFailure(logPrefix + QString::fromUtf8(e.what()));
        }
    };
    if (TOrderWork::Active()) {
        TOrderWork::Run(kind, logPrefix, run);
        return result;
    }
    try {
        TOrderWork::Run(kind, logPrefix, run);
        return result;
    } catch (const TOrderFailure& e) {
        UpdateLog(e.LogLine());
    }
    return false;
}

bool RunOptionalPart(TOrderSql& sql, const QString& logPrefix, const std::function<bool()>& body)
{
    // After an error PostgreSQL refuses further statements until a rollback; the savepoint lets
    // that rollback stop here.
    sql.Exec(QStringLiteral("SAVEPOINT optional_part"), {}, logPrefix);
    try {
        const bool result = body();
        sql.Exec(QStringLiteral("RELEASE SAVEPOINT optional_part"), {}, logPrefix);
        return result;
    } catch (const std::exception& e) {
        const auto* failure = dynamic_cast<const TOrderFailure*>(&e);
        if (failure && failure->IsConflict())
            throw;
        UpdateLog(failure ? failure->LogLine() : logPrefix + QString::fromUtf8(e.what()));
    }
    sql.Exec(QStringLiteral("ROLLBACK TO SAVEPOINT optional_part"), {}, logPrefix);
    // ROLLBACK TO leaves the savepoint itself standing, so it is released separately.
    sql.Exec(QStringLiteral("RELEASE SAVEPOINT optional_part"), {}, logPrefix);
    return false;
}
