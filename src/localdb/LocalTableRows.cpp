/*
 * Reads a table or a filtered part of it row by row, keeping just one row in memory. Opening tries
 * SQLite's handle first and falls back to QSqlQuery, and both paths fill the same column names, so
 * callers address cells by the same places. A caller may look up places in Columns, narrow the
 * read with ReadOnly, then loop on Next and take cells from Row. That order matters, because
 * narrowing on SQLite prepares a new statement.
 */
#include "localdb/LocalTableRows.h"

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

} // namespace

namespace {

QString selectSql(const QString& columns, const QString& table, const QString& condition, const QString& order)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, table);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

// The caller owns the statement returned and must finalize it. Null means that the text did not
// prepare or that its parameters do not match the values in number; the statement is then
// finalized already.
sqlite3_stmt* prepared(sqlite3* handle, const QString& sql, const QVariantList& values)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare16_v2(handle, sql.constData(), int(sql.size() * sizeof(QChar)), &statement, nullptr)
        == SQLITE_OK) {
        int place = 0;
        for (const QVariant& value : values)
            if (SqliteBind(statement, ++place, value) != SQLITE_OK)
                break;
        if (place == int(values.size()) && sqlite3_bind_parameter_count(statement) == place)
            return statement;
    }
    sqlite3_finalize(statement);
    return nullptr;
}

QString quoted(const QString& name)
{
    // Doubling inner quotes keeps a name in one piece: a"b becomes "a""b". Names with blanks or
    // reserved words also survive being put back into a SELECT.
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

TLocalTableRows::TLocalTableRows(QSqlDatabase db, const QString& table, const QString& order)
    : db_(std::move(db)), table_(table), order_(order)
{
    open(QStringLiteral("*"));
}

TLocalTableRows::TLocalTableRows(QSqlDatabase db, const QString& table, const QStringList& columns,
                                 const QString& condition, const QVariantList& values)
    : db_(std::move(db)), table_(table), condition_(condition), values_(values)
{
    open(columns.join(QLatin1String(", ")));
}

void TLocalTableRows::open(const QString& columns)
{
    const QString sql = selectSql(columns, table_, condition_, order_);
    if (sqlite3* handle = SqliteHandle(db_)) {
        // QSqlQuery tells what is wrong when this fails
        if ((statement_ = prepared(handle, sql, values_))) {
            for (int c = 0; c < sqlite3_column_count(statement_); ++c)
                columns_ << QString::fromUtf8(sqlite3_column_name(statement_, c));
        }
    }
    if (!statement_) {
        query_.emplace(db_);
        // Rows are visited once and in order, so the driver need not keep those already passed.
        query_->setForwardOnly(true);
        query_->setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Without values the statement runs unprepared, as a plain query fails alike on every engine.
        bool ran = false;
        if (values_.isEmpty()) {
            ran = query_->exec(sql);
        } else if (query_->prepare(sql)) {
            for (const QVariant& value : values_)
                query_->addBindValue(value);
            ran = query_->exec();
        }
        if (!ran)
            fail(query_->lastError());
        const QSqlRecord record = query_->record();
        for (int c = 0; c < record.count(); ++c)
            columns_ << record.fieldName(c);
    }
    for (int c = 0; c < columns_.size(); ++c)
        read_.push_back(c);
    row_.resize(columns_.size());
}

TLocalTableRows::~TLocalTableRows()
{
    sqlite3_finalize(statement_);
}

// Call this before the first Next: on SQLite the replaced statement starts again at the first row.
// With places {2, 5} of six columns the new statement selects two, and Next puts its cell 0 into
// row_[2] and its cell 1 into row_[5]. Row keeps its width of six, so places found in Columns stay
// valid. An empty list leaves the statement alone; Next then moves through the rows without
// filling a cell.
void TLocalTableRows::ReadOnly(std::vector<int> columns)
{
    read_ = std::move(columns);
    row_ = QVariantList(columns_.size());
    if (!statement_ || read_.empty())
        return;
    QStringList names;
    for (const int c : read_)
        names << quoted(columns_[c]);
    // The handle is taken from the statement before that is finalized, as both the new preparation
    // and the error text need it.
    sqlite3* const handle = sqlite3_db_handle(statement_);
    sqlite3_finalize(statement_);
    statement_ = prepared(handle, selectSql(names.join(QLatin1String(", ")), table_, condition_, order_), values_);
    if (!statement_)
        fail(QSqlError(QStringLiteral("Unable to execute statement"), QString::fromUtf8(sqlite3_errmsg(handle)),
                       QSqlError::StatementError));
}

// Overwrites row_ in place, so a caller that wants to keep a row must copy it before the next
// call. Stop at the first false: another step on a finished SQLite statement would start it over.
bool TLocalTableRows::Next()
{
    if (query_) {
        if (!query_->next()) {
            if (query_->lastError().isValid())
                fail(query_->lastError());
            return false;
        }
        for (const int c : read_)
            row_[c] = query_->value(c);
        return true;
    }
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        for (int k = 0; k < int(read_.size()); ++k)
            row_[read_[k]] = SqliteCell(statement_, k);   // the statement selects read_'s columns in turn
        return true;
    case SQLITE_DONE:
        return false;
    default: {
        const QString message = QString::fromUtf8(sqlite3_errmsg(SqliteHandle(db_)));
        fail(QSqlError(QStringLiteral("Unable to fetch row"), message, QSqlError::ConnectionError));
    }
    }
}
