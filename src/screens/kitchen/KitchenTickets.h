#pragma once
// Who prints which kitchen tickets: the table map's order round, the end of a
// counter sale, and the main terminal for a sub terminal's request over the
// link (CKPRC). Each picks the layout by gConfig.PrCookeryMode and the option
// by gConfig.PrOrdRcpt (3 adds the bill, else 0); the table names are the
// table map's tiles.
class TF604_Table;

// Installs the table map's round printer, the link's printers (the
// seat-move slip too) and the kitchen preview window; the table map calls it
// once it exists.
void InstallKitchenTickets(TF604_Table& table);

// After the customer receipt of a sale just stored, before the bill is
// cleared: the event coupons the sale earns (an event running today, the
// sale reaching its limit, the terminal online), then the kitchen tickets
// of a counter sale with its kitchen order number (in mode "8" the item-flag
// ticket).
void PrintAfterStoredSale(int orderNo);

// The table bill of a table's saved order on the receipt printer; false,
// logged, after a failure.
bool PrintTableBill(int floor, int table);

// The table pop-up's resend: the last round of a table's saved order printed
// again here, or asked of the main terminal on a sub terminal.
bool ResendSavedTickets(int floor, int table);

// The kitchen tickets of the bill in memory printed again, headed as re-sent;
// false, logged, after a failure.
bool ResendKitchenTickets();
