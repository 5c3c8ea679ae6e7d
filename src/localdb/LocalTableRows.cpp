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

QString selectSql(const QString& columns, const QString& table, const QString& order)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, table);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

sqlite3_stmt* prepared(sqlite3* handle, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare16_v2(handle, sql.constData(), int(sql.size() * sizeof(QChar)), &statement, nullptr)
        == SQLITE_OK)
        return statement;
    sqlite3_finalize(statement);
    return nullptr;
}

} // namespace

TLocalTableRows::TLocalTableRows(QSqlDatabase db, const QString& table, const QString& order)
    : db_(std::move(db)), table_(table), order_(order)
{
    const QString sql = selectSql(QStringLiteral("*"), table_, order_);
    if (sqlite3* handle = SqliteHandle(db_)) {
        // QSqlQuery tells what is wrong when this fails
        if ((statement_ = prepared(handle, sql))) {
            for (int c = 0; c < sqlite3_column_count(statement_); ++c)
                columns_ << QString::fromUtf8(sqlite3_column_name(statement_, c));
        }
    }
    if (!statement_) {
        query_.emplace(db_);
        query_->setForwardOnly(true);
        query_->setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!query_->exec(sql))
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

void TLocalTableRows::ReadOnly(std::vector<int> columns)
{
    read_ = std::move(columns);
    row_ = QVariantList(columns_.size());
    if (!statement_ || read_.empty())
        return;
    QStringList names;
    for (const int c : read_)
        names << u'"' + QString(columns_[c]).replace(u'"', QStringLiteral("\"\"")) + u'"';
    sqlite3* const handle = sqlite3_db_handle(statement_);
    sqlite3_finalize(statement_);
    statement_ = prepared(handle, selectSql(names.join(QLatin1String(", ")), table_, order_));
    if (!statement_)
        fail(QSqlError(QStringLiteral("Unable to execute statement"), QString::fromUtf8(sqlite3_errmsg(handle)),
                       QSqlError::StatementError));
}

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
