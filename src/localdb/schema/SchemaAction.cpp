#include "localdb/schema/SchemaAction.h"

#include "localdb/schema/SchemaCatalogue.h"
#include "localdb/schema/SchemaSql.h"
#include "platform/ProcedureRunner.h"
#include "localdb/ProcedureCalls.h"

#include <QRegularExpression>

namespace {

QString tableOf(const char* ddl)
{
    static const QRegularExpression name(QStringLiteral("CREATE\\s+TABLE\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(QString::fromUtf8(ddl)).captured(1);
}

bool isIntegerType(const QString& type)
{
    return type == QLatin1String("INTEGER") || type == QLatin1String("INT");
}

// The length of a VARCHAR(n) type; 0 for any other type.
int textLength(const QString& type)
{
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    return varchar.match(type).captured(1).toInt();
}

QString addColumnSql(const QString& table, const QString& column, const QString& type)
{
    return QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, type);
}

void createProcedure(QSqlDatabase& db, const QString& name, const QString& script)
{
    if (!TableExists(db, QStringLiteral("KV_PROCEDURE")))
        CreateProcedureTable(db);
    const QString key = ProcedureRunner::NormaliseName(name);
    if (ExecSql(db, QStringLiteral("SELECT 1 FROM KV_PROCEDURE WHERE UPPER(PROC_NAME) = ?"), {key}).next())
        return;   // an installed procedure is never replaced here
    ExecSql(db, QStringLiteral("INSERT INTO KV_PROCEDURE (PROC_NAME, PROC_TEXT) VALUES (?, ?)"),
            {key, script.arg(LocalNowSql(db))});
}

} // namespace

TSchemaAction::TSchemaAction(Kind kind, QString table, QString name, QString sql, QStringList rows)
    : kind_(kind), table_(std::move(table)), name_(std::move(name)), sql_(std::move(sql)), rows_(std::move(rows))
{
}

TSchemaAction TSchemaAction::CreateTable(const char* ddl, QStringList rows)
{
    return {Kind::Table, tableOf(ddl), {}, QString::fromUtf8(ddl), std::move(rows)};
}

TSchemaAction TSchemaAction::AddColumn(const QString& table, const TColumnDef& column)
{
    return {Kind::Column, table, QString::fromUtf8(column.name), QString::fromUtf8(column.type)};
}

TSchemaAction TSchemaAction::ColumnToFloat(const QString& table, const QString& column)
{
    return {Kind::ToFloat, table, column, QStringLiteral("DOUBLE PRECISION")};
}

TSchemaAction TSchemaAction::WidenText(const QString& table, const QString& column, int length)
{
    return {Kind::Widen, table, column, QStringLiteral("VARCHAR(%1)").arg(length)};
}

TSchemaAction TSchemaAction::CreateIndex(const QString& name, const char* ddl)
{
    return {Kind::Index, {}, name, QString::fromUtf8(ddl)};
}

TSchemaAction TSchemaAction::ReplaceView(const QString& name, const char* ddl)
{
    return {Kind::View, {}, name, QString::fromUtf8(ddl)};
}

TSchemaAction TSchemaAction::CreateProcedure(const QString& name, const char* script)
{
    return {Kind::Procedure, {}, name, QString::fromUtf8(script)};
}

void TSchemaAction::Run(QSqlDatabase& db) const
{
    switch (kind_) {
    case Kind::Table:
        if (!TableExists(db, table_)) {
            TSchemaTransaction transaction(db);
            ExecSql(db, sql_);
            for (const QString& row : rows_)
                ExecSql(db, row);
            transaction.Commit();
        }
        break;
    case Kind::Column:
        if (!FindColumn(db, table_, name_))
            ExecSql(db, addColumnSql(table_, name_, sql_));
        break;
    case Kind::ToFloat:
        if (const auto column = FindColumn(db, table_, name_); column && isIntegerType(column->type))
            ChangeColumnType(db, table_, name_, sql_);
        break;
    case Kind::Widen:
        if (const auto column = FindColumn(db, table_, name_);
            column && textLength(column->type) > 0 && textLength(column->type) < textLength(sql_))
            ChangeColumnType(db, table_, name_, sql_);
        break;
    case Kind::Index:
        if (!IndexExists(db, name_))
            ExecSql(db, sql_);
        break;
    case Kind::View: {
        TSchemaTransaction transaction(db);
        if (ViewExists(db, name_))
            ExecSql(db, QStringLiteral("DROP VIEW ") + name_);
        ExecSql(db, sql_);
        transaction.Commit();
        break;
    }
    case Kind::Procedure:
        createProcedure(db, name_, sql_);
        break;
    }
}

std::vector<TSchemaAction> AddColumns(const QString& table, const std::vector<TColumnDef>& columns)
{
    std::vector<TSchemaAction> actions;
    for (const TColumnDef& c : columns)
        actions.push_back(TSchemaAction::AddColumn(table, c));
    return actions;
}
