#pragma once
// Pieces shared by the writers of the row-by-row store (records/RowStore.cpp,
// records/RowStoreLines.cpp).
#include "platform/Currency.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QString>

class TDM;

// The sale key a row is written under: the stored sale's (vtb_MST.OG_CMCD ...
// OG_NUMB) for a restored sale that is not a return, else this terminal's
// with the sale date and the number of the stored header.
struct TRowStoreKey {
    bool stored = false;
    QString cmcd, buut, poid, date;
    int numb = 0;
};
TRowStoreKey RowStoreKey(TDM& dm, const QString& asSaleDate, int aiNumb, bool abReturn);

// "@<prefix>CMCD", "@<prefix>BUUT", "@<prefix>POID", "@<prefix>DATE",
// "@<prefix>NUMB" of the key.
TProcParams KeyParams(const QString& prefix, const TRowStoreKey& key);

// A text parameter that is never NULL: an empty value is sent as "".
TProcParam TextParam(const QString& name, const QString& value);

// A money field as whole won (rounded), negated when negate is set.
qint64 Won(Currency value, bool negate);

// The rows of one store operation are written once however many attempts it
// takes: payment rows are kept in TDM::pslSst by SEQ, lines in TDM::pslDtl by
// ITEM_IDX, and every other row in pslDtl by a tag and its position in its
// table ("DC0", "KM2", "TN1"; the order row "OD"), so that a repeated attempt
// sends no row twice. The header's barcode is kept there as "SN" + barcode;
// "LH" tells that the header went to the local database, "UP" that the
// sale was queued for the head office.
QString RowMark(const char* tag, int row = -1);

// Calls the head-office procedure, or its local twin NAME_local, by the
// terminal's path (TDM::UseHeadOffice) at the time of the call; throws.
TRowSet RowStoreCall(TDM& dm, const QString& name, const TProcParams& params);
