#include "localdb/schema/SchemaCatalogue.h"

#include "localdb/schema/SchemaSql.h"

namespace {

// --- SQLite ----------------------------------------------------------------

QString sqliteType(const QString& declared)
{
    QString t = declared.simplified().toUpper();
    t.replace(QStringLiteral(" ("), QStringLiteral("("));
    t.replace(QStringLiteral(", "), QStringLiteral(","));
    t.replace(QStringLiteral("( "), QStringLiteral("("));
    t.replace(QStringLiteral(" )"), QStringLiteral(")"));
    return t;
}

bool sqliteTableExists(const QSqlDatabase& db, const QString& table)
{
    return ExecSql(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                   {table})
        .next();
}

QVector<TColumnInfo> sqliteColumns(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q = ExecSql(db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?) "
                                             "ORDER BY cid"),
                          {table});
    QVector<TColumnInfo> columns;
    while (q.next())
        columns.push_back({q.value(0).toString(), sqliteType(q.value(1).toString()), q.value(2).toInt() != 0,
                           q.value(3).toString()});
    return columns;
}

QStringList sqlitePrimaryKey(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q =
        ExecSql(db, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table});
    QStringList key;
    while (q.next())
        key << q.value(0).toString();
    return key;
}

bool sqliteIndexExists(const QSqlDatabase& db, const QString& index)
{
    return ExecSql(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"),
                   {index})
        .next();
}

QStringList sqliteIndexColumns(const QSqlDatabase& db, const QString& index)
{
    QSqlQuery q = ExecSql(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index});
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

// SQLite alters no column type: the table is made again under a new name with
// the new type, the rows copied, the old table dropped and the new one renamed.
void sqliteChangeColumnType(QSqlDatabase& db, const QString& table, const QString& column, const QString& type)
{
    const QVector<TColumnInfo> columns = sqliteColumns(db, table);
    if (columns.isEmpty())
        throw TSchemaError(QStringLiteral("no such table: ") + table);
    const QStringList key = sqlitePrimaryKey(db, table);
    QStringList indexes;
    QSqlQuery q = ExecSql(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                             "AND lower(tbl_name) = lower(?) AND sql IS NOT NULL"),
                          {table});
    while (q.next())
        indexes << q.value(0).toString();
    q.finish();   // no statement may stay open on the table that is dropped

    QStringList defs;
    for (const TColumnInfo& c : columns) {
        QString def = c.name + u' ' + (c.name.compare(column, Qt::CaseInsensitive) == 0 ? type : c.type);
        if (c.notNull)
            def += QStringLiteral(" NOT NULL");
        if (!c.defaultValue.isEmpty())
            def += QStringLiteral(" DEFAULT ") + c.defaultValue;
        defs << def;
    }
    if (!key.isEmpty())
        defs << QStringLiteral("PRIMARY KEY (") + key.join(QStringLiteral(", ")) + u')';

    const QString rebuilt = table + QStringLiteral("_RETYPED");
    TSchemaTransaction transaction(db);
    ExecSql(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(rebuilt, defs.join(QStringLiteral(", "))));
    ExecSql(db, QStringLiteral("INSERT INTO ") + rebuilt + QStringLiteral(" SELECT * FROM ") + table);
    ExecSql(db, QStringLiteral("DROP TABLE ") + table);
    ExecSql(db, QStringLiteral("ALTER TABLE ") + rebuilt + QStringLiteral(" RENAME TO ") + table);
    for (const QString& index : indexes)
        ExecSql(db, index);
    transaction.Commit();
}

// --- PostgreSQL --------------------------------------------------------------

QString postgresType(const QString& dataType, const QVariant& length, const QVariant& precision,
                     const QVariant& scale)
{
    if (dataType == QLatin1String("character varying"))
        return length.isNull() ? QStringLiteral("VARCHAR") : QStringLiteral("VARCHAR(%1)").arg(length.toInt());
    if (dataType == QLatin1String("character"))
        return QStringLiteral("CHAR(%1)").arg(length.toInt());
    if (dataType == QLatin1String("numeric"))
        return precision.isNull() ? QStringLiteral("NUMERIC")
                                  : QStringLiteral("NUMERIC(%1,%2)").arg(precision.toInt()).arg(scale.toInt());
    if (dataType == QLatin1String("timestamp without time zone"))
        return QStringLiteral("TIMESTAMP");
    return dataType.toUpper();
}

// "'0'::character varying" -> "'0'"; "0" stays.
QString postgresDefault(const QString& columnDefault)
{
    if (columnDefault.startsWith(u'\'')) {
        int i = 1;
        while (i < columnDefault.size()) {
            if (columnDefault[i] == u'\'') {
                if (i + 1 < columnDefault.size() && columnDefault[i + 1] == u'\'') {
                    i += 2;
                    continue;
                }
                return columnDefault.left(i + 1);
            }
            ++i;
        }
        return columnDefault;
    }
    return columnDefault.section(QStringLiteral("::"), 0, 0);
}

bool postgresTableExists(const QSqlDatabase& db, const QString& table)
{
    return ExecSql(db, QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                      "AND table_type = 'BASE TABLE' AND lower(table_name) = lower(?)"),
                   {table})
        .next();
}

QVector<TColumnInfo> postgresColumns(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q = ExecSql(db, QStringLiteral("SELECT column_name, data_type, character_maximum_length, "
                                             "numeric_precision, numeric_scale, is_nullable, column_default "
                                             "FROM information_schema.columns WHERE table_schema = current_schema() "
                                             "AND lower(table_name) = lower(?) ORDER BY ordinal_position"),
                          {table});
    QVector<TColumnInfo> columns;
    while (q.next())
        columns.push_back({q.value(0).toString(),
                           postgresType(q.value(1).toString(), q.value(2), q.value(3), q.value(4)),
                           q.value(5).toString() == QLatin1String("NO"), postgresDefault(q.value(6).toString())});
    return columns;
}

QStringList postgresPrimaryKey(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q = ExecSql(db, QStringLiteral("SELECT k.column_name FROM information_schema.table_constraints c "
                                             "JOIN information_schema.key_column_usage k "
                                             "ON k.constraint_schema = c.constraint_schema "
                                             "AND k.constraint_name = c.constraint_name "
                                             "WHERE c.constraint_type = 'PRIMARY KEY' "
                                             "AND c.table_schema = current_schema() "
                                             "AND lower(c.table_name) = lower(?) ORDER BY k.ordinal_position"),
                          {table});
    QStringList key;
    while (q.next())
        key << q.value(0).toString();
    return key;
}

bool postgresIndexExists(const QSqlDatabase& db, const QString& index)
{
    return ExecSql(db, QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() "
                                      "AND lower(indexname) = lower(?)"),
                   {index})
        .next();
}

QStringList postgresIndexColumns(const QSqlDatabase& db, const QString& index)
{
    QSqlQuery q = ExecSql(db, QStringLiteral("SELECT a.attname FROM pg_index i "
                                             "JOIN pg_class c ON c.oid = i.indexrelid "
                                             "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                             "JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                             "AND a.attnum = ANY (i.indkey) "
                                             "WHERE n.nspname = current_schema() AND lower(c.relname) = lower(?) "
                                             "ORDER BY array_position(i.indkey::int2[], a.attnum)"),
                          {index});
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

void postgresChangeColumnType(QSqlDatabase& db, const QString& table, const QString& column, const QString& type)
{
    ExecSql(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, type));
}

} // namespace

bool IsPostgres(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

bool TableExists(const QSqlDatabase& db, const QString& table)
{
    return IsPostgres(db) ? postgresTableExists(db, table) : sqliteTableExists(db, table);
}

bool ViewExists(const QSqlDatabase& db, const QString& view)
{
    const QString sql = IsPostgres(db)
                            ? QStringLiteral("SELECT 1 FROM information_schema.views WHERE table_schema = current_schema() "
                                             "AND lower(table_name) = lower(?)")
                            : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND lower(name) = lower(?)");
    return ExecSql(db, sql, {view}).next();
}

QVector<TColumnInfo> TableColumns(const QSqlDatabase& db, const QString& table)
{
    return IsPostgres(db) ? postgresColumns(db, table) : sqliteColumns(db, table);
}

std::optional<TColumnInfo> FindColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    for (const TColumnInfo& c : TableColumns(db, table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

QStringList PrimaryKey(const QSqlDatabase& db, const QString& table)
{
    return IsPostgres(db) ? postgresPrimaryKey(db, table) : sqlitePrimaryKey(db, table);
}

bool IndexExists(const QSqlDatabase& db, const QString& index)
{
    return IsPostgres(db) ? postgresIndexExists(db, index) : sqliteIndexExists(db, index);
}

QStringList IndexColumns(const QSqlDatabase& db, const QString& index)
{
    return IsPostgres(db) ? postgresIndexColumns(db, index) : sqliteIndexColumns(db, index);
}

void ChangeColumnType(QSqlDatabase& db, const QString& table, const QString& column, const QString& type)
{
    if (IsPostgres(db))
        postgresChangeColumnType(db, table, column, type);
    else
        sqliteChangeColumnType(db, table, column, type);
}

QString LocalNowSql(const QSqlDatabase& db)
{
    return IsPostgres(db) ? QStringLiteral("LOCALTIMESTAMP")
                          : QStringLiteral("strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime')");
}
