/*
 * Converts field values between the alternatives of TFieldValue, and to and from QVariant. Each
 * reading function visits the variant with one lambda per alternative, and a pair or text without
 * a meaning ends in fail, which throws std::invalid_argument. toStored builds on these readers to
 * bring a value into the form its field type keeps, with cut limiting text. compare then relies on
 * that form. The only state that changes between calls is the small per-thread cache of local
 * date-times.
 */
#include "platform/FieldValue.h"

#include "platform/CodePage.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace FieldValue {
namespace {

// Joins several lambdas into one overload set for std::visit. The visits below list all seven
// alternatives, so a bool, for instance, matches its own lambda exactly and is not converted to a
// number on the way.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// Day 0 of the day numbers: 1900-01-01 is day 2, and 18:00 on that day is 2.75.
const QDate DayZero(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;

// Being noreturn, it may end a lambda or function that has to return a value.
[[noreturn]] void fail(const QString& message)
{
    throw std::invalid_argument(message.toStdString());
}

double dayNumber(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    // The time of day is added even before day 0: 1899-12-29 06:00 gives -1 + 0.25 = -0.75.
    // fromDayNumber undoes exactly this.
    return double(DayZero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / MsPerDay;
}

QDateTime fromDayNumber(double d)
{
    // Tested before the cast below, which is undefined for NaN, infinity and values beyond qint64.
    // The limit lies roughly 8200 years to either side of day 0.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e6)
        fail(QStringLiteral("%1 is not a valid date and time").arg(d));
    // floor, not truncation, keeps the rest between 0 and 1 for negative numbers too: -0.75 gives
    // day -1 and 0.25 of a day, 06:00.
    qint64 days = qint64(std::floor(d));
    qint64 ms = std::llround((d - double(days)) * MsPerDay);
    // Rounding can reach a full day: 2.999999999999 gives 86400000 ms, which is no valid QTime, so
    // it becomes day 3 at 00:00.
    if (ms >= qint64(MsPerDay)) {
        ++days;
        ms -= qint64(MsPerDay);
    }
    return QDateTime(DayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// The number written by n digits at text[from]; -1 when one is no digit.
int digitsAt(const QString& text, qsizetype from, int n)
{
    int value = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        // No bounds check: the caller must know that the text reaches to from + n. parseKnownForm
        // does so by testing the length first.
        const char16_t c = text[i].unicode();
        // Only the ASCII digits count; digits of other scripts give -1 like a letter does.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A local date and time; the same ones again come from a small cache of the
// thread, since making one asks the C library for the zone's offset, which
// reads the zone file's status every time (a load repeats few distinct stamps
// over thousands of rows).
QDateTime localDateTime(QDate date, QTime time)
{
    struct Entry {
        QDate date;
        QTime time;
        QDateTime value;
    };
    constexpr std::size_t kEntries = 8;
    // One cache per thread, so no lock is needed.
    thread_local std::array<Entry, kEntries> cache;
    thread_local std::size_t next = 0;
    for (const Entry& e : cache) {
        // The validity test skips entries not yet filled and any whose date-time came out invalid.
        if (e.date == date && e.time == time && e.value.isValid())
            return e.value;
    }
    const QDateTime value(date, time);
    // Entries are replaced in turn: the ninth distinct stamp overwrites the first, however often
    // that one was found in between.
    cache[next] = {date, time, value};
    next = (next + 1) % kEntries;
    return value;
}

// The forms the databases and the head office write, read by position:
// "yyyyMMdd", "yyyyMMddhhmmss", "yyyy-MM-dd", and "yyyy-MM-dd" followed by a
// blank or "T" and "hh:mm", "hh:mm:ss" or "hh:mm:ss.zzz". A master load reads
// a date cell for every item, so the form is told by the text's length
// instead of trying formats one after the other. Invalid when the text has
// none of these forms or names no real day or time.
QDateTime parseKnownForm(const QString& text)
{
    const qsizetype n = text.size();
    const auto at = [&](qsizetype i, char16_t c) { return text[i].unicode() == c; };
    // The date parts start at -1, so a text whose length fits no form fails the check near the
    // end; the time parts start at 0, so a date alone means midnight. "2024-03-15 09:30" has 16
    // characters and sets everything but sec and ms, giving 09:30:00.000.
    int y = -1, mo = -1, d = -1, h = 0, mi = 0, sec = 0, ms = 0;
    if (n == 8 || n == 14) {
        y = digitsAt(text, 0, 4);
        mo = digitsAt(text, 4, 2);
        d = digitsAt(text, 6, 2);
        if (n == 14) {
            h = digitsAt(text, 8, 2);
            mi = digitsAt(text, 10, 2);
            sec = digitsAt(text, 12, 2);
        }
    } else if ((n == 10 || n == 16 || n == 19 || n == 23) && at(4, u'-') && at(7, u'-')) {
        y = digitsAt(text, 0, 4);
        mo = digitsAt(text, 5, 2);
        d = digitsAt(text, 8, 2);
        if (n > 10) {
            // Positions 10 and 13 exist here, because the lengths left over 10 are 16, 19 and 23.
            if (!(at(10, u' ') || at(10, u'T')) || !at(13, u':'))
                return {};
            h = digitsAt(text, 11, 2);
            mi = digitsAt(text, 14, 2);
        }
        if (n >= 19) {
            if (!at(16, u':'))
                return {};
            sec = digitsAt(text, 17, 2);
        }
        if (n == 23) {
            if (!at(19, u'.'))
                return {};
            ms = digitsAt(text, 20, 3);
        }
    }
    // One test for both failures: a part with a character that is no digit, and a text that
    // entered neither branch.
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0 || ms < 0)
        return {};
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    // Digits alone are not enough: "20230230" passes the test above, but 30 February is no date.
    if (!date.isValid() || !time.isValid())
        return {};
    return localDateTime(date, time);
}

QDateTime parseDateTime(const QString& text)
{
    // An invalid result is not yet an error, only a sign to try the slower formats.
    const QDateTime known = parseKnownForm(text);
    if (known.isValid())
        return known;
    // The general formats, for anything the fixed-width reading above passed by.
    static const char* const Formats[] = {
        "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd",
        "yyyy-MM-ddThh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss", "yyyyMMddhhmmss", "yyyyMMdd",
    };
    for (const char* f : Formats) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    fail(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

bool parseBool(const QString& text)
{
    // Blank text reads as false, as null does. Only the listed words count, so the text "2" throws
    // although the number 2 reads as true.
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == u"false" || t == u"f" || t == u"no" || t == u"n" || t == u"0")
        return false;
    if (t == u"true" || t == u"t" || t == u"yes" || t == u"y" || t == u"1")
        return true;
    fail(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

QString currencyText(Currency c)
{
    QString t = c.toText();
    // Needs text with a decimal point: "1500.5000" becomes "1500.5", and "1500.0000" becomes
    // "1500." and then "1500". Without a point the loop would eat the zeros of the whole number.
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

bool isAscii(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

QString cutBytes(const QString& text, int size)
{
    // An ASCII character takes one byte in code page 949, so characters and bytes count the same
    // and no encoding is needed.
    if (isAscii(text))
        return text.left(size);
    if (CodePage::byteLength(text) <= size)
        return text;
    // Adds up whole characters until the next would not fit. Three Hangul syllables of two bytes
    // each, cut to 5, give 2, then 4; the third would make 6, so two syllables remain and one byte
    // stays unused.
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured and kept or dropped as one character.
        const qsizetype step = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int width = text[i].unicode() < 0x80 ? 1 : CodePage::byteLength(text.mid(i, step));
        if (used + width > size)
            break;
        used += width;
        i += step;
    }
    return text.left(i);
}

} // namespace

TFieldValue fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // Currency is not a built-in type of QMetaType, so it has no case label in the switch and is
    // tested first.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return qint64(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // An invalid date-time becomes null here, so it does not travel on as a DateTime value.
        return dt.isValid() ? TFieldValue(dt) : TFieldValue();
    }
    case QMetaType::QDate:
        // The first moment of that day in local time, normally 00:00.
        return v.toDate().startOfDay();
    default:
        // The last resort for other types: whatever text form QVariant can give.
        if (v.canConvert<QString>())
            return v.toString();
        fail(QStringLiteral("a value of type %1 cannot be stored in a field").arg(QLatin1String(v.typeName())));
    }
}

QVariant toVariant(const TFieldValue& v)
{
    // A whole number comes out as int when it fits and as qlonglong otherwise: 5 is an int,
    // 3000000000 a qlonglong. Code that looks at the QVariant's type must expect both.
    return std::visit(Overloaded{
                          [](std::monostate) { return QVariant(); },
                          [](qint64 i) { return std::in_range<int>(i) ? QVariant(int(i)) : QVariant(qlonglong(i)); },
                          [](double d) { return QVariant(d); },
                          [](bool b) { return QVariant(b); },
                          [](const QString& s) { return QVariant(s); },
                          [](const QDateTime& dt) { return QVariant(dt); },
                          [](Currency c) { return QVariant::fromValue(c); },
                      },
                      v);
}

qint64 toInt64(const TFieldValue& v)
{
    return std::visit(Overloaded{
                          [](std::monostate) -> qint64 { return 0; },
                          [](qint64 i) { return i; },
                          [](double d) -> qint64 {
                              // So 2.5 gives 2 and 3.5 gives 4.
                              const double r = std::nearbyint(d); // the default mode: half to even
                              // Keeps the cast within qint64, whose limit is about 9.22e18, and
                              // turns away NaN and infinity.
                              if (!std::isfinite(r) || r < -9.2e18 || r > 9.2e18)
                                  fail(QStringLiteral("%1 is not a valid integer value").arg(d));
                              return qint64(r);
                          },
                          [](bool b) -> qint64 { return b ? 1 : 0; },
                          [](const QString& s) -> qint64 {
                              const QString t = s.trimmed();
                              if (t.isEmpty())
                                  return 0;
                              bool ok = false;
                              // Text must be a whole number: "12.5" throws, while the double 12.5
                              // reads as 12.
                              const qint64 i = t.toLongLong(&ok);
                              if (!ok)
                                  fail(QStringLiteral("'%1' is not a valid integer value").arg(s));
                              return i;
                          },
                          [](const QDateTime&) -> qint64 { fail(QStringLiteral("a date and time cannot be read as an integer")); },
                          [](Currency c) { return c.wholeWon(); },
                      },
                      v);
}

double toDouble(const TFieldValue& v)
{
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](qint64 i) { return double(i); },
                          [](double d) { return d; },
                          [](bool b) { return b ? 1.0 : 0.0; },
                          [](const QString& s) {
                              const QString t = s.trimmed();
                              if (t.isEmpty())
                                  return 0.0;
                              bool ok = false;
                              const double d = t.toDouble(&ok);
                              if (!ok)
                                  fail(QStringLiteral("'%1' is not a valid floating point value").arg(s));
                              return d;
                          },
                          [](const QDateTime& dt) { return dayNumber(dt); },
                          [](Currency c) { return c.toDouble(); },
                      },
                      v);
}

Currency toCurrency(const TFieldValue& v)
{
    return std::visit(Overloaded{
                          [](std::monostate) { return Currency(); },
                          [](qint64 i) { return Currency(i); },
                          [](double d) { return Currency::fromDouble(d); },
                          [](bool b) { return Currency(b ? 1 : 0); },
                          [](const QString& s) {
                              const QString t = s.trimmed();
                              if (t.isEmpty())
                                  return Currency();
                              // fromText reports unreadable text by an empty optional; the throw
                              // is made here, so the message matches those of the other readers.
                              const std::optional<Currency> c = Currency::fromText(t);
                              if (!c)
                                  fail(QStringLiteral("'%1' is not a valid currency value").arg(s));
                              return *c;
                          },
                          [](const QDateTime&) -> Currency { fail(QStringLiteral("a date and time cannot be read as currency")); },
                          [](Currency c) { return c; },
                      },
                      v);
}

bool toBool(const TFieldValue& v)
{
    // Numbers are compared with 0 without rounding: 0.4 is true, though toInt64 reads it as 0.
    return std::visit(Overloaded{
                          [](std::monostate) { return false; },
                          [](qint64 i) { return i != 0; },
                          [](double d) { return d != 0.0; },
                          [](bool b) { return b; },
                          [](const QString& s) { return parseBool(s); },
                          [](const QDateTime&) -> bool { fail(QStringLiteral("a date and time cannot be read as a boolean")); },
                          [](Currency c) { return c.raw() != 0; },
                      },
                      v);
}

QDateTime toDateTime(const TFieldValue& v)
{
    // Numbers and text take different paths: the text "20240315" is 15 March 2024, but the whole
    // number 20240315 is taken as a day number and throws, being over the limit in fromDayNumber.
    // Blank text gives an invalid QDateTime, as null does.
    return std::visit(Overloaded{
                          [](std::monostate) { return QDateTime(); },
                          [](qint64 i) { return fromDayNumber(double(i)); },
                          [](double d) { return fromDayNumber(d); },
                          [](bool) -> QDateTime { fail(QStringLiteral("a boolean cannot be read as a date and time")); },
                          [](const QString& s) {
                              const QString t = s.trimmed();
                              return t.isEmpty() ? QDateTime() : parseDateTime(t);
                          },
                          [](const QDateTime& dt) { return dt; },
                          [](Currency) -> QDateTime { fail(QStringLiteral("currency cannot be read as a date and time")); },
                      },
                      v);
}

QString toString(const TFieldValue& v)
{
    // Some detail is lost in the text: a double keeps 15 significant digits, so 0.1 + 0.2 reads
    // "0.3", and a DateTime loses its milliseconds.
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](qint64 i) { return QString::number(i); },
                          [](double d) { return QString::number(d, 'g', 15); },
                          [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); },
                          [](const QString& s) { return s; },
                          [](const QDateTime& dt) {
                              return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
                          },
                          [](Currency c) { return currencyText(c); },
                      },
                      v);
}

TFieldValue toStored(const TFieldValue& v, TFieldType type, int size, TSizeUnit unit)
{
    if (std::holds_alternative<std::monostate>(v))
        return {};
    if (type != TFieldType::String) {
        // Must come before the switch: the readers turn blank text into 0 or false, which would
        // store a value where null is meant. A String field skips this and keeps its blanks.
        if (const QString* s = std::get_if<QString>(&v); s && s->trimmed().isEmpty())
            return {};
    }
    switch (type) {
    case TFieldType::Smallint:
        // Wraps instead of failing: 40000 is stored as -25536.
        return qint64(qint16(toInt64(v)));
    case TFieldType::Integer:
        // Wraps in the same way: 3000000000 is stored as -1294967296.
        return qint64(qint32(toInt64(v)));
    case TFieldType::Float:
        return toDouble(v);
    case TFieldType::Currency:
        return toCurrency(v);
    case TFieldType::Boolean:
        return toBool(v);
    case TFieldType::DateTime: {
        const QDateTime dt = toDateTime(v);
        return dt.isValid() ? TFieldValue(dt) : TFieldValue();
    }
    case TFieldType::String:
        // Cut after conversion, so a number or date put into a String field is shortened as text.
        return cut(toString(v), size, unit);
    }
    return {};
}

QString cut(const QString& text, int size, TSizeUnit unit)
{
    if (unit == TSizeUnit::Cp949Bytes)
        return cutBytes(text, size);
    if (text.size() <= size)
        return text;
    qsizetype n = size;
    // A high surrogate in the last place kept has its partner beyond the cut, so it goes too: "ab"
    // plus an emoji is 4 units, and cut to 3 it leaves "ab". The test n > 0 guards the index when
    // size is 0.
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

int compare(const TFieldValue& a, const TFieldValue& b)
{
    // Values stored in one field differ in alternative only when one of them is null. Other
    // mixtures are ordered by their place in TFieldValue, not by their amount.
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1; // null (index 0) first
    return std::visit(
        [&b](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            // Cannot throw: both hold the same alternative once the index test has passed.
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, QString>)
                return x.compare(y, Qt::CaseSensitive);
            else
                return x < y ? -1 : (y < x ? 1 : 0);
        },
        a);
}

} // namespace FieldValue
