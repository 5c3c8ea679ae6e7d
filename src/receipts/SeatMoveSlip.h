#pragma once
// The seat-move slip: every configured kitchen printer learns that a table's
// dishes now go to another table.
#include <QString>
#include <QStringList>

// The slip's lines for a serial or parallel kitchen printer.
QStringList SeatMoveSlipLines(const QString& fromTable, const QString& toTable);
// The slip's lines drawn on a system printer (kitchen layouts 3, 4 and 7).
QStringList SeatMoveSlipPageLines(const QString& fromTable, const QString& toTable);

// Every kitchen printer whose port setting is longer than three characters
// gets the slip: under kitchen layouts 3, 4 and 7 drawn on the system printer
// its port names (Korean2x2, 13 points in layout 3, else 19), otherwise
// handed to its print thread when it has one. Throws std::runtime_error when
// a thread refuses it (it has stopped) or a page cannot be drawn.
void PrintSeatMoveSlip(const QString& fromTable, const QString& toTable);
