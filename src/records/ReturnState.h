#pragma once
// What the till knows of a local sale's return (a sale stored offline, later
// uploaded). A return made at the head office is noted locally
// (SALE_RETURNED_HO), so that the past receipts list shows the sale returned
// and no offline return pays it out again. Offline, the return of a sale the
// head office holds already cannot be checked there: the screen asks a
// manager first.
#include <QString>

class TDM;
struct TPastSaleReturn;

// Notes that the head office stored return `returnNumber` of the sale; a
// failure is logged ("TDM.MarkReturnedAtHeadOffice Error:") and answers false.
bool MarkReturnedAtHeadOffice(TDM& dm, const TPastSaleReturn& r, int returnNumber);

// True when the local sale of that receipt barcode has gone up to the head
// office (no upload of it is waiting or refused), so that a return made there
// since cannot be seen offline. True also on a failure (logged): not known.
bool UploadedToHeadOffice(TDM& dm, const QString& barcode);
