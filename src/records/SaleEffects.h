#pragma once
// What a stored sale changes beside its own rows, in the store that keeps it
// (the head office, or the local database of a terminal working offline),
// inside the caller's transaction, once per stored sale:
// - a gift certificate or coupon that paid it (payment kinds "007" and "010",
//   its barcode in SSBAR, found in F4400 by the first 12 characters) is
//   marked used (TIEDFL); a return's row (negative amount) frees it again;
// - the member's balances (F0100) move by what the sale did: the points by
//   the points earned (SHJPOI) less the points paid (kind "005") and the
//   lines paid with points (SDGUBN "2", list price times quantity); the
//   prepayment by the deposit of a prepayment sale (type "002") or the refund
//   (type "017") less the prepayment paid (kinds "008" and "015"); the
//   receivable by what went on account (kind "009") less what was paid in
//   against it (kind "014"). A return's negated rows move them back.
// The rows are read as stored, so the sale's own signs decide.
#include "records/SaleBatchReceiver.h"

#include <QSqlDatabase>

// Marks or frees the certificates of the sale `number` of key. Throws
// SaleBatchError when a certificate that pays it was used already, so that
// one certificate never pays two bills; ProcedureError on a database error.
void ApplyVoucherUse(QSqlDatabase& db, const TSaleKey& key, int number);

// Moves the balances of the sale's member (none: nothing). Throws
// ProcedureError.
void ApplyMemberBalances(QSqlDatabase& db, const TSaleKey& key, int number);

// The sale's header takes the balances its member holds now (points,
// prepayment, receivable), as its receipt prints them: a return copies the
// returned sale's, which its own movement has made stale. Throws
// ProcedureError.
void StampMemberBalances(QSqlDatabase &db, const TSaleKey &key, int number);

// A return (a header pointing at its sale through SHME*) is refused with
// SaleBatchError when that sale has another return stored already: a sale is
// given back once. Throws ProcedureError on a database error.
void RefuseSecondReturn(QSqlDatabase& db, const TSaleKey& key, int number);
