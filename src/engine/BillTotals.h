#pragma once
// The bill's totals beside TDM's handlers (BillTotals*.cpp).
#include "platform/Currency.h"

class TDM;

// The change in won that may be given back on the bill's gift vouchers; 0 when
// none. Set by the discount patterns, read by the bill header's before-post and
// by the sale screen when it finishes a sale.
extern int gi_change;
// Read beside gi_change by the sale screen; the patterns set it to 0.
extern int gi_chai;

// The money the bill keeps: the received sum (RECVAMT) less the change rows
// handed back (CHAMT). The received sum counts the change rows in, as the
// receipt's "받은금액" does, so every rest to pay and every test whether the
// bill is paid goes by this figure.
Currency NetReceived(TDM& dm);
// What is still to pay of the bill (BILL_AMT less NetReceived), never below 0.
Currency RestToPay(TDM& dm);
// The bill is paid: NetReceived reaches BILL_AMT.
bool BillCovered(TDM& dm);
