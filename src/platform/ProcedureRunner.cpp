#include "platform/ProcedureRunner.h"

#include "platform/FieldValue.h"
#include "platform/SqlScript.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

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

struct Native {
    NativeProcedure fn;
    bool readsOnly = false;
};

QMutex nativesLock;

QHash<QString, Native>& natives()
{
    static QHash<QString, Native> table;
    return table;
}

std::optional<Native> findNative(const QString& normalisedName)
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
            values.insert(ParamKey(p.name), sqlValue(p));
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
    const QSqlError error = q.lastError();
    q.finish();
    if (error.isValid())
        fail(what, errorText(error));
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

// Where the statements of a script run: one query object for all of them, or
// (with a runner's kept statements) a query prepared once per statement on the
// connection. A statement prepared during a call is kept only once the call's
// transaction has committed; otherwise it ends with the call, after the
// rollback (PostgreSQL frees a prepared statement only outside a failed
// transaction).
class StatementQueries {
public:
    StatementQueries(QSqlDatabase& db, QSqlQuery& single, ProcedureRunner::Prepared* kept)
        : db_(db), single_(single), kept_(kept)
    {
    }

    // The one query object, for a statement run as it stands.
    QSqlQuery& Single();
    // The query for a statement, prepared (ok false when that failed).
    QSqlQuery& Prepare(const QString& text, bool& ok);
    // The statements prepared during the call are kept for the next calls.
    void Keep();
    bool On(const QSqlDatabase& db) const { return kept_ && db.connectionName() == db_.connectionName(); }

private:
    QSqlDatabase& db_;
    QSqlQuery& single_;
    ProcedureRunner::Prepared* kept_;
    std::vector<std::pair<QString, std::unique_ptr<QSqlQuery>>> fresh_;
    std::unique_ptr<QSqlQuery> failed_;
};

// Runs the statements of sql and returns the rows of the last one that
// returns rows; the caller keeps the query objects until its transaction has
// ended.
TRowSet runScript(QSqlDatabase& db, StatementQueries& queries, Engine engine,
                  const QVector<SqlScript::BoundStatement>& statements, const TProcParams& params,
                  const QString& what, bool readOnly)
{
    const QHash<QString, QVariant> values = parameterValues(params, what);
    TRowSet result;
    for (const SqlScript::BoundStatement& bound : statements) {
        bool ok = false;
        QSqlQuery* q = nullptr;
        if (bound.parameters.isEmpty() && engine == Engine::Postgres) {
            // The server prepares only queries and data changes, not DDL.
            q = &queries.Single();
            ok = q->exec(bound.text);
        } else {
            q = &queries.Prepare(bound.text, ok);
            if (ok) {
                for (int i = 0; i < bound.parameters.size(); ++i)
                    q->bindValue(i, values.value(ParamKey(bound.parameters[i])));
                ok = q->exec();
            }
        }
        if (!ok) {
            const QString error = errorText(q->lastError());
            q->finish();
            fail(what, error);
        }
        if (q->isSelect())
            result = readRows(*q, what);
        else
            q->finish();
        if (readOnly)
            checkStillReadOnly(db, engine, what);
    }
    return result;
}

QVector<SqlScript::BoundStatement> boundStatements(const QString& sql)
{
    QVector<SqlScript::BoundStatement> statements;
    for (const QString& statement : SqlScript::Split(sql))
        statements.append(SqlScript::Bind(statement));
    return statements;
}

bool selectsOnly(const QVector<SqlScript::BoundStatement>& statements)
{
    static const QString select = QStringLiteral("SELECT");
    return std::all_of(statements.begin(), statements.end(), [](const SqlScript::BoundStatement& s) {
        const QStringView text = QStringView(s.text).trimmed();
        return text.startsWith(select, Qt::CaseInsensitive)
            && (text.size() == select.size() || !(text[select.size()].isLetterOrNumber() || text[select.size()] == u'_'));
    });
}

// One transaction; rolled back when it ends without Commit. A read-only one
// never writes: SQLite refuses writes while query_only is set, PostgreSQL in
// a READ ONLY transaction. A reading one on SQLite is a deferred transaction,
// which takes no write lock until something writes; on PostgreSQL it is none
// at all: at READ COMMITTED every statement sees what was committed before it
// either way, and BEGIN and COMMIT would cost two round trips. A nested one is
// a savepoint in the transaction the caller holds. commitsSent, when given,
// counts each COMMIT as it goes out.
class Transaction {
public:
    enum class Kind { Own, Reading, ReadOnly, Nested };

    Transaction(QSqlDatabase& db, Engine engine, Kind kind, const QString& what, std::uint64_t* commitsSent = nullptr)
        : db_(db), engine_(engine), readOnly_(kind == Kind::ReadOnly), deferred_(kind != Kind::Own),
          nested_(kind == Kind::Nested), none_(kind == Kind::Reading && engine != Engine::Sqlite),
          commitsSent_(commitsSent)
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
        if (readOnly_ || !open_)
            return;
        if (commitsSent_ && !nested_)
            ++*commitsSent_;
        execPlain(db_, nested_ ? QStringLiteral("RELEASE SAVEPOINT kv_call") : QStringLiteral("COMMIT"), what);
        open_ = false;
    }

private:
    void begin(const QString& what)
    {
        if (none_)
            return;
        if (nested_) {
            execPlain(db_, QStringLiteral("SAVEPOINT kv_call"), what);
            open_ = true;
            return;
        }
        if (engine_ == Engine::Sqlite) {
            if (readOnly_) {
                QSqlQuery q(db_);
                restoreQueryOnly_ = q.exec(QStringLiteral("PRAGMA query_only")) && q.next() && q.value(0).toInt() == 0;
                execPlain(db_, QStringLiteral("PRAGMA query_only = 1"), what);
            }
            execPlain(db_, deferred_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), what);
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
        if (open_ && nested_) {
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT kv_call"));
            q.exec(QStringLiteral("RELEASE SAVEPOINT kv_call"));
        } else if (open_) {
            q.exec(QStringLiteral("ROLLBACK"));
        }
        if (restoreQueryOnly_)
            q.exec(QStringLiteral("PRAGMA query_only = 0"));
        open_ = false;
        restoreQueryOnly_ = false;
    }

    QSqlDatabase& db_;
    Engine engine_;
    bool readOnly_;
    bool deferred_;
    bool nested_;
    bool none_;
    std::uint64_t* commitsSent_;
    bool open_ = false;
    bool restoreQueryOnly_ = false;
};

} // namespace

struct ProcedureRunner::Prepared {
    QHash<QString, QVector<SqlScript::BoundStatement>> scripts;   // by script text
    QHash<QString, std::shared_ptr<QSqlQuery>> queries;            // by statement text
};

namespace {

// The script's statements, parsed once per runner's connection.
const QVector<SqlScript::BoundStatement>& parsedScript(ProcedureRunner::Prepared& kept, const QString& script)
{
    auto parsed = kept.scripts.constFind(script);
    if (parsed == kept.scripts.constEnd())
        parsed = kept.scripts.insert(script, boundStatements(script));
    return *parsed;
}

QSqlQuery& StatementQueries::Single()
{
    single_.setForwardOnly(true);
    single_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return single_;
}

QSqlQuery& StatementQueries::Prepare(const QString& text, bool& ok)
{
    if (!kept_) {
        ok = Single().prepare(text);
        return single_;
    }
    if (const auto it = kept_->queries.constFind(text); it != kept_->queries.constEnd()) {
        ok = true;
        return **it;
    }
    for (const auto& [pending, q] : fresh_) {
        if (pending == text) {
            ok = true;
            return *q;
        }
    }
    auto q = std::make_unique<QSqlQuery>(db_);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    ok = q->prepare(text);
    QSqlQuery& made = *q;
    if (ok)
        fresh_.emplace_back(text, std::move(q));
    else
        failed_ = std::move(q);   // kept for its error text
    return made;
}

// The statements of the native procedure this thread runs (see KeptStatement).
thread_local StatementQueries* tNativeQueries = nullptr;

class NativeQueriesScope {
public:
    explicit NativeQueriesScope(StatementQueries& queries) : previous_(tNativeQueries) { tNativeQueries = &queries; }
    ~NativeQueriesScope() { tNativeQueries = previous_; }
    NativeQueriesScope(const NativeQueriesScope&) = delete;
    NativeQueriesScope& operator=(const NativeQueriesScope&) = delete;

private:
    StatementQueries* previous_;
};

void StatementQueries::Keep()
{
    if (!kept_)
        return;
    for (auto& [text, q] : fresh_)
        kept_->queries.insert(text, std::shared_ptr<QSqlQuery>(std::move(q)));
    fresh_.clear();
}

} // namespace

namespace {

// A folder's scripts as last read: the listing by the folder's change time,
// each text by its file's change time and size. A change time less than a
// second before the read is not trusted (a second change within the clock's
// step would look the same): such a listing or text is read again.
class ScriptFolderCache {
public:
    explicit ScriptFolderCache(QString dir) : dir_(std::move(dir)) {}

    std::optional<QString> Find(const QString& normalisedName)
    {
        QMutexLocker lock(&mutex_);
        const QFileInfo folder(dir_);
        const QDateTime listed = folder.lastModified();
        if (!Settled(listed, listedAt_) || listed != listed_) {
            files_.clear();
            for (const QString& file : QDir(dir_).entryList(QDir::Files | QDir::Readable)) {
                if (file.endsWith(QStringLiteral(".sql"), Qt::CaseInsensitive)) {
                    const QString name = ProcedureRunner::NormaliseName(file.chopped(4));
                    if (!files_.contains(name))
                        files_.insert(name, Script{QDir(dir_).filePath(file), {}, -1, {}, {}});
                }
            }
            listed_ = listed;
            listedAt_ = QDateTime::currentDateTimeUtc();
        }
        const auto it = files_.find(normalisedName);
        if (it == files_.end())
            return std::nullopt;
        const QFileInfo info(it->path);
        if (!Settled(it->changed, it->readAt) || info.lastModified() != it->changed || info.size() != it->size) {
            QFile f(it->path);
            if (!f.open(QIODevice::ReadOnly))
                throw ProcedureError(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()).toStdString());
            it->text = QString::fromUtf8(f.readAll());
            it->changed = info.lastModified();
            it->size = info.size();
            it->readAt = QDateTime::currentDateTimeUtc();
        }
        return it->text;
    }

private:
    static bool Settled(const QDateTime& changed, const QDateTime& readAt)
    {
        return changed.isValid() && readAt.isValid() && changed.toUTC().addSecs(1) < readAt;
    }

    struct Script {
        QString path;
        QDateTime changed;
        qint64 size;
        QString text;
        QDateTime readAt;
    };
    QString dir_;
    QMutex mutex_;
    QDateTime listed_;
    QDateTime listedAt_;
    QHash<QString, Script> files_;   // by normalised name; the first file in name order wins
};

} // namespace

ScriptSource ScriptFolder(const QString& dir)
{
    auto cache = std::make_shared<ScriptFolderCache>(dir);
    return [cache](const QString& normalisedName) { return cache->Find(normalisedName); };
}

ProcedureRunner::ProcedureRunner(QSqlDatabase db, ScriptSource scripts)
    : db_(std::move(db)), scripts_(std::move(scripts)), prepared_(std::make_shared<Prepared>())
{
}

QString ProcedureRunner::NormaliseName(const QString& name)
{
    return stripName(name).toUpper();
}

void ProcedureRunner::RegisterNative(const QString& name, NativeProcedure fn, bool readsOnly)
{
    QMutexLocker lock(&nativesLock);
    natives().insert(NormaliseName(name), Native{std::move(fn), readsOnly});
}

bool ProcedureRunner::ReadsOnly(const QString& name)
{
    const QString key = NormaliseName(name);
    if (const std::optional<Native> native = findNative(key))
        return native->readsOnly;
    try {
        const std::optional<QString> script = scripts_ ? scripts_(key) : std::nullopt;
        return script && selectsOnly(parsedScript(*prepared_, *script));
    } catch (const std::exception&) {
        return false;
    }
}

TRowSet ProcedureRunner::Call(const QString& name, const TProcParams& params)
{
    const QString what = stripName(name);
    const QString key = what.toUpper();
    const Engine engine = engineOf(db_, what);
    const std::optional<Native> native = findNative(key);
    const QVector<SqlScript::BoundStatement>* statements = nullptr;
    if (!native) {
        std::optional<QString> script;
        try {
            if (scripts_)
                script = scripts_(key);
        } catch (const std::exception& e) {
            fail(what, QString::fromUtf8(e.what()));
        }
        if (!script)
            throw ProcedureError(QStringLiteral("procedure not found: %1").arg(what).toStdString());
        statements = &parsedScript(*prepared_, *script);
    }
    const bool reading = native ? native->readsOnly : selectsOnly(*statements);

    QSqlQuery q(db_);
    StatementQueries queries(db_, q, prepared_.get());   // outlive the transaction
    Transaction transaction(db_, engine,
                            insideTransaction_ ? Transaction::Kind::Nested
                                               : (reading ? Transaction::Kind::Reading : Transaction::Kind::Own),
                            what, &commitsSent_);
    TRowSet rows;
    if (native) {
        const NativeQueriesScope nativeQueries(queries);
        try {
            rows = native->fn(db_, params);
        } catch (const ProcedureError&) {
            throw;
        } catch (const std::exception& e) {
            fail(what, QString::fromUtf8(e.what()));
        }
    } else {
        rows = runScript(db_, queries, engine, *statements, params, what, false);
    }
    transaction.Commit(what);
    queries.Keep();
    return rows;
}

TRowSet ProcedureRunner::Query(const QString& sql, const TProcParams& params, bool readOnly)
{
    const QString what = QStringLiteral("query");
    const Engine engine = engineOf(db_, what);
    QSqlQuery q(db_);
    StatementQueries queries(db_, q, nullptr);   // outlive the transaction
    Transaction transaction(db_, engine, readOnly ? Transaction::Kind::ReadOnly : Transaction::Kind::Own, what,
                            &commitsSent_);
    TRowSet rows = runScript(db_, queries, engine, boundStatements(sql), params, what, readOnly);
    transaction.Commit(what);
    return rows;
}

KeptStatement::KeptStatement(const QSqlDatabase& db, const QString& sql)
{
    if (tNativeQueries && tNativeQueries->On(db)) {
        query_ = &tNativeQueries->Prepare(sql, prepared_);
        return;
    }
    own_ = std::make_unique<QSqlQuery>(db);
    query_ = own_.get();
    prepared_ = query_->prepare(sql);
}

KeptStatement::~KeptStatement()
{
    query_->finish();
}

TRowSet RunStatements(QSqlDatabase& db, const QString& sql, const TProcParams& params, const QString& what)
{
    const Engine engine = engineOf(db, what);
    QSqlQuery q(db);
    StatementQueries queries(db, q, nullptr);
    return runScript(db, queries, engine, boundStatements(sql), params, what, false);
}
