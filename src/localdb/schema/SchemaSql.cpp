#include "localdb/schema/SchemaSql.h"

#include <QHash>

QString ErrorMessage(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QSqlQuery ExecSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    // PostgreSQL prepares no DDL: a statement without values is sent as it is.
    bool ok = values.isEmpty() ? q.exec(sql) : q.prepare(sql);
    if (ok && !values.isEmpty()) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        throw TSchemaError(ErrorMessage(q.lastError()));
    return q;
}

namespace {

// The open transactions and savepoints of each connection, by its name; a
// connection serves only the thread that opened it.
QHash<QString, int>& openDepths()
{
    thread_local QHash<QString, int> depths;
    return depths;
}

QString savepoint(int depth)
{
    return QStringLiteral("kv_step_%1").arg(depth);
}

} // namespace

TSchemaTransaction::TSchemaTransaction(QSqlDatabase& db) : db_(db), depth_(openDepths().value(db.connectionName()))
{
    if (depth_ == 0) {
        if (!db_.transaction())
            throw TSchemaError(ErrorMessage(db_.lastError()));
    } else {
        ExecSql(db_, QStringLiteral("SAVEPOINT ") + savepoint(depth_));
    }
    openDepths()[db_.connectionName()] = depth_ + 1;
}

TSchemaTransaction::~TSchemaTransaction()
{
    if (!open_)
        return;
    if (depth_ == 0) {
        db_.rollback();
    } else {
        QSqlQuery q(db_);
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint(depth_));
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint(depth_));
    }
    Close();
}

void TSchemaTransaction::Commit()
{
    if (depth_ == 0) {
        if (!db_.commit())
            throw TSchemaError(ErrorMessage(db_.lastError()));
    } else {
        ExecSql(db_, QStringLiteral("RELEASE SAVEPOINT ") + savepoint(depth_));
    }
    open_ = false;
    Close();
}

void TSchemaTransaction::Close()
{
    if (depth_ == 0)
        openDepths().remove(db_.connectionName());
    else
        openDepths()[db_.connectionName()] = depth_;
}
