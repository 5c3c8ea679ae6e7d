#pragma once
// The bill's totals beside TDM's handlers (BillTotals*.cpp).

// The change in won that may be given back on the bill's gift vouchers; 0 when
// none. Set by the discount patterns, read by the bill header's before-post and
// by the sale screen when it finishes a sale.
extern int gi_change;
// Read beside gi_change by the sale screen; the patterns set it to 0.
extern int gi_chai;
