#pragma once
// Statement helpers of the schema code: every failure becomes a TSchemaError
// carrying what the database said.
#include "localdb/schema/SchemaCatalogue.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

// The database's own words when it gave any, else Qt's description.
QString ErrorMessage(const QSqlError& error);

// Runs one statement with its values bound in order; the query, positioned
// before its first row.
QSqlQuery ExecSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// A transaction that rolls back unless committed. Opened while another one
// of the same connection is open, it is a savepoint inside that one: its
// changes, or its failure, are undone alone, and they last once the outer
// one commits.
class TSchemaTransaction {
public:
    explicit TSchemaTransaction(QSqlDatabase& db);
    ~TSchemaTransaction();
    TSchemaTransaction(const TSchemaTransaction&) = delete;
    TSchemaTransaction& operator=(const TSchemaTransaction&) = delete;
    void Commit();

private:
    void Close();

    QSqlDatabase& db_;
    int depth_;   // 0: the transaction itself; else the savepoint's level
    bool open_ = true;
};
