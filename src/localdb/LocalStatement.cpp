/*
 * Runs one prepared SQL text many times, either straight on SQLite's handle or through QSqlQuery.
 * The constructor settles which: exactly one of statement_ and query_ is in use afterwards, and
 * each later call branches on that. On SQLite a run resets, checks the parameter count, binds and
 * steps; on the Qt path binding also executes. The statement is reset again after each step, so
 * nothing stays open between runs.
 */
#include "localdb/LocalStatement.h"

#include "platform/SqliteDirect.h"

#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QSqlError& error)
{
    throw std::runtime_error(error.text().toStdString());
}

[[noreturn]] void failOn(sqlite3* db, const QString& what)
{
    fail(QSqlError(what, QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError));
}

} // namespace

TLocalStatement::TLocalStatement(QSqlDatabase db, const QString& sql) : db_(std::move(db))
{
    if (sqlite3* handle = SqliteHandle(db_)) {
        // The length is in bytes, not characters: a text of 10 QChars is passed as 20.
        if (sqlite3_prepare16_v2(handle, sql.constData(), int(sql.size() * sizeof(QChar)), &statement_, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;   // QSqlQuery tells what is wrong
        }
    }
    if (!statement_) {
        query_.emplace(db_);
        if (!query_->prepare(sql))
            fail(query_->lastError());
    }
}

TLocalStatement::~TLocalStatement()
{
    sqlite3_finalize(statement_);
}

void TLocalStatement::bound(qsizetype count)
{
    // SQLite refuses to bind to a statement that is still running, so the reset comes first. A
    // reset keeps the old bindings; the count check below therefore stops a short list from
    // running with values left over from the previous run.
    sqlite3_reset(statement_);
    if (sqlite3_bind_parameter_count(statement_) != count)
        fail(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
}

void TLocalStatement::bind(const QVariantList& values)
{
    if (query_) {
        for (int i = 0; i < values.size(); ++i)
            query_->bindValue(i, values[i]);
        if (!query_->exec())
            fail(query_->lastError());
        return;
    }
    bound(values.size());
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        if (SqliteBind(statement_, i + 1, values[i]) != SQLITE_OK)
            failOn(sqlite3_db_handle(statement_), QStringLiteral("Unable to bind parameters"));
    }
}

void TLocalStatement::bind(const TSqliteRow& row, qsizetype from, qsizetype count)
{
    if (!statement_)
        throw std::logic_error("values made for SQLite bound on another engine");
    bound(count);
    if (row.Bind(statement_, from, count) != SQLITE_OK)
        failOn(sqlite3_db_handle(statement_), QStringLiteral("Unable to bind parameters"));
}

void TLocalStatement::step()
{
    const int result = sqlite3_step(statement_);
    // Resetting before the result is judged frees the statement on failure too. The reset reports
    // the failed step's error again, so failOn still finds the right message.
    sqlite3_reset(statement_);
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        failOn(sqlite3_db_handle(statement_), QStringLiteral("Unable to fetch row"));
}

QVariantList TLocalStatement::firstRow()
{
    QVariantList row;
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        // The cells have to be read before the reset, which ends access to the row.
        for (int c = 0; c < sqlite3_column_count(statement_); ++c)
            row << SqliteCell(statement_, c);
    }
    sqlite3_reset(statement_);
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        failOn(sqlite3_db_handle(statement_), QStringLiteral("Unable to fetch row"));
    return row;
}

void TLocalStatement::Run(const QVariantList& values)
{
    bind(values);
    // On the Qt path bind has already executed the statement; stepping is left for SQLite alone.
    if (!query_)
        step();
}

void TLocalStatement::Run(const TSqliteRow& row, qsizetype from, qsizetype count)
{
    bind(row, from, count);
    step();
}

QVariantList TLocalStatement::FirstRow(const QVariantList& values)
{
    bind(values);
    if (!query_)
        return firstRow();
    QVariantList row;
    // next() is false both for no row and for a failed read; only lastError tells them apart.
    if (query_->next()) {
        for (int c = 0; c < query_->record().count(); ++c)
            row << query_->value(c);
    } else if (query_->lastError().isValid()) {
        fail(query_->lastError());
    }
    query_->finish();
    return row;
}

QVariantList TLocalStatement::FirstRow(const TSqliteRow& row, qsizetype from, qsizetype count)
{
    bind(row, from, count);
    return firstRow();
}
