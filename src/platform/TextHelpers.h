#pragma once
// Free helpers every screen and printer routine uses: money text, columns of
// code page 949 bytes for 42-column printers, setting arrays joined by a
// separator ("|"), dates, phone numbers and the event-pumping wait.
// None shows a message; only FloatRnInt throws (std::overflow_error beyond
// 32 bits). Widths are in bytes of code page 949: a Hangul syllable counts two.
#include "platform/Currency.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>

#include <span>

// Money, rounded to whole won (half to even), with ',' between thousands:
// 1234567 gives "1,234,567", -1234 gives "-1,234".
QString IntCmStr(Currency AValue);
// Every blank and comma removed, the rest read as a decimal number ('.' as the
// decimal point); anything else (the empty text too) gives 0.
Currency StrCmInt(const QString& AValue);
// Whole won, an exact half to even (2.5 gives 2, 3.5 gives 4).
int FloatRnInt(Currency acCurr);
// Blanks and control characters off both ends, then every blank inside removed.
QString RemoveSpace(const QString& asStr);

// ASource (code page 949) cut to at most ALen bytes without splitting a
// two-byte character (CodePage::cutBytes); width 0 gives the empty text.
QString TrimString(const QByteArray& ASource, quint16 ALen);
// TrimString of aSource in code page 949; characters it lacks become '?'.
QString TrimStr(const QString& aSource, quint16 aLen);
// ASource wrapped into pieces of at most ALen bytes, joined by "\r\n". A
// two-byte character wider than the width (ALen 1) makes a piece of its own;
// width 0 gives the empty text.
QString SplitString(const QByteArray& ASource, quint16 ALen);

// S cut to Len bytes, then padded with C to Len bytes: on the left, on the
// right, or centred (one to the right first, so an odd surplus leaves the
// extra one on the right). A two-byte C may end one byte past Len.
QString strPadChL(const QString& S, QChar C, int Len);
QString strPadChR(const QString& S, QChar C, int Len);
QString strPadChC(const QString& S, QChar C, int Len);
QString strPadL(const QString& S, int Len);
QString strPadR(const QString& S, int Len);
QString strPadC(const QString& S, int Len);

// Splits AsStr at AcChr into the array from its first element: parts beyond
// the array are ignored, elements without a part keep their values, a part
// that is no decimal number gives 0. The 8-bit form keeps the low byte.
bool StrToIntArray(std::span<int> AaiArray, const QString& AsStr, QChar AcChr);
bool StrToIntArray(std::span<qint8> AaiArray, const QString& AsStr, QChar AcChr);
// The elements joined by AcChr, none after the last; an empty array gives "".
QString IntArrayToStr(std::span<const int> AaiArray, QChar AcChr);
QString IntArrayToStr(std::span<const qint8> AaiArray, QChar AcChr);
bool StrToStrArray(std::span<QString> AasArray, const QString& AsStr, QChar AcChr);
QString StrArrayToStr(std::span<const QString> AasArray, QChar AcChr);
// Numbers become 0; texts become one character of code 0 (not the empty text).
bool InitArray(std::span<int> AaiArray);
bool InitArray(std::span<qint8> AaiArray);
bool InitArray(std::span<QString> AasArray);

// "yyyyMMdd" at midnight; any other text gives 1900-01-01 00:00:00.
QDateTime StToDt(const QString& asSource);
// The phone number with dashes: "021234567" gives "02-123-4567".
QString PrintPhone(const QString& asSource);
// Year, month and day checked and joined as "yyyyMMdd"; "" when a part is
// not a number. The current year is Clock().now()'s.
QString PrintDate(const QString& date1, const QString& date2, const QString& date3);

// Both values are computed before the call, as with any function.
template <class T>
T IIF(bool ATest, T ATrueValue, T AFalseValue)
{
    return ATest ? ATrueValue : AFalseValue;
}

// Waits at least AMSecs while handling the thread's pending Qt events; at
// least one round. For the interface thread.
void Delay(unsigned AMSecs);
