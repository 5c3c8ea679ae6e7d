#include "platform/SqliteDirect.h"

#include <QDateTime>
#include <QStringEncoder>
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
    int year = 0, month = 0, day = 0;
    t.date().getDate(&year, &month, &day);   // one calendar reckoning, not one a part
    if (t.timeSpec() != Qt::LocalTime || year < 1000 || year > 9999)
        return t.toString(Qt::ISODateWithMs);
    const QTime h = t.time();
    char16_t text[23];
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, month, 2);
    text[7] = u'-';
    put(8, day, 2);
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

// A value as SqliteBind takes it: hands it to one of the visitor's null(),
// whole(qint64), real(double), text(const QString&, bool lasting) and
// blob(const QByteArray&); a lasting text is the value's own.
template <class Visitor>
int visitBound(const QVariant& v, Visitor&& visit)
{
    if (isNull(v))
        return visit.null();
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return visit.blob(*static_cast<const QByteArray*>(v.constData()));
    case QMetaType::Int:
    case QMetaType::Bool:
        return visit.whole(v.toInt());
    case QMetaType::Double:
        return visit.real(v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return visit.whole(v.toLongLong());
    case QMetaType::QDateTime:
        return visit.text(isoText(*static_cast<const QDateTime*>(v.constData())), false);
    case QMetaType::QTime:
        return visit.text(v.toTime().toString(u"hh:mm:ss.zzz"), false);
    case QMetaType::QString:
        return visit.text(*static_cast<const QString*>(v.constData()), true);
    default:
        return visit.text(v.toString(), false);
    }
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
    struct Binding {
        sqlite3_stmt* statement;
        int place;
        int null() { return sqlite3_bind_null(statement, place); }
        int whole(qint64 n) { return sqlite3_bind_int64(statement, place, n); }
        int real(double x) { return sqlite3_bind_double(statement, place, x); }
        // A lasting text is bound in place, another one copied.
        int text(const QString& t, bool lasting)
        {
            return sqlite3_bind_text16(statement, place, t.constData(), int(t.size() * sizeof(QChar)),
                                       lasting ? SQLITE_STATIC : SQLITE_TRANSIENT);
        }
        int blob(const QByteArray& b)
        {
            return sqlite3_bind_blob(statement, place, b.constData(), int(b.size()), SQLITE_STATIC);
        }
    };
    return visitBound(v, Binding{statement, place});
}

TSqliteRow::TSqliteRow(const QVariantList& values)
{
    reserve(values.size());
    for (const QVariant& v : values)
        *this << v;
}

void TSqliteRow::reserve(qsizetype count)
{
    cells_.reserve(size_t(count));
    bytes_.reserve(16 * count);
}

TSqliteRow& TSqliteRow::operator<<(const QVariant& value)
{
    struct Making {
        TSqliteRow& row;
        int add(Cell cell)
        {
            row.cells_.push_back(cell);
            return SQLITE_OK;
        }
        int null() { return add({}); }
        int whole(qint64 n) { return add({Kind::Whole, n}); }
        int real(double x) { return add({Kind::Real, 0, x}); }
        int text(const QString& t, bool)
        {
            const qsizetype at = row.bytes_.size();
            const auto* from = reinterpret_cast<const char16_t*>(t.utf16());
            const qsizetype size = t.size();
            if (std::all_of(from, from + size, [](char16_t c) { return c < 0x80; })) {
                // Plain ASCII, most of a master row: the same bytes either way.
                row.bytes_.resize(at + size);
                std::copy(from, from + size, row.bytes_.data() + at);
            } else {
                QStringEncoder utf8(QStringConverter::Utf8);
                row.bytes_.resize(at + utf8.requiredSpace(size));
                char* end = utf8.appendToBuffer(row.bytes_.data() + at, t);
                row.bytes_.resize(end - row.bytes_.constData());
            }
            return add({Kind::Text, at, 0, row.bytes_.size() - at});
        }
        int blob(const QByteArray& b)
        {
            const qsizetype at = row.bytes_.size();
            row.bytes_.append(b);
            return add({Kind::Blob, at, 0, b.size()});
        }
    };
    visitBound(value, Making{*this});
    return *this;
}

int TSqliteRow::Bind(sqlite3_stmt* statement, qsizetype from, qsizetype count) const
{
    for (qsizetype i = 0; i < count; ++i) {
        const Cell& c = cells_[size_t(from + i)];
        const int place = int(i) + 1;
        int result = SQLITE_OK;
        switch (c.kind) {
        case Kind::Null:
            result = sqlite3_bind_null(statement, place);
            break;
        case Kind::Whole:
            result = sqlite3_bind_int64(statement, place, c.whole);
            break;
        case Kind::Real:
            result = sqlite3_bind_double(statement, place, c.real);
            break;
        case Kind::Text:
            result = sqlite3_bind_text(statement, place, bytes_.constData() + c.whole, int(c.size), SQLITE_STATIC);
            break;
        case Kind::Blob:
            result = sqlite3_bind_blob(statement, place, bytes_.constData() + c.whole, int(c.size), SQLITE_STATIC);
            break;
        }
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
}
