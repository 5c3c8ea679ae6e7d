#pragma once
// The daily log: one line per event in log/yyyyMMdd.log under the home folder,
// named by the day the program started, UTF-8 with LF line ends.
#include <QString>

// Home folder with a trailing '/'; set at start-up.
extern QString gsHomeDir;
// Full path of the daily log; set at start-up, or by UpdateLog when empty.
// The name is set once: a program running past midnight keeps its start day's file.
extern QString gsLogFile;

// Appends "[yyyy-MM-dd hh:mm:ss]  " + ALog as one line (line breaks inside
// ALog become blanks, so no text can forge a line of its own). The file stays
// open between calls; it is opened again when gsLogFile names another file or
// the named file was removed or replaced. Callers on several threads take
// turns. A line that cannot be written is lost; never throws.
void UpdateLog(const QString& ALog) noexcept;
