#include "PostgresFreeViews.h"

#include "FreeQueryTables.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& what, const QSqlQuery& q)
{
    throw std::runtime_error((what + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

void Exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        Fail(sql.left(80), q);
}

QString Quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString OneText(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        Fail(sql, q);
    return q.value(0).toString();
}

QStringList Columns(QSqlDatabase& db, const QString& schema, const char* table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns "
                             "WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"));
    q.addBindValue(schema);
    q.addBindValue(QString::fromLatin1(table).toLower());
    if (!q.exec())
        Fail(QStringLiteral("the columns of %1").arg(QLatin1String(table)), q);
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

}  // namespace

void InstallFreeQueryViews(QSqlDatabase& owner, const QString& readerRole)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plainName.match(readerRole).hasMatch())
        throw std::runtime_error("the reader role's name must be letters, digits and '_'");
    const QString schema = OneText(owner, QStringLiteral("SELECT current_schema()"));
    const QString session = QStringLiteral("(SELECT S.%2 FROM %1.HO_FREE_SESSION S WHERE S.FSPID = pg_backend_pid())")
                                .arg(Quoted(schema));
    Exec(owner, QStringLiteral("BEGIN"));
    try {
        Exec(owner, QStringLiteral("SET LOCAL client_min_messages = warning"));
        Exec(owner, QStringLiteral("CREATE TABLE IF NOT EXISTS HO_FREE_SESSION (FSPID INTEGER PRIMARY KEY, "
                                   "FSCMCD VARCHAR(4) NOT NULL, FSBUUT VARCHAR(4) NOT NULL)"));
        // Rows of sessions that ended.
        Exec(owner, QStringLiteral("DELETE FROM HO_FREE_SESSION WHERE FSPID NOT IN (SELECT pid FROM pg_stat_activity)"));
        Exec(owner, QStringLiteral("DROP SCHEMA IF EXISTS kv_free CASCADE"));
        Exec(owner, QStringLiteral("CREATE SCHEMA kv_free"));
        for (const FreeQueryTable& table : FreeQueryTables()) {
            const QStringList columns = Columns(owner, schema, table.name);
            if (columns.isEmpty())
                continue;
            const QString source = Quoted(schema) + u'.' + QString::fromLatin1(table.name);
            Exec(owner, QStringLiteral("CREATE VIEW kv_free.%1 WITH (security_barrier) AS %2")
                            .arg(QLatin1String(table.name),
                                 FreeQueryViewSelect(table, columns, source, session.arg(QStringLiteral("FSCMCD")),
                                                     session.arg(QStringLiteral("FSBUUT")))));
        }
        Exec(owner, QStringLiteral("GRANT USAGE ON SCHEMA kv_free TO ") + Quoted(readerRole));
        Exec(owner, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA kv_free TO ") + Quoted(readerRole));
        Exec(owner, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(owner).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void RefuseSuperuser(QSqlDatabase& db, const QString& what)
{
    if (OneText(db, QStringLiteral("SELECT current_setting('is_superuser')")) != u"off")
        throw std::runtime_error(
            (what + QStringLiteral(" logs in as a superuser: give a role that owns the database and nothing more"))
                .toStdString());
}

void CheckReaderRole(QSqlDatabase& owner, QSqlDatabase& reader)
{
    RefuseSuperuser(reader, QStringLiteral("the free-query connection"));
    const QString readerRole = OneText(reader, QStringLiteral("SELECT current_user"));
    QSqlQuery q(owner);
    q.prepare(QStringLiteral("SELECT CAST(? AS name) <> current_user, "
                             "NOT pg_has_role(CAST(? AS name), current_user, 'MEMBER'), "
                             "NOT has_table_privilege(CAST(? AS name), 'HO_TERMINAL_KEY', 'SELECT')"));
    for (int i = 0; i < 3; ++i)
        q.addBindValue(readerRole);
    if (!q.exec() || !q.next())
        Fail(QStringLiteral("the free-query role"), q);
    if (!q.value(0).toBool() || !q.value(1).toBool() || !q.value(2).toBool())
        throw std::runtime_error("the free-query role must be a role of its own that may only read (not the owner, "
                                 "no member of it, no reader of the key table)");
}

int BackendPid(QSqlDatabase& db)
{
    return OneText(db, QStringLiteral("SELECT pg_backend_pid()")).toInt();
}

void RecordFreeSession(QSqlDatabase& owner, int readerPid, const TerminalId& who)
{
    QSqlQuery q(owner);
    q.prepare(QStringLiteral("INSERT INTO HO_FREE_SESSION (FSPID, FSCMCD, FSBUUT) VALUES (?, ?, ?) "
                             "ON CONFLICT (FSPID) DO UPDATE SET FSCMCD = excluded.FSCMCD, FSBUUT = excluded.FSBUUT"));
    q.addBindValue(readerPid);
    q.addBindValue(who.company);
    q.addBindValue(who.store);
    if (!q.exec())
        Fail(QStringLiteral("recording the free-query session"), q);
}

QStringList FreeQueryTransaction(int timeLimitMs)
{
    return {QStringLiteral("START TRANSACTION READ ONLY"),
            QStringLiteral("SET LOCAL statement_timeout = %1").arg(timeLimitMs),
            QStringLiteral("SET LOCAL search_path = kv_free"),
            // Sorts and hashes beyond this go to disk.
            QStringLiteral("SET LOCAL work_mem = '16MB'"),
            // The statement's names were checked as read with this setting.
            QStringLiteral("SET LOCAL standard_conforming_strings = on")};
}

QStringList FreeQueryEnd()
{
    return {QStringLiteral("ROLLBACK"), QStringLiteral("SELECT pg_advisory_unlock_all()"),
            QStringLiteral("DEALLOCATE ALL")};
}
