#pragma once
// The order book's work on the stored pickup and delivery orders: the
// searches, the delivery and staff updates, an order's stored sale read back
// and restored into the bill (to pay its rest, change it, or cancel it).
// Every read and write goes to the head office when TDM::UseHeadOffice(),
// else to the local twin. The procedure calls throw on failure (the screen
// reports it); the restore and cancel steps log their own failures and
// answer how they ended.
#include "platform/Currency.h"
#include "platform/RowSet.h"

#include <QString>

class TDM;
class TVirtualTable;

// One row of the order search.
struct TOrderRow {
    QString cmcd, buut, poid, date;   // the stored sale (SHCMCD ...)
    int numb = 0;                     // SHNUMB
    QString barcode;                  // SHYBAR
    int floor = 0, table = 0;         // SHFLR, SHTANB
    QString member;                   // SHADNB
    Currency amount, settled;         // SHAMT, SETTED_AMT
    QString delivered;                // SDMCDT, "yyyy-MM-dd hh:mm:ss"
    QString obCmcd, obBuut, obPoid, obDate;   // the order header (OB...)
    int obNumb = 0;

    bool IsDelivered() const { return delivered > QLatin1String("2000-01-01 00:00:00"); }
    Currency Unsettled() const { return amount - settled; }
};
// The current row of a table filled from the order search.
TOrderRow OrderRowOf(TVirtualTable& list);

// The result columns of the order search the screen keeps.
extern const QStringList kOrderSearchFields;

TRowSet SearchOrders(TDM& dm, const QString& word);
TRowSet OrderLines(TDM& dm, const TOrderRow& row);
// The order is delivered: its sale takes the type ("001" paid, "006" with a rest).
void DeliverOrder(TDM& dm, const TOrderRow& row, const QString& saleType, const QString& program);
// Records (option "0") or releases (option "1", code empty) the delivery
// staff member of the order header keyed by cmcd ... numb.
void SetDeliveryStaff(TDM& dm, const QString& buut, const QString& poid, const QString& date, int numb,
                      const QString& code, const QString& option, const QString& program);
TRowSet JobTypes(TDM& dm);
TRowSet DeliveryStaff(TDM& dm, const QString& jobType);

// Where a restored order is kept as an open order: the order's own floor and
// table, or this terminal's counter place when that table holds a live order.
struct TOrderSlot {
    int floor = 0, table = 0;
};

// Reads the order's stored sale into the past-sale sets and restores it into
// the emptied bill (forReturn false: the paid amount becomes one "998" row
// "기지급 금액"; true: the payment rows stay for their cancellation), then
// saves it as the open order of `slot`. False, with the bill emptied and
// nothing saved, when any step failed (logged "F632_SuppOrder.FindRcpt
// Error :" or "F632_SuppOrder.RestoreOrdLst Error :").
bool RestoreOrder(TDM& dm, const TOrderRow& row, bool forReturn, TOrderSlot& slot);

enum class TCancelResult { Done, NotLoaded, NotCancelled, NotStored };
// Cancels the order: restored for its return, its approvals cancelled
// (aMessage: the network's reason when they were not), stored as the return
// ("006" as "011"). Every way out leaves the bill empty and removes the open
// order of exactly the slot the restore used.
TCancelResult CancelOrder(TDM& dm, const TOrderRow& row, QString& aMessage);
