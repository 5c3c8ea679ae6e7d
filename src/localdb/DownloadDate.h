#pragma once
// The terminal's row of the local STARTDATE table holds the date of its last
// master-data download (DOWNDT); TDM::INPUTDNDate records it.
#include <QString>

class TDM;

// DOWNDT of the terminal's row as "YYYY-MM-DD"; the zero date "1899-12-30"
// when the row is missing or the column empty. Throws when the local
// database cannot be read.
QString ReadDownloadDate(TDM& dm);

// True when a date text as DOWNDT holds it means no download is recorded:
// it sorts before "2000-01-01".
bool NoDownloadRecorded(const QString& downDate);
