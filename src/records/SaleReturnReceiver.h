#pragma once
// The return of a stored sale: the native procedures GP_INSERT_F4100_Return
// (head office) and GP_INSERT_F4100_Return_local (a terminal's local
// database), and the upload of a return stored locally.
//
// A return is a new sale of the returning terminal and date that points back
// at the returned sale (SHME*) and carries its lines and payment rows with
// amounts, quantities and points negated; the sale type becomes the cancel
// kind of its type (ReturnSaleType's rule). The head office numbers it below
// the offline numbers and the local database from 5001, as their sales are
// numbered (NextSaleNumber). With it, in the same transaction:
// - the gift certificates the sale sold (F4400 TIHATY "004" pointing at it)
//   are taken back (deleted); one of them used already refuses the return;
// - the coupons the sale used are free again (TIEDFL 0);
// - the certificates that paid it are free again, and the member's balances
//   move back (SaleEffects.h).
// Refused (SaleBatchError, nothing written): an unknown sale, a return
// receipt, a sale returned already. The local procedure also keeps the return
// for the upload (TBLSALELOG, ReturnUploadText); the head office stores an
// uploaded return under the barcode it was printed with, and takes the same
// return sent twice as sent before.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "records/ReturnCancels.h"
#include "records/SaleBatchReceiver.h"

#include <QSqlDatabase>

inline constexpr char SaleReturnProcedure[] = "GP_INSERT_F4100_Return";
inline constexpr char SaleReturnLocalProcedure[] = "GP_INSERT_F4100_Return_local";

struct TReturnOrder {
    TSaleKey sale;    // the returned sale's company, store, terminal, date
    int number = 0;   // and number
    TSaleKey returning;   // the return's store, terminal and date (same company)
    QString work, pgid;
    // The approvals the till cancelled: their rows of the return keep the
    // cancellation's approval number and date, not the original's.
    TCancelledApprovals cancels;
    QString time;   // the return's own time, "hhmmss"; now when empty
};

// Stores the return; numbered by NextSaleNumber(firstNumber) or, given a
// barcode of the returning key, under its number. Throws SaleBatchError or
// ProcedureError.
TStoredSale StoreSaleReturn(QSqlDatabase& db, const TReturnOrder& order, int firstNumber,
                            const QString& barcode = {});

// The upload text of a return stored locally: "RT|$" and the return's
// barcode, the sale's store, terminal, date and number, the user, the
// program and, when there are any, the cancelled approvals
// (CancelledApprovalsText) and the return's time (after the approvals, ''
// when there are none). IsReturnUploadText tells it from a sale's.
QString ReturnUploadText(const QString& barcode, const TReturnOrder& order);
bool IsReturnUploadText(const QString& text);
// Stores an uploaded return of the terminal key (SP_INSERT_SALEDATA's part).
void ReceiveReturnUpload(QSqlDatabase& db, const TSaleKey& key, const QString& text);

// The native procedures; parameters as the callers send them ("A_CMCD" ...
// "A_RT_DATE" at the head office, "@SHCMCD" ... "@RT_DATE" locally, and the
// optional "A_CANCELS" / "@CANCELS", CancelledApprovalsText, and
// "A_RT_TIME" / "@RT_TIME", the return's time "hhmmss"); answer one row
// RT_NUMB, the return's number.
TRowSet SaleReturnProcedureCall(QSqlDatabase& db, const TProcParams& params);
TRowSet SaleReturnLocalProcedureCall(QSqlDatabase& db, const TProcParams& params);
