#pragma once
// The lists of the settings screen and how a setting is shown in them and
// stored from them.
#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace ConfigChoices {

// The 56 weather areas: shown (Korean) and stored (romanised) names, by position.
const QStringList& WeatherAreas();
const QStringList& WeatherAreaKeys();
// The position whose stored name is `key`, or -1.
int WeatherAreaOf(const QString& key);

// "COM1" to "COM22", "LPT1", "LPT2".
QStringList Ports();
// "0", "1", "10", "100", "1000", "10000": the rounding units.
const QStringList& RoundingUnits();

// The list position a one-character setting selects: its digit; a character
// that is not a digit selects the first position, a digit beyond `count`
// none (-1).
int PositionOfDigit(QChar stored, int count);
// What a list stores: the digit of its position, or, when nothing is
// chosen, the setting as it was.
QChar DigitOfPosition(int position, QChar old);

// A whole number typed (outer blanks ignored), or none.
std::optional<int> WholeNumber(const QString& text);
// A decimal typed, or none ("1,5" is none).
std::optional<double> Decimal(const QString& text);
// A ratio as the screen shows it: "0.00".
QString RatioText(double value);

// A receipt message line as the printer takes it: code page 949, cut to its
// first 42 bytes without splitting a character.
QString MessageLine(const QString& text);

// The bell range check of a save: empty when it may be stored, else the
// message that refuses it.
QString BellRangeRefusal(const QString& first, const QString& last);

// The terminal link's check of a save: the port a number from 1 to 65535,
// the main terminal's address a host name or address, and given on a sub
// terminal. Empty when it may be stored, else the message that refuses it.
QString LinkRefusal(const QString& address, const QString& port, bool subTerminal);

} // namespace ConfigChoices
