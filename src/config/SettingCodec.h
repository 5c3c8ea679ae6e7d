#pragma once
// One gConfig field seen as a stored value: how it is written into a store
// (the value of a procedure parameter or of a table column) and how it is read
// back from a row. The stores' column maps are tables of these.
//
// Stored forms shared by every store:
//   - texts as they are, with any character of code 0 left out (the unset
//     elements of text arrays hold one; PostgreSQL cannot keep it and it
//     means "nothing" anyway);
//   - arrays as one text, the elements joined by "|"; a read fills the
//     elements from the first on and leaves those without a piece alone;
//   - a one-character setting as a one-character text; a read takes the first
//     character and fails on an empty text unless the codec names a
//     replacement;
//   - a date and time as it is; a null one read back keeps the field's value.
// A read that cannot take a value throws std::runtime_error (or the row's own
// conversion error); the field then keeps its value.
#include "config/MyConfig.h"
#include "platform/ProcParams.h"
#include "platform/TextHelpers.h"

#include <QVariant>

#include <functional>
#include <span>
#include <stdexcept>
#include <type_traits>

class TRowField;
class TRowSet;

struct TSettingCodec {
    TParamType type = TParamType::String;
    // The field's value in its stored form; null when the store is given no value.
    std::function<QVariant(const TMyConfig&)> store;
    // Sets the field from a column of a row; empty when nothing is read.
    std::function<void(TMyConfig&, const TRowField&)> load;
};

namespace SettingCodec {

// Text without characters of code 0.
QString StoredText(const QString& text);

// The first character of a column's text; `whenEmpty` for an empty text, or a
// std::runtime_error when that is the null character.
QChar FirstChar(const TRowField& f, QChar whenEmpty);

QString ReadText(const TRowField& f);
qint64 ReadWhole(const TRowField& f);
double ReadReal(const TRowField& f);
bool ReadFlag(const TRowField& f);

TSettingCodec Text(QString TMyConfig::*m);
TSettingCodec Flag(bool TMyConfig::*m);
// A flag kept as text: "T" or "F"; read as true when it begins with T, t, Y or y.
TSettingCodec FlagText(bool TMyConfig::*m);
TSettingCodec Char(QChar TMyConfig::*m, QChar whenEmpty = QChar());
// One digit character kept as the number it shows.
TSettingCodec Digit(QChar TMyConfig::*m);
// A text setting written whole and read back as its first character.
TSettingCodec FirstCharText(QString TMyConfig::*m);
TSettingCodec DateTime(QDateTime TMyConfig::*m);
// A time of day written as "hhnn"; read from a date and time, or from "hhnn"
// on the field's own day.
TSettingCodec TimeOfDay(QDateTime TMyConfig::*m);
// A parameter that is declared and given no value.
TSettingCodec NoValue(TParamType type);

template <class I>
TSettingCodec Whole(I TMyConfig::*m)
{
    static_assert(std::is_integral_v<I>);
    return {sizeof(I) <= 2 ? TParamType::SmallInt : TParamType::Integer,
            [m](const TMyConfig& c) { return QVariant(qlonglong(c.*m)); },
            [m](TMyConfig& c, const TRowField& f) { c.*m = I(ReadWhole(f)); }};
}

template <class F>
TSettingCodec Real(F TMyConfig::*m)
{
    static_assert(std::is_floating_point_v<F>);
    return {TParamType::Float,
            [m](const TMyConfig& c) { return QVariant(double(c.*m)); },
            [m](TMyConfig& c, const TRowField& f) { c.*m = F(ReadReal(f)); }};
}

template <int Lo, int Hi>
TSettingCodec Joined(TBoundedArray<QString, Lo, Hi> TMyConfig::*m)
{
    return {TParamType::String,
            [m](const TMyConfig& c) { return QVariant(StoredText(StrArrayToStr((c.*m).span(), u'|'))); },
            [m](TMyConfig& c, const TRowField& f) { StrToStrArray((c.*m).span(), ReadText(f), u'|'); }};
}

template <class I, int Lo, int Hi>
TSettingCodec Joined(TBoundedArray<I, Lo, Hi> TMyConfig::*m)
{
    static_assert(std::is_same_v<I, qint32> || std::is_same_v<I, qint8>);
    return {TParamType::String,
            [m](const TMyConfig& c) { return QVariant(IntArrayToStr(std::span<const I>((c.*m).span()), u'|')); },
            [m](TMyConfig& c, const TRowField& f) { StrToIntArray((c.*m).span(), ReadText(f), u'|'); }};
}

// Element i of a whole-number array or of a text array.
template <int Lo, int Hi>
TSettingCodec Element(TBoundedArray<qint32, Lo, Hi> TMyConfig::*m, int i)
{
    return {TParamType::SmallInt,
            [m, i](const TMyConfig& c) { return QVariant(qlonglong((c.*m)[i])); },
            [m, i](TMyConfig& c, const TRowField& f) { (c.*m)[i] = qint32(ReadWhole(f)); }};
}

template <int Lo, int Hi>
TSettingCodec Element(TBoundedArray<QString, Lo, Hi> TMyConfig::*m, int i)
{
    return {TParamType::String,
            [m, i](const TMyConfig& c) { return QVariant(StoredText((c.*m)[i])); },
            [m, i](TMyConfig& c, const TRowField& f) { (c.*m)[i] = ReadText(f); }};
}

}  // namespace SettingCodec
