/*
 * Translates between a field's stored value and the text a control shows, choosing each rule by
 * field type. Display goes through moneyOr, so a text handler's answer wins over the money format.
 * SetText is the way back, and IsValidChar filters keys before it.
 */
#include "controls/FieldPresentation.h"

#include "platform/VirtualTable.h"
#include "platform/TextHelpers.h"

namespace FieldPresentation {

namespace {

bool isNumber(TFieldType type)
{
    switch (type) {
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Float:
    case TFieldType::Currency:
        return true;
    default:
        return false;
    }
}

// A handler that answers the plain text is no handler at all, so money
// without one of its own gets the money text.
QString moneyOr(const QString& shown, const QString& plain, bool isNull, Currency value)
{
    // With no handler, 12000 arrives as the same text in shown and plain and leaves as "12,000"; a
    // differing shown text is a handler's answer and is kept.
    if (isNull || shown != plain)
        return shown;
    return IntCmStr(value);
}

} // namespace

TAlignment Alignment(TFieldType type)
{
    return isNumber(type) ? taRightJustify : taLeftJustify;
}

QString DisplayText(const TField& field)
{
    const QString shown = field.DisplayText();
    if (field.DataType() != TFieldType::Currency)
        return shown;
    const bool isNull = field.IsNull();
    // A null is never read as Currency; the zero passed instead goes unused, because moneyOr
    // returns shown for nulls.
    return moneyOr(shown, field.AsString(), isNull, isNull ? Currency() : field.AsCurrency());
}

QString DisplayText(const TRecordView& row, const QString& field, TFieldType type)
{
    const QString shown = row.DisplayText(field);
    if (type != TFieldType::Currency)
        return shown;
    const bool isNull = row.IsNull(field);
    return moneyOr(shown, row.AsString(field), isNull, isNull ? Currency() : row.AsCurrency(field));
}

QString EditText(const TField& field)
{
    return DisplayText(field);
}

bool IsValidChar(TFieldType type, QChar ch)
{
    // Only single characters are judged, so "1-2" passes here; whether the whole text is a number
    // is left to SetText.
    const bool sign = ch == u'+' || ch == u'-';
    const bool digit = ch >= u'0' && ch <= u'9';
    switch (type) {
    case TFieldType::Smallint:
    case TFieldType::Integer:
        return sign || digit;
    case TFieldType::Float:
        return sign || digit || ch == u'.' || ch == u'E' || ch == u'e';
    case TFieldType::Currency:
        return sign || digit || ch == u'.' || ch == u'E' || ch == u'e' || ch == u',';
    default:
        return true;
    }
}

int DisplayWidth(TFieldType type, int size)
{
    switch (type) {
    case TFieldType::Smallint:
        return 6;
    case TFieldType::Integer:
        return 11;
    case TFieldType::Float:
    case TFieldType::Currency:
        return 10;
    case TFieldType::Boolean:
        return 5;
    case TFieldType::DateTime:
        return 19;
    case TFieldType::String:
        return size;
    }
    return size;
}

void SetText(TField& field, const QString& text)
{
    // "1,500" needs StrCmInt because of its separator; blank money takes the string path instead.
    if (field.DataType() == TFieldType::Currency && !text.trimmed().isEmpty())
        field.SetAsCurrency(StrCmInt(text));
    else
        field.SetAsString(text);
}

} // namespace FieldPresentation
