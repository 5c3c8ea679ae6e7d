#pragma once
// A sub terminal orders from the database its main terminal prints from: one
// that would work on a database file of its own is refused at start-up.

// True when this terminal is not installed as a sub terminal (install.ini
// LinkRole=1) or its local database is the shop's shared server. Otherwise the staff are told why it cannot start
// (a message window of its own, the program's windows are not made yet),
// the log gets the reason, and the result is false.
bool SubTerminalDatabaseShared();
