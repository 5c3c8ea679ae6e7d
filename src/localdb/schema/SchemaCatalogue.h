#pragma once
// What the local database holds, read from the catalogue of the engine in use
// (SQLite or PostgreSQL), and the few schema changes the two engines make
// differently. Table, column and index names are compared without regard to
// letter case: PostgreSQL keeps unquoted names in lower case, SQLite as written.
//
// Every function throws TSchemaError with the database's message when the
// catalogue cannot be read or the change is refused.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <stdexcept>

class TSchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit TSchemaError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct TColumnInfo {
    QString name;           // as the engine keeps it
    QString type;           // in the form our DDL writes it: "VARCHAR(4)", "NUMERIC(19,4)",
                            // "INTEGER", "SMALLINT", "DOUBLE PRECISION", "TIMESTAMP", "TEXT"
    bool notNull = false;
    QString defaultValue;   // as written in the DDL ("0", "'0'", "0.0"); empty when none
};

bool IsPostgres(const QSqlDatabase& db);

bool TableExists(const QSqlDatabase& db, const QString& table);
// The table's columns in table order; empty when there is no such table.
QVector<TColumnInfo> TableColumns(const QSqlDatabase& db, const QString& table);
std::optional<TColumnInfo> FindColumn(const QSqlDatabase& db, const QString& table, const QString& column);
// The primary key's columns in key order; empty when the table has no key.
QStringList PrimaryKey(const QSqlDatabase& db, const QString& table);

bool IndexExists(const QSqlDatabase& db, const QString& index);
bool ViewExists(const QSqlDatabase& db, const QString& view);
// The indexed columns in index order; empty when there is no such index.
QStringList IndexColumns(const QSqlDatabase& db, const QString& index);

// Gives an existing column a new type, keeping the rows. PostgreSQL alters the
// column; SQLite, which cannot, rebuilds the table (columns, key, defaults and
// indexes as before) in one transaction.
void ChangeColumnType(QSqlDatabase& db, const QString& table, const QString& column, const QString& type);

// An SQL expression for the current local time, stored as our timestamps are
// stored on the engine (SQLite: the ISO text Qt writes for a QDateTime).
QString LocalNowSql(const QSqlDatabase& db);
