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
// The receivable the member pays in with this bill (its "014" rows): money
// handed over on top of the bill, never counted as received for it.
Currency PaidIn(TDM& dm);
// What the customer hands over in all: BILL_AMT and the receivable paid in.
Currency AmountDue(TDM& dm);
// What is still to pay (AmountDue less NetReceived), never below 0. Every
// rest to pay on every page is this figure.
Currency RestToPay(TDM& dm);
// The bill is paid: NetReceived reaches AmountDue.
bool BillCovered(TDM& dm);
