#include "FreeQuery.h"

#include "PostgresFreeViews.h"
#include "SqliteReadGuard.h"
#include "platform/SqlScript.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

TRowSet FreeQueryReader::Read(const QString& statement, const TProcParams& params)
{
    QHash<QString, QVariant> values;
    for (const TProcParam& p : params)
        values.insert(ParameterKey(p.name), BoundValue(p));
    const SqlScript::BoundStatement bound = SqlScript::Bind(statement);

    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(bound.text))
        Stopped(q.lastError());
    for (const QString& name : bound.parameters)
        q.addBindValue(values.value(ParameterKey(name)));
    if (!q.exec())
        Stopped(q.lastError());

    const QSqlRecord record = q.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    QVector<QVariantList> rows;
    qint64 bytes = 0;
    while (q.next()) {
        if (rows.size() >= limits_.maxRows)
            throw FreeQueryRefused(QStringLiteral("the answer has more than %1 rows").arg(limits_.maxRows).toStdString());
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            row.append(AnswerValue(q.value(i)));
            bytes += Bytes(row.last());
        }
        if (bytes > limits_.maxBytes)
            throw FreeQueryRefused(QStringLiteral("the answer is larger than %1 bytes").arg(limits_.maxBytes).toStdString());
        rows.append(std::move(row));
    }
    if (q.lastError().isValid())
        Stopped(q.lastError());
    return TRowSet(std::move(columns), std::move(rows));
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
