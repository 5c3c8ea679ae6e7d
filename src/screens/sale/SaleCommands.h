#pragma once
// The function commands that work on the current line, the counter and the
// item master, run by the dispatcher (SaleFunctionCommands.cpp) after its
// common steps. Each answers how it ended: Done (the dispatcher logs the
// caption), Stopped (a refusal: no trail) or NotBuilt.
#include "screens/sale/u601_Sale.h"

class TTouchButton;

namespace SaleCommands {

// Line and order commands: 713 the order key, 715 packaging, 716 deposit items, 808 VAT
// exclusion, 819 take-out, 820 one plus one, 724 order complete.
TF601_Sale::TRun LineCommand(TF601_Sale& sale, TTouchButton& button);

// 713: a restored order is finished at once; a bill with lines is taken as a
// pickup or delivery order; an empty bill opens the order book.
TF601_Sale::TRun OrderCommand(TF601_Sale& sale);

// Counter commands: 714 the drawer, 809/813 the price set, 810/811/817/818
// the remaining-stock counters, 814/815 the sales counters, 831/832/833 the
// item master from the till.
TF601_Sale::TRun CounterCommand(TF601_Sale& sale, TTouchButton& button);

// The item-master right (write right on "F02_ITEMENTRY" of the logged-in or
// temporarily logged-in staff member, asked of the head office). A refusal,
// an offline head office included, shows "품목등록 권한이 없습니다.".
bool MayChangeItems();

// 829: the terminal's last sale of the business date printed again on the
// receipt printer. Stopped, with a message, when there is none or it could
// not be read or printed.
TF601_Sale::TRun LastReceiptCommand(TF601_Sale& sale);

// 726: on the counter's own empty bill the table map opens and the table
// chosen there comes back as the bill (its order, or its card or cash
// payment); on a table's bill the new lines go to the kitchen and the
// table's order is kept (or removed when it has neither lines nor money),
// then the screen is cleared. A counter bill with lines is refused, as is
// a table order that cannot be stored (the bill then stays).
TF601_Sale::TRun TableOrderCommand(TF601_Sale& sale);

}  // namespace SaleCommands
