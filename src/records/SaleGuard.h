#pragma once
// What keeps a bill from being stored twice, kept with the bill itself: the
// receipt barcode reserved for it before its first send (vtb_MST.RESV_NO) and
// the barcode it was stored under (vtb_MST.STORED_NO). Both are written into
// the bill's open order (TBLMST and its backup) the moment they are known, so
// they outlive another bill sold in between, a table sent back to the map, a
// restart or a kill; the open-order writers carry them like every header
// column. A new bill starts with both empty.
#include <QString>

class TDM;
class TVirtualTable;

namespace SaleGuard {

// The barcode reserved for the bill in memory, or "".
QString Reserved(TDM& dm);
// Keeps the barcode as the bill's reservation, in memory and in its open
// order. A failure to write the open order is logged; the memory keeps it.
void Reserve(TDM& dm, const QString& barcode);
// Gives the reservation up (the receiving side gave its number to another
// sale): the next send reserves a new one.
void Release(TDM& dm);

// The barcode the bill was stored under, or "" when it is not stored.
QString Stored(TDM& dm);
// Marks the bill stored under the barcode, in memory and in its open order.
void MarkStored(TDM& dm, const QString& barcode);

// A bill that goes on after a stored part (the rest of a table) is a new
// bill: neither mark is its own.
void Forget(TVirtualTable& mst);

} // namespace SaleGuard
