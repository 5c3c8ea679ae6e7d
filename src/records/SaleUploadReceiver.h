#pragma once
// The head office's side of the upload of a terminal's locally stored sales
// (TDM::localToServerDataMove): the native procedure SP_INSERT_SALEDATA.
//
// Parameters "@a_cmcd", "@a_buut", "@a_date", "@a_poid", "@a_numb" (the
// terminal's log number), "@a_data" and "@a_ladt" (when the terminal wrote
// it). The text is one of what a terminal's local store keeps:
// - a sale (SaleUploadText): stored under the barcode it was printed with,
//   with all its records, or answered as sent before when that barcode is
//   stored already (ReceiveSaleBatch);
// - gift certificates or event coupons ("^" rows): recorded, each once
//   (ReceiveGiftCertificates);
// - a return ("RT|$", ReturnUploadText): stored under the barcode it was
//   printed with, or answered as sent before (ReceiveReturnUpload);
// - a restored sale the terminal stored again row by row ("RS|$",
//   ReplaceUploadText): the stored sale written again (ReceiveReplaceUpload).
// Then the text is kept in the head office's TBLSALELOG; a log key that
// arrived before keeps its first text. All of it in the call's transaction:
// a sale arrives whole or not at all. Throws SaleBatchError for a refused
// text, ProcedureError for a database error. Answers no rows.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>

inline constexpr char SaleUploadProcedure[] = "SP_INSERT_SALEDATA";

TRowSet SaleUploadProcedureCall(QSqlDatabase& db, const TProcParams& params);

// Registers it for every runner of the process (RegisterSaleBatchReceiver
// does): only the head office is called by that name, the till records its
// upload rows itself (RecordForUpload) and never calls the local procedure
// of the same name.
void RegisterSaleUploadReceiver();
