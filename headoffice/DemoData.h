#pragma once
// The demo installation: the terminal whose codes a new till's ini file
// carries. Its rows (F0000 ...) are in the schema files; its key comes from
// a file given at start.
#include "TerminalAuth.h"

#include <QSqlDatabase>
#include <QString>

const TerminalId& DemoTerminal();

// The demo terminal's key is the one held in keyFile (surrounding blanks
// dropped): registered when there is one; when the file is missing or empty,
// a key kept from an earlier start is removed and the result is false.
// Throws std::runtime_error when the file cannot be read or the database fails.
bool SetDemoTerminalKey(QSqlDatabase& db, const TerminalKeys& keys, const QString& keyFile);
