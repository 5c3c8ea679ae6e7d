#include "localdb/LocalStatement.h"

#include "localdb/SqliteHandle.h"

#include <QDateTime>
#include <QSqlError>
#include <QTime>

#include <sqlite3.h>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QSqlError& error)
{
    throw std::runtime_error(error.text().toStdString());
}

[[noreturn]] void failOn(sqlite3* db, const QString& what)
{
    fail(QSqlError(what, QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError));
}

bool isNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(v.constData())->isValid();
    default:
        return false;
    }
}

// QDateTime::toString(Qt::ISODateWithMs), written out for the wall-clock
// times every master row carries (the general formatter costs more than the
// rest of the row's binding).
QString isoText(const QDateTime& t)
{
    const QDate d = t.date();
    if (t.timeSpec() != Qt::LocalTime || d.year() < 1000 || d.year() > 9999)
        return t.toString(Qt::ISODateWithMs);
    const QTime h = t.time();
    char16_t text[23];
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, d.year(), 4);
    text[4] = u'-';
    put(5, d.month(), 2);
    text[7] = u'-';
    put(8, d.day(), 2);
    text[10] = u'T';
    put(11, h.hour(), 2);
    text[13] = u':';
    put(14, h.minute(), 2);
    text[16] = u':';
    put(17, h.second(), 2);
    text[19] = u'.';
    put(20, h.msec(), 3);
    return QString(reinterpret_cast<const QChar*>(text), 23);
}

// The text lives at least as long as the run when lasting, else SQLite copies it.
int bindText(sqlite3_stmt* statement, int place, const QString& text, bool lasting = false)
{
    return sqlite3_bind_text16(statement, place, text.constData(), int(text.size() * sizeof(QChar)),
                               lasting ? SQLITE_STATIC : SQLITE_TRANSIENT);
}

int bind(sqlite3_stmt* statement, int place, const QVariant& v)
{
    if (isNull(v))
        return sqlite3_bind_null(statement, place);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(statement, place, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, place, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, place, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, place, v.toLongLong());
    case QMetaType::QDateTime:
        return bindText(statement, place, isoText(*static_cast<const QDateTime*>(v.constData())));
    case QMetaType::QTime:
        return bindText(statement, place, v.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QString:
        return bindText(statement, place, *static_cast<const QString*>(v.constData()), true);
    default:
        return bindText(statement, place, v.toString());
    }
}

} // namespace

TLocalStatement::TLocalStatement(QSqlDatabase db, const QString& sql) : db_(std::move(db))
{
    if (sqlite3* handle = SqliteHandle(db_)) {
        if (sqlite3_prepare16_v2(handle, sql.constData(), int(sql.size() * sizeof(QChar)), &statement_, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;   // QSqlQuery tells what is wrong
        }
    }
    if (!statement_) {
        query_.emplace(db_);
        if (!query_->prepare(sql))
            fail(query_->lastError());
    }
}

TLocalStatement::~TLocalStatement()
{
    sqlite3_finalize(statement_);
}

void TLocalStatement::Run(const QVariantList& values)
{
    if (query_) {
        for (int i = 0; i < values.size(); ++i)
            query_->bindValue(i, values[i]);
        if (!query_->exec())
            fail(query_->lastError());
        return;
    }
    sqlite3* const handle = sqlite3_db_handle(statement_);
    sqlite3_reset(statement_);
    if (sqlite3_bind_parameter_count(statement_) != values.size())
        fail(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
    for (int i = 0; i < values.size(); ++i) {
        if (bind(statement_, i + 1, values[i]) != SQLITE_OK)
            failOn(handle, QStringLiteral("Unable to bind parameters"));
    }
    const int result = sqlite3_step(statement_);
    sqlite3_reset(statement_);
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        failOn(handle, QStringLiteral("Unable to fetch row"));
}
