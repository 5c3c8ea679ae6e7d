#pragma once
// The demo installation: the terminal whose codes a new till's ini file
// carries. Its rows (F0000 ...) are in the schema files; its key comes from
// a file given at start.
#include "TerminalAuth.h"

#include <QSqlDatabase>
#include <QString>

const TerminalId& DemoTerminal();
// The demo store's restaurant till (terminal 11), which shares the demo key.
const TerminalId& DemoRestaurantTerminal();
// The restaurant's sub terminal (order taker) beside terminal 11.
const TerminalId& DemoSubRestaurantTerminal();

// The demo terminals' key is the one held in keyFile (surrounding blanks
// dropped): registered when there is one; when the file is missing or empty,
// keys kept from an earlier start are removed and the result is false.
// Throws std::runtime_error when the file cannot be read or the database fails.
bool SetDemoTerminalKey(QSqlDatabase& db, const TerminalKeys& keys, const QString& keyFile);
