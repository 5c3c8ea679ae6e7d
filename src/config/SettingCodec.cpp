/*
 * Builds pairs of functions that turn one settings field into a QVariant for a store and set it
 * again from a row's column. A builder captures a pointer to member rather than a settings object,
 * so one codec serves whichever object is passed at the call. The load side reads and converts the
 * column before it assigns, which is why an exception leaves the field untouched. Texts go through
 * StoredText on their way out.
 */
#include "config/SettingCodec.h"

#include "platform/RowSet.h"

#include <QRegularExpression>

namespace SettingCodec {

QString StoredText(const QString& text)
{
    QString t = text;
    t.remove(QChar(0));
    return t;
}

QChar FirstChar(const TRowField& f, QChar whenEmpty)
{
    const QString text = f.AsString();
    if (!text.isEmpty())
        return text.front();
    // QChar() has code 0, so Char's default argument ends here and makes an empty text an error,
    // while a replacement of '0' would be returned for it.
    if (whenEmpty.isNull())
        throw std::runtime_error("a one-character setting has an empty column");
    return whenEmpty;
}

QString ReadText(const TRowField& f)
{
    return f.AsString();
}

qint64 ReadWhole(const TRowField& f)
{
    return f.AsLargeInt();
}

double ReadReal(const TRowField& f)
{
    return f.AsFloat();
}

bool ReadFlag(const TRowField& f)
{
    return f.AsBoolean();
}

TSettingCodec Text(QString TMyConfig::*m)
{
    return {TParamType::String,
            [m](const TMyConfig& c) { return QVariant(StoredText(c.*m)); },
            [m](TMyConfig& c, const TRowField& f) { c.*m = ReadText(f); }};
}

TSettingCodec Flag(bool TMyConfig::*m)
{
    return {TParamType::Boolean,
            [m](const TMyConfig& c) { return QVariant(c.*m); },
            [m](TMyConfig& c, const TRowField& f) { c.*m = ReadFlag(f); }};
}

TSettingCodec FlagText(bool TMyConfig::*m)
{
    return {TParamType::String,
            [m](const TMyConfig& c) { return QVariant(c.*m ? QStringLiteral("T") : QStringLiteral("F")); },
            [m](TMyConfig& c, const TRowField& f) {
                const QString t = f.AsString();
                // The empty test must come first, as front() needs at least one character. "Yes"
                // and "t" give true; "1" and an empty text give false.
                c.*m = !t.isEmpty() && QStringLiteral("TtYy").contains(t.front());
            }};
}

TSettingCodec Char(QChar TMyConfig::*m, QChar whenEmpty)
{
    // A field holding code 0 is written as an empty text, so reading it back needs a whenEmpty.
    return {TParamType::String,
            [m](const TMyConfig& c) { return QVariant(StoredText(QString(c.*m))); },
            [m, whenEmpty](TMyConfig& c, const TRowField& f) { c.*m = FirstChar(f, whenEmpty); }};
}

TSettingCodec Digit(QChar TMyConfig::*m)
{
    return {TParamType::SmallInt,
            [m](const TMyConfig& c) {
                // digitValue() is -1 for a character that is no digit, so '7' is written as 7 and
                // 'A' is refused.
                const int digit = (c.*m).digitValue();
                if (digit < 0)
                    throw std::runtime_error("a one-digit setting does not hold a digit");
                return QVariant(qlonglong(digit));
            },
            [m](TMyConfig& c, const TRowField& f) {
                if (f.IsNull())
                    throw std::runtime_error("a one-digit setting has an empty column");
                // The number's decimal text is cut to its first character: 7 becomes '7', 12
                // becomes '1'.
                c.*m = QString::number(ReadWhole(f)).front();
            }};
}

TSettingCodec FirstCharText(QString TMyConfig::*m)
{
    // "ABC" is written whole but comes back as "A". QChar() as the replacement makes an empty
    // column throw.
    return {TParamType::String,
            [m](const TMyConfig& c) { return QVariant(StoredText(c.*m)); },
            [m](TMyConfig& c, const TRowField& f) { c.*m = QString(FirstChar(f, QChar())); }};
}

TSettingCodec DateTime(QDateTime TMyConfig::*m)
{
    return {TParamType::DateTime,
            [m](const TMyConfig& c) { return (c.*m).isValid() ? QVariant(c.*m) : QVariant(); },
            [m](TMyConfig& c, const TRowField& f) {
                const QDateTime t = f.AsDateTime();
                // An unset field is written as null, and this test keeps such a null from
                // overwriting the field on the way back.
                if (t.isValid())
                    c.*m = t;
            }};
}

TSettingCodec TimeOfDay(QDateTime TMyConfig::*m)
{
    return {TParamType::String,
            [m](const TMyConfig& c) { return QVariant((c.*m).time().toString(QStringLiteral("hhmm"))); },
            [m](TMyConfig& c, const TRowField& f) {
                // Takes exactly four digits from 0000 to 2359; "930" and "2400" do not match and
                // are tried as a date and time below. Being static, the pattern is compiled once.
                static const QRegularExpression hhnn(QStringLiteral("^([01][0-9]|2[0-3])([0-5][0-9])$"));
                const QRegularExpressionMatch time = hhnn.match(f.AsString().trimmed());
                if (!time.hasMatch()) {
                    const QDateTime t = f.AsDateTime();
                    if (t.isValid())
                        c.*m = t;
                    return;
                }
                // The text carries no day, so "0930" sets 09:30 on the day the field already has.
                // A field without a valid day gets day zero of OLE dates.
                const QDate day = (c.*m).isValid() ? (c.*m).date() : QDate(1899, 12, 30);
                c.*m = QDateTime(day, QTime(time.captured(1).toInt(), time.captured(2).toInt()));
            }};
}

TSettingCodec NoValue(TParamType type)
{
    // The load function is left empty, and calling an empty std::function throws, so test it
    // before use.
    return {type, [](const TMyConfig&) { return QVariant(); }, {}};
}

}  // namespace SettingCodec
