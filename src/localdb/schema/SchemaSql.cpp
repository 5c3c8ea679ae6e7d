#include "localdb/schema/SchemaSql.h"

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

TSchemaTransaction::TSchemaTransaction(QSqlDatabase& db) : db_(db)
{
    if (!db_.transaction())
        throw TSchemaError(ErrorMessage(db_.lastError()));
}

TSchemaTransaction::~TSchemaTransaction()
{
    if (open_)
        db_.rollback();
}

void TSchemaTransaction::Commit()
{
    if (!db_.commit())
        throw TSchemaError(ErrorMessage(db_.lastError()));
    open_ = false;
}
