#pragma once
// The member record's input rules: a swiped card's track text cut to the
// card number, the post code's dash, the carrier and phone-kind codes, and a
// stored date's parts.
#include <QString>
#include <QStringList>

// A text longer than 5 characters loses a leading ";" or "?" and is cut
// before the first "=", then the first "?", then the first ";"; a shorter
// one stays as it is.
QString CardFromSwipe(const QString& text);

// "123456" shows "123-456"; empty stays empty; other lengths as far as they go.
QString ZipShown(const QString& zip);
// The post code as stored: every "-" removed.
QString ZipStored(const QString& shown);

// The carrier list "SKT", "KT", "LGT", "모름" and its codes "1", "6", "9", "0".
const QStringList& CarrierNames();
QString CarrierCode(int index);          // empty for no choice
int CarrierIndex(const QString& code);   // "모름" for an unknown code
// The phone kinds "일반폰", "스마트폰" and their codes "B", "U".
const QStringList& PhoneKindNames();
QString PhoneKindCode(int index);
int PhoneKindIndex(const QString& code);

struct TDateParts {
    QString year, month, day;
};
// "yyyymmdd" or "yyyy-mm-dd" into its parts; other texts give empty parts.
TDateParts DateParts(const QString& stored);
