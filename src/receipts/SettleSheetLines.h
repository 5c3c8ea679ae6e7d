#pragma once
// The line forms every settlement and closing sheet is made of: 42 columns of
// code page 949 (a Hangul syllable takes two), labels and values padded or cut
// by strPadL/strPadR/strPadC. An amount never loses a digit: a number wider
// than its field drops its thousands separators first, and a field that is
// still too narrow takes its room from the blanks of the label beside it.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

namespace SettleLine {
inline constexpr int kWidth = 42;

QString Rule();         // 42 "-"
QString DoubleRule();   // 42 "="
// The title centred in 42.
QString Title(const QString& title);
// Label right to 11, then "yyyy-mm-dd hh:nn (요일)" right to 31.
QString Date(const QString& label, const QDateTime& at);
// Label and value joined, right to 42.
QString Head(const QString& label, const QString& value);
// Label right to labelWidth, the amount (IntCmStr) left to the rest of 42.
QString Value(const QString& label, Currency amount, int labelWidth = 22);
// The same with a text in the value's place ("0", a plain number).
QString ValueText(const QString& label, const QString& value, int labelWidth = 22);
// Name right to 11, count left to 7, "EA", amount left to 20 (40 columns).
QString Denomination(const QString& name, const QString& count, const QString& amount);
QString Denomination(const QString& name, Currency count, Currency amount);

// The weekday name of a date, Sunday "일" to Saturday "토".
QString WeekdayName(const QDate& date);
// A number's text for a field of `width` columns: as given when it fits,
// else without its thousands separators.
QString FitNumber(const QString& number, int width);
// Fields side by side: each text padded left (numbers) to its width, except
// the first, padded right; a field wider than its width takes the room from
// the first field. Used by the narrow tables (products, bills).
QString Columns(const QString& first, int firstWidth, const QList<QPair<QString, int>>& rightAligned);
} // namespace SettleLine
