#pragma once
// The field forms every card network's fixed-width records share: code page
// 949 bytes, text cut to its width without splitting a character and padded
// with blanks, amounts as whole won with leading zeros, answer positions
// counted from 1.
#include "platform/Currency.h"

#include <QByteArray>
#include <QString>

namespace VanRecord {

// The text in width bytes: cut without splitting a character, blanks after.
QByteArray Text(const QString& text, int width);
QByteArray Blanks(int width);
// Whole won (the fraction cut toward zero) in width digits, leading zeros.
QByteArray Amount(Currency amount, int width);
// A date of more than six characters (yyyymmdd) as its yymmdd; else unchanged.
QString SixCharacterDate(const QString& date);
// The answer's field at position (from 1) of width bytes, as text.
QString Field(const QByteArray& answer, int position, int width);
// A number field: blanks allowed around it, 0 when it is none.
int Number(const QString& field);
// The field with every blank removed.
QString Bare(QString field);

} // namespace VanRecord
