#pragma once
// The receiving side of the gift certificates sold with a sale: the native
// procedure GP_INSERT_F4400_POS_GiftCardDelivery_ALL_LOCAL (head office, all
// rows of a sale in one text) and its local twin (one row a call).
//
// The text is read by the sale batch text's strict literal parser
// (ParseGiftCertificateRows): "^" and 13 values per row, texts quoted with
// doubled quotes, numbers bare. Nothing of it is executed as SQL: each row
// becomes one F4400 row of bound values, numbered TISEQ after the last of its
// company, store, business date and kind:
//   1 company TICMCD, 2 store TIBUUT and TIMEBUUT, 3 row number TIHPSQ,
//   4 certificate TIBAR, 5 member TIADNB, 6 amount TIAMT, 7 sale barcode
//   TIYBAR, 8 terminal TIPOID, 9 business date TIDATE and TIMEDATE, 10 sale
//   number TIMENUMB, 11 user TICHDA and TIWORK, 12 program TIPGID, 13 kind
//   TIHATY; an event coupon's row has an empty text as 3 (no TIHPSQ) and
//   adds 14 and 15, its first and last day of validity TISTDT and TIEDDT
//   (bare 8-digit numbers).
// A row whose certificate is recorded already for the same sale (company,
// kind, TIBAR and TIYBAR) is passed over, so a row sent twice is recorded once.
// A text that does not parse, or a value of the wrong form, refuses the whole
// call (SaleBatchError) before anything is written; a database error is a
// ProcedureError. All of it runs in the caller's transaction.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>

inline constexpr char GiftCertificateProcedure[] = "GP_INSERT_F4400_POS_GiftCardDelivery_ALL_LOCAL";
inline constexpr char GiftCertificateLocalProcedure[] = "GP_INSERT_F4400_POS_GiftCardDelivery_ALL_local";

// Records the rows of text on db inside the caller's transaction; with
// forUpload (a terminal's local database) the text is also kept in the
// upload log TBLSALELOG under the first row's company, store, terminal and
// date, for the head office.
void ReceiveGiftCertificates(QSqlDatabase& db, const QString& text, bool forUpload);

// The native procedure: the parameter "a_para" (or "@A_para"), and "@A_UPLOAD"
// "1" from a terminal that records the rows locally for the upload; answers
// no rows. The head office's name and the local twin's differ only in case:
// one procedure serves both.
TRowSet GiftCertificateProcedureCall(QSqlDatabase& db, const TProcParams& params);
