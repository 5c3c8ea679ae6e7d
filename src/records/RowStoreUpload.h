#pragma once
// The upload of what the row-by-row store wrote in a terminal's local
// database: the local native procedure GP_INSERT_SALES_UPLOAD_local, called
// once the sale's last row is written, and the head office's side of the
// upload of a restored sale written again.
//
// Parameters "@CMCD", "@BUUT", "@POID", "@DATE" (the terminal and its business
// date: the key of the upload log), "@YBAR" (the barcode the stored header
// carries) and "@SQL" (the batch text of the whole sale, SaleBatchText.h);
// for a restored sale written again under its stored key also "@OG_BUUT",
// "@OG_POID", "@OG_DATE" and "@OG_NUMB" (above 0). The text is kept in the
// upload log TBLSALELOG:
// - a return (a sale of the terminal's own key) as a sale's upload
//   (SaleUploadText), which the head office stores under that barcode, once;
//   a barcode queued already (a repeat after a lost answer) queues nothing;
// - a restored sale written again as ReplaceUploadText, which the head office
//   takes as the stored sale written again (ReplaceStoredSale), the same
//   text twice leaving the same rows; the same text queued already queues
//   nothing.
// Refused (SaleBatchError, nothing written): a text that is no batch, a
// barcode no stored header of the key carries. Answers no rows.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "records/SaleBatchReceiver.h"

#include <QSqlDatabase>

inline constexpr char RowStoreUploadLocalProcedure[] = "GP_INSERT_SALES_UPLOAD_local";

TRowSet RowStoreUploadLocalProcedureCall(QSqlDatabase& db, const TProcParams& params);

// "RS|$" with the stored sale's store, terminal, date, number and barcode,
// "|:" and the batch text.
QString ReplaceUploadText(const TSaleKey& sale, int number, const QString& barcode, const QString& batchText);
bool IsReplaceUploadText(const QString& text);
// The head office's part (SP_INSERT_SALEDATA): the sale written again, when
// it is one of the sending terminal's store (key) and the barcode is the
// sale's. Throws SaleBatchError or ProcedureError.
void ReceiveReplaceUpload(QSqlDatabase& db, const TSaleKey& key, const QString& text);
