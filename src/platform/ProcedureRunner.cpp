#include "platform/ProcedureRunner.h"

#include "platform/FieldValue.h"
#include "platform/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

enum class Engine { Sqlite, Postgres };

Engine engineOf(const QSqlDatabase& db, const QString& what)
{
    const QString driver = db.driverName();
    if (driver == u"QSQLITE")
        return Engine::Sqlite;
    if (driver == u"QPSQL")
        return Engine::Postgres;
    throw ProcedureError(QStringLiteral("%1: the database driver '%2' is not supported").arg(what, driver).toStdString());
}

[[noreturn]] void fail(const QString& what, const QString& message)
{
    throw ProcedureError(QStringLiteral("%1: %2").arg(what, message).toStdString());
}

QString errorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QMutex nativesLock;

QHash<QString, NativeProcedure>& natives()
{
    static QHash<QString, NativeProcedure> table;
    return table;
}

std::optional<NativeProcedure> findNative(const QString& normalisedName)
{
    QMutexLocker lock(&nativesLock);
    const auto it = natives().constFind(normalisedName);
    if (it == natives().constEnd())
        return std::nullopt;
    return *it;
}

// "[GP_X];1" -> "GP_X", letter case kept.
QString stripName(const QString& name)
{
    QString n = name.trimmed();
    const qsizetype semicolon = n.lastIndexOf(u';');
    if (semicolon >= 0) {
        bool number = false;
        n.mid(semicolon + 1).trimmed().toInt(&number);
        if (number)
            n.truncate(semicolon);
    }
    n = n.trimmed();
    if (n.startsWith(u'[') && n.endsWith(u']'))
        n = n.mid(1, n.size() - 2).trimmed();
    return n;
}

// "@a_cmcd", "A_CMCD" and ":A_CMCD" are one parameter.
QString parameterKey(const QString& name)
{
    QString n = name.trimmed();
    if (n.startsWith(u'@') || n.startsWith(u':'))
        n.remove(0, 1);
    return n.toUpper();
}

QString dateTimeText(const QDateTime& dt)
{
    return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The value as bound: money as exact decimal text, flags as 1/0, date and
// time as wall-clock text, so that both engines store the same.
QVariant sqlValue(const TProcParam& param)
{
    const TFieldValue v = FieldValue::fromVariant(param.value);
    if (std::holds_alternative<std::monostate>(v))
        return {};
    switch (param.type) {
    case TParamType::String:
        return FieldValue::toString(v);
    case TParamType::Integer:
    case TParamType::SmallInt:
        return qlonglong(FieldValue::toInt64(v));
    case TParamType::Currency:
        return FieldValue::toCurrency(v).toText();
    case TParamType::Float:
        return FieldValue::toDouble(v);
    case TParamType::Boolean:
        return FieldValue::toBool(v) ? 1 : 0;
    case TParamType::DateTime:
        return dateTimeText(FieldValue::toDateTime(v));
    }
    return {};
}

QHash<QString, QVariant> parameterValues(const TProcParams& params, const QString& what)
{
    QHash<QString, QVariant> values;
    for (const TProcParam& p : params) {
        try {
            values.insert(parameterKey(p.name), sqlValue(p));
        } catch (const std::exception& e) {
            fail(what, QStringLiteral("parameter %1: %2").arg(p.name, QString::fromUtf8(e.what())));
        }
    }
    return values;
}

QVariant rowValue(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::ULongLong:
        return std::in_range<qlonglong>(v.toULongLong()) ? QVariant(v.toLongLong()) : v;
    case QMetaType::QDateTime: {
        // The wall-clock time as stored, whatever zone the driver attached.
        const QDateTime dt = v.toDateTime();
        return QDateTime(dt.date(), dt.time());
    }
    default:
        return v;
    }
}

TRowSet readRows(QSqlQuery& q, const QString& what)
{
    const QSqlRecord record = q.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    QVector<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row.append(rowValue(q.value(i)));
        rows.append(std::move(row));
    }
    if (q.lastError().isValid())
        fail(what, errorText(q.lastError()));
    q.finish();
    return TRowSet(std::move(columns), std::move(rows));
}

void execPlain(QSqlDatabase& db, const QString& sql, const QString& what)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        fail(what, errorText(q.lastError()));
}

// A read-only statement may have tried to leave its read-only state
// ("COMMIT", "SET TRANSACTION READ WRITE", "PRAGMA query_only = 0"); the
// next statement runs only when the state held.
void checkStillReadOnly(QSqlDatabase& db, Engine engine, const QString& what)
{
    QSqlQuery q(db);
    bool held = false;
    if (engine == Engine::Sqlite) {
        held = q.exec(QStringLiteral("PRAGMA query_only")) && q.next() && q.value(0).toInt() == 1;
    } else {
        // The statements are cut as the server reads its strings only while
        // standard_conforming_strings is on.
        held = q.exec(QStringLiteral("SELECT current_setting('transaction_read_only'), "
                                     "current_setting('standard_conforming_strings')"))
            && q.next() && q.value(0).toString() == u"on" && q.value(1).toString() == u"on";
    }
    if (!held)
        fail(what, QStringLiteral("a read-only query may not change the session or end its transaction"));
}

// Runs the statements of sql with one query object, which the caller keeps
// until its transaction has ended (PostgreSQL frees a prepared statement
// only outside a failed transaction).
TRowSet runScript(QSqlDatabase& db, QSqlQuery& q, Engine engine, const QString& sql,
                  const TProcParams& params, const QString& what, bool readOnly)
{
    const QHash<QString, QVariant> values = parameterValues(params, what);
    TRowSet result;
    for (const QString& statement : SqlScript::Split(sql)) {
        const SqlScript::BoundStatement bound = SqlScript::Bind(statement);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        bool ok = false;
        if (bound.parameters.isEmpty() && engine == Engine::Postgres) {
            // The server prepares only queries and data changes, not DDL.
            ok = q.exec(bound.text);
        } else {
            ok = q.prepare(bound.text);
            if (ok) {
                for (const QString& name : bound.parameters)
                    q.addBindValue(values.value(parameterKey(name)));
                ok = q.exec();
            }
        }
        if (!ok)
            fail(what, errorText(q.lastError()));
        if (q.isSelect())
            result = readRows(q, what);
        else
            q.finish();
        if (readOnly)
            checkStillReadOnly(db, engine, what);
    }
    return result;
}

// One transaction; rolled back when it ends without Commit. A read-only one
// never writes: SQLite refuses writes while query_only is set, PostgreSQL in
// a READ ONLY transaction.
class Transaction {
public:
    Transaction(QSqlDatabase& db, Engine engine, bool readOnly, const QString& what)
        : db_(db), engine_(engine), readOnly_(readOnly)
    {
        try {
            begin(what);
        } catch (...) {
            end();
            throw;
        }
    }

    ~Transaction() { end(); }

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // A read-only transaction has nothing to keep: it is rolled back.
    void Commit(const QString& what)
    {
        if (readOnly_)
            return;
        execPlain(db_, QStringLiteral("COMMIT"), what);
        open_ = false;
    }

private:
    void begin(const QString& what)
    {
        if (engine_ == Engine::Sqlite) {
            if (readOnly_) {
                QSqlQuery q(db_);
                restoreQueryOnly_ = q.exec(QStringLiteral("PRAGMA query_only")) && q.next() && q.value(0).toInt() == 0;
                execPlain(db_, QStringLiteral("PRAGMA query_only = 1"), what);
            }
            execPlain(db_, readOnly_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), what);
        } else {
            execPlain(db_, readOnly_ ? QStringLiteral("START TRANSACTION READ ONLY") : QStringLiteral("BEGIN"), what);
        }
        open_ = true;
        if (readOnly_)
            checkStillReadOnly(db_, engine_, what);
    }

    void end() noexcept
    {
        QSqlQuery q(db_);
        if (open_)
            q.exec(QStringLiteral("ROLLBACK"));
        if (restoreQueryOnly_)
            q.exec(QStringLiteral("PRAGMA query_only = 0"));
        open_ = false;
        restoreQueryOnly_ = false;
    }

    QSqlDatabase& db_;
    Engine engine_;
    bool readOnly_;
    bool open_ = false;
    bool restoreQueryOnly_ = false;
};

} // namespace

ScriptSource ScriptFolder(const QString& dir)
{
    return [dir](const QString& normalisedName) -> std::optional<QString> {
        const QDir folder(dir);
        const QStringList files = folder.entryList(QDir::Files | QDir::Readable);
        for (const QString& file : files) {
            if (!file.endsWith(QStringLiteral(".sql"), Qt::CaseInsensitive))
                continue;
            if (ProcedureRunner::NormaliseName(file.chopped(4)) != normalisedName)
                continue;
            QFile f(folder.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                throw ProcedureError(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()).toStdString());
            return QString::fromUtf8(f.readAll());
        }
        return std::nullopt;
    };
}

ProcedureRunner::ProcedureRunner(QSqlDatabase db, ScriptSource scripts)
    : db_(std::move(db)), scripts_(std::move(scripts))
{
}

QString ProcedureRunner::NormaliseName(const QString& name)
{
    return stripName(name).toUpper();
}

void ProcedureRunner::RegisterNative(const QString& name, NativeProcedure fn)
{
    QMutexLocker lock(&nativesLock);
    natives().insert(NormaliseName(name), std::move(fn));
}

TRowSet ProcedureRunner::Call(const QString& name, const TProcParams& params)
{
    const QString what = stripName(name);
    const QString key = what.toUpper();
    const Engine engine = engineOf(db_, what);
    const std::optional<NativeProcedure> native = findNative(key);
    std::optional<QString> script;
    if (!native) {
        try {
            if (scripts_)
                script = scripts_(key);
        } catch (const std::exception& e) {
            fail(what, QString::fromUtf8(e.what()));
        }
        if (!script)
            throw ProcedureError(QStringLiteral("procedure not found: %1").arg(what).toStdString());
    }

    QSqlQuery q(db_);   // outlives the transaction
    Transaction transaction(db_, engine, false, what);
    TRowSet rows;
    if (native) {
        try {
            rows = (*native)(db_, params);
        } catch (const ProcedureError&) {
            throw;
        } catch (const std::exception& e) {
            fail(what, QString::fromUtf8(e.what()));
        }
    } else {
        rows = runScript(db_, q, engine, *script, params, what, false);
    }
    transaction.Commit(what);
    return rows;
}

TRowSet ProcedureRunner::Query(const QString& sql, const TProcParams& params, bool readOnly)
{
    const QString what = QStringLiteral("query");
    const Engine engine = engineOf(db_, what);
    QSqlQuery q(db_);   // outlives the transaction
    Transaction transaction(db_, engine, readOnly, what);
    TRowSet rows = runScript(db_, q, engine, sql, params, what, readOnly);
    transaction.Commit(what);
    return rows;
}

TRowSet RunStatements(QSqlDatabase& db, const QString& sql, const TProcParams& params, const QString& what)
{
    const Engine engine = engineOf(db, what);
    QSqlQuery q(db);
    return runScript(db, q, engine, sql, params, what, false);
}
