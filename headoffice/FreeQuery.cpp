#include "FreeQuery.h"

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

// "@a_cmcd", "A_CMCD" and ":A_CMCD" are one parameter.
QString ParameterKey(const QString& name)
{
    QString n = name.trimmed();
    if (n.startsWith(u'@') || n.startsWith(u':'))
        n.remove(0, 1);
    return n.toUpper();
}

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
QVariant AnswerValue(const QVariant& v)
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

struct Rollback {
    QSqlDatabase& db;
    ~Rollback() { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); }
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
    return !postgres_ || QSqlQuery(db_).exec(QStringLiteral("SELECT 1"));
}

TRowSet FreeQueryReader::Run(QSqlDatabase& owner, const TerminalId& who, const QString& sql,
                             const TProcParams& params)
{
    const QString statement = FreeQueryStatement(sql);
    if (!postgres_) {
        guard_->Begin(who, limits_.time);
        return Read(statement, params);
    }
    if (!recorded_ || recorded_->company != who.company || recorded_->store != who.store) {
        recorded_.reset();
        RecordFreeSession(owner, pid_, who);
        recorded_ = who;
    }
    Rollback rollback{db_};
    for (const QString& begin : FreeQueryTransaction(int(limits_.time.count()))) {
        QSqlQuery q(db_);
        if (!q.exec(begin))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    return Read(statement, params);
}

namespace {

// The rows of an answer within the limits, as they are read.
class AnswerRows {
public:
    explicit AnswerRows(const FreeQueryLimits& limits) : limits_(limits) {}

    // Before each further row.
    void Room() const
    {
        if (rows_.size() >= limits_.maxRows)
            throw FreeQueryRefused(QStringLiteral("the answer has more than %1 rows").arg(limits_.maxRows).toStdString());
    }
    void Add(QVariantList row)
    {
        for (QVariant& v : row) {
            v = AnswerValue(v);
            bytes_ += Bytes(v);
        }
        if (bytes_ > limits_.maxBytes)
            throw FreeQueryRefused(QStringLiteral("the answer is larger than %1 bytes").arg(limits_.maxBytes).toStdString());
        rows_.append(std::move(row));
    }
    QVector<QVariantList> Take() { return std::move(rows_); }

private:
    const FreeQueryLimits& limits_;
    QVector<QVariantList> rows_;
    qint64 bytes_ = 0;
};

// On SQLite the rows are read on the connection's handle, the guard's
// handlers in force, with the values and errors Qt's driver gives: its
// bookkeeping around every cell costs more than SQLite's reading for an item
// list. Nothing when the statement or its values are not taken as the driver
// would take them; then QSqlQuery runs it and reports.
std::optional<TRowSet> ReadOnHandle(sqlite3* db, const QString& text, const QVariantList& values,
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
    // A column often repeats the text of the row before (codes, kinds,
    // times): that text is shared instead of made again.
    struct Repeat {
        QByteArray text;
        QVariant value;
    };
    std::vector<Repeat> repeats(size_t(columns.size()));
    const auto cell = [statement, &repeats](int c) {
        if (sqlite3_column_type(statement, c) != SQLITE_TEXT)
            return SqliteCell(statement, c);
        const QByteArrayView text(sqlite3_column_text(statement, c), sqlite3_column_bytes(statement, c));
        Repeat& last = repeats[size_t(c)];
        if (!last.value.isValid() || last.text != text) {
            last.text.resize(text.size());   // the buffer is kept from row to row
            std::copy(text.begin(), text.end(), last.text.begin());
            last.value = SqliteCell(statement, c);
        }
        return last.value;
    };
    AnswerRows rows(limits);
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
        rows.Room();
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row.append(cell(c));
        rows.Add(std::move(row));
    }
    return TRowSet(std::move(columns), rows.Take());
}

} // namespace

TRowSet FreeQueryReader::Read(const QString& statement, const TProcParams& params)
{
    QHash<QString, QVariant> values;
    for (const TProcParam& p : params)
        values.insert(ParameterKey(p.name), BoundValue(p));
    const SqlScript::BoundStatement bound = SqlScript::Bind(statement);
    QVariantList bindings;
    for (const QString& name : bound.parameters)
        bindings.append(values.value(ParameterKey(name)));

    if (sqlite3* handle = postgres_ ? nullptr : SqliteHandle(db_)) {
        const auto stopped = [this](const QSqlError& error) { Stopped(error); };
        if (std::optional<TRowSet> rows = ReadOnHandle(handle, bound.text, bindings, limits_, stopped))
            return std::move(*rows);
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
    AnswerRows rows(limits_);
    while (q.next()) {
        rows.Room();
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row.append(q.value(i));
        rows.Add(std::move(row));
    }
    if (q.lastError().isValid())
        Stopped(q.lastError());
    return TRowSet(std::move(columns), rows.Take());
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
