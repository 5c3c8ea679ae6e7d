#pragma once
// The upload of a return stored row by row in a terminal's local database:
// the local native procedure GP_INSERT_SALES_UPLOAD_local, called once the
// return's last row is written.
//
// Parameters "@CMCD", "@BUUT", "@POID", "@DATE" (the return's own key),
// "@YBAR" (the barcode its header was stored under) and "@SQL" (the batch
// text of the whole return, SaleBatchText.h). The text is kept in the upload
// log TBLSALELOG as a sale's upload (SaleUploadText), which the head office
// stores under that barcode, once. A call for a barcode that is already
// queued (a repeat after a lost answer) queues nothing. Refused
// (SaleBatchError, nothing written): a text that is no batch, a barcode no
// stored header of the key carries. Answers no rows.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>

inline constexpr char RowStoreUploadLocalProcedure[] = "GP_INSERT_SALES_UPLOAD_local";

TRowSet RowStoreUploadLocalProcedureCall(QSqlDatabase& db, const TProcParams& params);
