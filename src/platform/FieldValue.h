#pragma once
// The value of one field of an in-memory table row, and the conversions
// between the field types. Used by TVirtualTable and its field proxies; the
// rest of the program reads and writes fields through TField and TRecordView.
//
// A stored value always has the alternative of its field's type: Smallint and
// Integer hold qint64, Float double, Currency Currency, Boolean bool,
// DateTime a valid QDateTime, String QString; null is std::monostate.
//
// Conversions follow the classic dataset field rules:
//   - null reads as "", 0, 0.0, false, an invalid QDateTime;
//   - a fraction becomes a whole number rounded to nearest, half to even;
//   - a number read as Boolean is true when it is not 0;
//   - a DateTime read as a number is the day number counted from 1899-12-30
//     (the time of day as the fraction), and a number becomes a DateTime the
//     same way;
//   - text that does not read as the wanted type, and a pair of types with no
//     sensible conversion (Boolean to DateTime ...), throw std::invalid_argument.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <variant>

enum class TFieldType { Smallint, Integer, Float, Currency, Boolean, DateTime, String };

// How the size of a String field is measured.
enum class TSizeUnit {
    Characters, // UTF-16 code units; a surrogate pair is never split
    Cp949Bytes  // bytes of the text in code page 949; a character is never split
};

using TFieldValue = std::variant<std::monostate, qint64, double, bool, QString, QDateTime, Currency>;

namespace FieldValue {

// Any QVariant the program hands to a field: numbers, text, bool, QDateTime,
// QDate, Currency; an invalid or null QVariant is null. Other types are read
// through their text form; a type without one throws std::invalid_argument.
TFieldValue fromVariant(const QVariant& v);
// Null is an invalid QVariant; Currency travels as QVariant::fromValue<Currency>.
QVariant toVariant(const TFieldValue& v);

qint64 toInt64(const TFieldValue& v);
double toDouble(const TFieldValue& v);
Currency toCurrency(const TFieldValue& v);
bool toBool(const TFieldValue& v);
QDateTime toDateTime(const TFieldValue& v);
// Numbers without thousands separators and with '.' as the decimal point,
// Boolean as "True"/"False", DateTime as "yyyy-MM-dd hh:mm:ss".
QString toString(const TFieldValue& v);

// The value to store in a field of this type: converted, a Smallint kept in
// 16 bits and an Integer in 32 (the high bits are dropped), a String cut to
// its size. Empty or blank text stored into a field that is not a String
// field, and an invalid QDateTime, store null.
TFieldValue toStored(const TFieldValue& v, TFieldType type, int size, TSizeUnit unit);

// Text cut to a field's size.
QString cut(const QString& text, int size, TSizeUnit unit);

// Order of two stored values of one field: null first, text compared by
// UTF-16 code units (case matters). Returns <0, 0 or >0.
int compare(const TFieldValue& a, const TFieldValue& b);

} // namespace FieldValue
