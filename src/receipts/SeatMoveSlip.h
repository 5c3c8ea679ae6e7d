#pragma once
// The seat-move slip: every configured kitchen printer learns that a table's
// dishes now go to another table.
#include <QString>
#include <QStringList>

// The slip's lines for a serial or parallel kitchen printer.
QStringList SeatMoveSlipLines(const QString& fromTable, const QString& toTable);

// Hands the slip to every kitchen printer whose port setting is longer than
// three characters and that has a print thread. Throws std::runtime_error
// when a thread refuses it (it has stopped).
void PrintSeatMoveSlip(const QString& fromTable, const QString& toTable);
