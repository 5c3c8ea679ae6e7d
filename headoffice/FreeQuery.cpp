#include "FreeQuery.h"

#include "BackendMemoryWatch.h"
#include "BinProtocol.h"
#include "FreeQueryNames.h"
#include "PostgresFreeViews.h"
#include "SqliteReadGuard.h"
#include "platform/SqlScript.h"
#include "platform/SqliteDirect.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A value as the procedures bind it: money as decimal text, flags as 1/0,
// times as wall-clock text.
QVariant BoundValue(const TProcParam& p)
{
    if (p.value.isNull())
        return {};
    switch (p.type) {
    case TParamType::String:
        return p.value.toString();
    case TParamType::Integer:
    case TParamType::SmallInt:
        return p.value.toLongLong();
    case TParamType::Currency:
        return p.value.value<Currency>().toText();
    case TParamType::Float:
        return p.value.toDouble();
    case TParamType::Boolean:
        return p.value.toBool() ? 1 : 0;
    case TParamType::DateTime: {
        const QDateTime t = p.value.toDateTime();
        return t.toString(t.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                          : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    }
    return {};
}

// A row value as an answer carries it: the wall-clock time as stored.
QVariant AnswerCell(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::ULongLong && std::in_range<qlonglong>(v.toULongLong()))
        return v.toLongLong();
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime();
        return QDateTime(t.date(), t.time());
    }
    return v;
}

qint64 Bytes(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().size() * 2;
    case QMetaType::QByteArray:
        return v.toByteArray().size();
    default:
        return 8;
    }
}

// Ends a free query's transaction and what of it outlives a ROLLBACK.
struct EndFreeQuery {
    QSqlDatabase& db;
    ~EndFreeQuery()
    {
        for (const QString& statement : FreeQueryEnd())
            QSqlQuery(db).exec(statement);
    }
};

}  // namespace

QString FreeQueryStatement(const QString& sql)
{
    const QStringList statements = SqlScript::Split(sql);
    if (statements.size() != 1)
        throw FreeQueryRefused("a free query must be exactly one statement");
    static const QRegularExpression reads(QStringLiteral("^[\\s(]*(SELECT|WITH)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!reads.match(SqlScript::Bind(statements.first()).text).hasMatch())
        throw FreeQueryRefused("a free query must be a SELECT");
    return statements.first();
}

FreeQueryReader::FreeQueryReader(const TDbSettings& settings, const QString& connectionName,
                                 const QString& sqliteFolder, FreeQueryLimits limits)
    : connectionName_(connectionName), limits_(limits), postgres_(!IsSqlite(settings))
{
    db_ = OpenDatabase(settings, connectionName, sqliteFolder, DbAccess::ReadOnly);
    try {
        if (postgres_) {
            RefuseSuperuser(db_, QStringLiteral("the free-query connection"));
            pid_ = BackendPid(db_);
        } else {
            guard_ = std::make_unique<SqliteReadGuard>(db_);
        }
    } catch (...) {
        db_ = QSqlDatabase();
        CloseDatabase(connectionName_);
        throw;
    }
}

FreeQueryReader::~FreeQueryReader()
{
    guard_.reset();
    db_ = QSqlDatabase();
    CloseDatabase(connectionName_);
}

bool FreeQueryReader::Alive()
{
    return !postgres_ || (!spent_ && QSqlQuery(db_).exec(QStringLiteral("SELECT 1")));
}

std::string FreeQueryReader::Run(QSqlDatabase& owner, const TerminalId& who, const QString& sql,
                             const TProcParams& params)
{
    const QString statement = FreeQueryStatement(sql);
    if (!postgres_) {
        guard_->Begin(who, limits_.time);
        return Answer(statement, params);
    }
    if (!recorded_ || recorded_->company != who.company || recorded_->store != who.store) {
        recorded_.reset();
        RecordFreeSession(owner, pid_, who);
        recorded_ = who;
    }
    RefuseNamesOutsideReading(SqlScript::Bind(statement).text);
    EndFreeQuery end{db_};
    for (const QString& begin : FreeQueryTransaction(int(limits_.time.count()))) {
        QSqlQuery q(db_);
        if (!q.exec(begin))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    const BackendMemoryWatch watch(db_, pid_, limits_.sessionMemory);
    const auto refusal = [&] {
        // Memory a server process took may stay with it: the next query gets a new session.
        spent_ = true;
        return FreeQueryRefused(QStringLiteral("the query needs more than %1 MB of the database server's memory")
                                    .arg(limits_.sessionMemory / (1024 * 1024))
                                    .toStdString());
    };
    std::string answer;
    try {
        answer = Answer(statement, params);
    } catch (const std::exception&) {
        if (watch.Exceeded())
            throw refusal();
        throw;
    }
    if (watch.Exceeded())
        throw refusal();
    return answer;
}

namespace {

// The size of an answer within the limits, counted as its rows are read.
class AnswerSize {
public:
    explicit AnswerSize(const FreeQueryLimits& limits) : limits_(limits) {}

    // Before each further row.
    void NextRow()
    {
        if (rows_ >= limits_.maxRows)
            throw FreeQueryRefused(QStringLiteral("the answer has more than %1 rows").arg(limits_.maxRows).toStdString());
        ++rows_;
    }
    void Add(qint64 bytes) { bytes_ += bytes; }
    // After each row.
    void EndRow() const
    {
        if (bytes_ > limits_.maxBytes)
            throw FreeQueryRefused(QStringLiteral("the answer is larger than %1 bytes").arg(limits_.maxBytes).toStdString());
    }

private:
    const FreeQueryLimits& limits_;
    int rows_ = 0;
    qint64 bytes_ = 0;
};

// One cell of the current row into the answer, as the driver would read it
// and the answer write it; returns what it counts against the byte limit.
qint64 WriteCell(RowSetJsonWriter& json, sqlite3_stmt* statement, int c)
{
    switch (sqlite3_column_type(statement, c)) {
    case SQLITE_INTEGER:
        json.Whole(sqlite3_column_int64(statement, c));
        return 8;
    case SQLITE_FLOAT:
        json.Real(sqlite3_column_double(statement, c));
        return 8;
    case SQLITE_NULL:
        json.Null();
        return 0;
    case SQLITE_TEXT: {
        // Plain ASCII reads the same in either form, without SQLite's conversion to UTF-16.
        const std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                    size_t(sqlite3_column_bytes(statement, c)));
        if (std::all_of(text.begin(), text.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
            json.Latin1Text(text);
            return qint64(text.size()) * 2;
        }
        break;
    }
    default:
        break;
    }
    const QVariant value = SqliteCell(statement, c);
    json.Value(value);
    return Bytes(value);
}

// On SQLite the rows are read on the connection's handle, the guard's
// handlers in force, with the values and errors Qt's driver gives, and
// written into the answer as they come: the driver's bookkeeping around every
// cell, and the rows held whole before the answer is written, cost more than
// SQLite's reading for an item list. Nothing when the statement or its values
// are not taken as the driver would take them; then QSqlQuery runs it and
// reports.
std::optional<std::string> AnswerOnHandle(sqlite3* db, const QString& text, const QVariantList& values,
                                          const FreeQueryLimits& limits,
                                          const std::function<void(const QSqlError&)>& stopped)
{
    sqlite3_stmt* statement = nullptr;
    const void* tail = nullptr;
    const int prepared = sqlite3_prepare16_v2(db, text.constData(), int((text.size() + 1) * sizeof(QChar)),
                                              &statement, &tail);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
    if (prepared != SQLITE_OK || !statement
        || !QString(static_cast<const QChar*>(tail)).trimmed().isEmpty()
        || sqlite3_bind_parameter_count(statement) != values.size())
        return std::nullopt;
    for (int i = 0; i < values.size(); ++i) {
        if (SqliteBind(statement, i + 1, values[i]) != SQLITE_OK)
            return std::nullopt;
    }
    QStringList columns;
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
        columns << QString(static_cast<const QChar*>(sqlite3_column_name16(statement, c))).remove(u'"');
    RowSetJsonWriter json(columns);
    AnswerSize size(limits);
    for (;;) {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_DONE)
            break;
        if (result != SQLITE_ROW) {
            // As the driver: after an error or a broken constraint the code reset gives.
            const bool reset = result == SQLITE_ERROR || result == SQLITE_CONSTRAINT;
            const int code = reset ? sqlite3_reset(statement) : result;
            stopped(QSqlError(QStringLiteral("Unable to fetch row"),
                              QString(static_cast<const QChar*>(sqlite3_errmsg16(db))), QSqlError::ConnectionError,
                              QString::number(code)));   // throws
        }
        size.NextRow();
        json.BeginRow();
        for (int c = 0; c < columns.size(); ++c)
            size.Add(WriteCell(json, statement, c));
        json.EndRow();
        size.EndRow();
    }
    return json.Finish();
}

} // namespace

std::string FreeQueryReader::Answer(const QString& statement, const TProcParams& params)
{
    QHash<QString, QVariant> values;
    for (const TProcParam& p : params)
        values.insert(ParamKey(p.name), BoundValue(p));
    const SqlScript::BoundStatement bound = SqlScript::Bind(statement);
    QVariantList bindings;
    for (const QString& name : bound.parameters)
        bindings.append(values.value(ParamKey(name)));

    if (sqlite3* handle = postgres_ ? nullptr : SqliteHandle(db_)) {
        const auto stopped = [this](const QSqlError& error) { Stopped(error); };
        if (std::optional<std::string> answer = AnswerOnHandle(handle, bound.text, bindings, limits_, stopped))
            return std::move(*answer);
    }

    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(bound.text))
        Stopped(q.lastError());
    for (const QVariant& value : bindings)
        q.addBindValue(value);
    if (!q.exec())
        Stopped(q.lastError());

    const QSqlRecord record = q.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    RowSetJsonWriter json(columns);
    AnswerSize size(limits_);
    while (q.next()) {
        size.NextRow();
        json.BeginRow();
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = AnswerCell(q.value(i));
            size.Add(Bytes(value));
            json.Value(value);
        }
        json.EndRow();
        size.EndRow();
    }
    if (q.lastError().isValid())
        Stopped(q.lastError());
    return json.Finish();
}

void FreeQueryReader::Stopped(const QSqlError& error) const
{
    if (guard_ && !guard_->Refusal().isEmpty())
        throw FreeQueryRefused(guard_->Refusal().toStdString());
    const QString code = error.nativeErrorCode();
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    // SQLite: a value too large; PostgreSQL: no privilege, the time limit, a write.
    if (code == u"18" || code == u"42501" || code == u"57014" || code == u"25006")
        throw FreeQueryRefused(text.toStdString());
    throw std::runtime_error(text.toStdString());
}
