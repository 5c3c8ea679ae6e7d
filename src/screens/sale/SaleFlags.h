#pragma once
// Program-wide flags around the sale screen, read and written by the sale
// screen, the main menu and the table map.
//   gbPartSst        a part payment is running
//   gbCashBill       a cash receipt is being issued for a past sale
//   gb_kprintflag    kitchen tickets are due when the sale screen closes
//   gbinternetcheck  the internet check's state
//   gb_recompute     a past sale was returned to be charged again
extern bool gbPartSst;
extern bool gbCashBill;
extern bool gb_kprintflag;
extern bool gbinternetcheck;
extern bool gb_recompute;
