#pragma once
// The head office's clock as a procedure: free SQL for it would differ between
// the engines (strftime against EXTRACT), so it is a native procedure.
#include "platform/RowSet.h"

#include <QDateTime>

// The procedure's name.
inline constexpr char ServerTimeProcedure[] = "GP_SELECT_SERVER_TIME";

// One row of the time's parts as integer columns YY, MM, DD, HH, NN, SS, MS.
TRowSet ServerTimeRow(const QDateTime& time);
// Registers the procedure with the procedure runner: it answers the local
// time of the installed clock.
void RegisterServerTime();
