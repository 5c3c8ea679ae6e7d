#pragma once
// Programs the till starts beside itself (the companion program). Only a
// process started here can be found or stopped here: the till never stops a
// program it did not start.
#include <QString>

// Starts homeDir + fileName (no shell, no arguments) from the home folder;
// false when it could not start or fileName is empty.
bool StartProgram(const QString& homeDir, const QString& fileName);

// The id of the first running program started here whose file name,
// upper-cased, contains name upper-cased; -1 when there is none.
qint64 StartedProgramId(const QString& name);

// Stops that program (and waits briefly for it); false when there is none.
bool StopStartedProgram(const QString& name);
