#include "platform/SqliteDirect.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>

sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

namespace {

// A text cell as the driver makes it from SQLite's UTF-16 form; plain ASCII,
// which reads the same either way, without SQLite's conversion.
QString textCell(sqlite3_stmt* statement, int column)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    if (bytes && std::all_of(bytes, bytes + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes, size);
    const auto* wide = static_cast<const QChar*>(sqlite3_column_text16(statement, column));
    return QString(wide, sqlite3_column_bytes16(statement, column) / qsizetype(sizeof(QChar)));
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

} // namespace

QVariant SqliteCell(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return textCell(statement, column);
    }
}

int SqliteBind(sqlite3_stmt* statement, int place, const QVariant& v)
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
