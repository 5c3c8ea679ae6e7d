#pragma once
// The sibling ordering and stock program ("발주입출고"), a program of its own
// in the home folder. It is started detached, without a shell and without
// arguments, only when it is installed there; the till never fetches it.
#include <QString>

inline constexpr char kOrderingProgramFile[] = "KV_RPOS.EXE";

// Starts homeDir's ordering program. False, with a message to the staff,
// when it is not installed or could not start.
bool StartOrderingProgram(const QString& homeDir);
