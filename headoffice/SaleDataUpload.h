#pragma once
// The receiving side of the manual upload of a terminal's sales headers,
// lines and payments: the native procedure GP_INSERT_SaleData_ALL with one
// parameter "@A_data", one row as an upload batch (localdb/UploadBatch.h).
//
// The batch is parsed strictly into the fixed columns of its table; its
// company, store and terminal must be the calling terminal's (the caller as
// the server names it; a call without one is refused). Each value is checked
// against its column (a number, a date-time "yyyy-MM-dd hh:mm:ss", a text
// that fits) and bound as a parameter; an empty value of a column that is no
// text is stored as NULL. Nothing of the text is executed.
//
// A row whose key is stored already is left as it is. Answers one row,
// STORED 1 (added) or 0 (already there). Throws UploadBatchError for a
// refused batch, ProcedureError for a database error.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>

inline constexpr char SaleDataUploadProcedure[] = "GP_INSERT_SaleData_ALL";

TRowSet SaleDataUploadCall(QSqlDatabase& db, const TProcParams& params);

void RegisterSaleDataUpload();
