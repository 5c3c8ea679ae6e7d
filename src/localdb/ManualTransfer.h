#pragma once
// The manual transfer of a terminal's business data between the head office
// and the local database, for a date range: downloads add the rows that the
// local table lacks (an existing row is never changed), uploads send every
// local row of the range as one upload batch per call (UploadBatch.h), and the
// start date records today as the terminal's business date. Progress goes to
// a callback as a percentage (rows done * 100 / rows, integer division).
#include "localdb/TransferTables.h"

#include <QDate>

#include <functional>
#include <optional>

class TDM;

using TTransferProgress = std::function<void(int percent)>;

// One download on dm's head-office channel into its local connection, in one
// local transaction per table; the number of rows the head office sent. Any
// failure (the call, a value that does not convert into its column, the
// store) ends the table: it is logged as "TDM." + logName + " Error:" with
// the message, the rows added before stay, and the result is empty.
std::optional<int> DownloadTable(TDM& dm, const TDownloadTable& table, const QDate& from, const QDate& to,
                   const TTransferProgress& progress = {});

// Inserts the terminal's STARTDATE row with today's date. Throws
// std::runtime_error with the database's text (a row already there).
void InsertStartDate(TDM& dm);

struct TUploadCounts {
    int rows = 0;       // local rows of the range
    int sent = 0;       // added at the head office
    int refused = 0;    // the head office had the row already
    int failed = 0;     // not received: the failing row and the rows after it
    bool readFailed = false;   // the local rows could not be read
};

// One upload. A failing send is logged as "TDM.cds_FDATAINSERT Error:" and
// stops the table; a failing local read is logged as
// "TDM.ado_open Error:" and sends nothing. Never throws.
TUploadCounts UploadTable(TDM& dm, const TUploadTable& table, const QDate& from, const QDate& to,
                          const TTransferProgress& progress = {});
