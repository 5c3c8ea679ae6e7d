#pragma once
// One change of the local schema, as a schema step sends it. Each kind asks
// the catalogue first and changes nothing when the object is there already,
// so that a step may run against a database of any earlier state.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

struct TColumnDef {
    const char* name;
    const char* type;
};

class TSchemaAction {
public:
    // CREATE TABLE when the table is missing; rows: INSERT statements that
    // give a new table its first rows, in the same transaction.
    static TSchemaAction CreateTable(const char* ddl, QStringList rows = {});
    // ALTER TABLE ... ADD when the column is missing.
    static TSchemaAction AddColumn(const QString& table, const TColumnDef& column);
    // DOUBLE PRECISION for a column that is an integer column now.
    static TSchemaAction ColumnToFloat(const QString& table, const QString& column);
    // VARCHAR(length) for a column that is a shorter VARCHAR now.
    static TSchemaAction WidenText(const QString& table, const QString& column, int length);
    // CREATE INDEX when no index of that name exists.
    static TSchemaAction CreateIndex(const QString& name, const char* ddl);
    // The view as ddl makes it, in place of an older one of that name.
    static TSchemaAction ReplaceView(const QString& name, const char* ddl);
    // A script of the local procedure table, when it holds none of that name.
    // The script's "%1" stands for the current local time (LocalNowSql).
    static TSchemaAction CreateProcedure(const QString& name, const char* script);

    // Throws TSchemaError (or the procedure table's ProcedureError) with the
    // database's message.
    void Run(QSqlDatabase& db) const;

private:
    enum class Kind { Table, Column, ToFloat, Widen, Index, View, Procedure };
    TSchemaAction(Kind kind, QString table, QString name, QString sql, QStringList rows = {});

    Kind kind_;
    QString table_;
    QString name_;   // column, index or procedure
    QString sql_;    // DDL, column type or script
    QStringList rows_;
};

// Guarded adds of the listed columns to a table, in list order.
std::vector<TSchemaAction> AddColumns(const QString& table, const std::vector<TColumnDef>& columns);
